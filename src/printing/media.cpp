// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing.h"

#include <cups/cups.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace printing {
namespace {

// Sizes closer than this are the same paper: drivers round A4 to whole points (209.9 x 297.04 mm).
constexpr double Tolerance = 2 * 72 / 25.4;

std::optional<double> PositiveNumber(std::string_view text) {
    double value = 0;
    // Plain decimals only: from_chars would also read "inf" or "1e9".
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0))
        return std::nullopt;
    return value;
}

// "210x297mm" or "8.5x11in", the last part of a self-describing name, as points (width, length).
std::optional<std::pair<double, double>> SizeOfName(std::string_view name) {
    const std::size_t lastPart = name.rfind('_');
    if (lastPart == std::string_view::npos || name.find('_') == lastPart) return std::nullopt;
    std::string_view size = name.substr(lastPart + 1);
    double pointsPerUnit = 0;
    if (size.ends_with("mm"))
        pointsPerUnit = 72 / 25.4;
    else if (size.ends_with("in"))
        pointsPerUnit = 72;
    else
        return std::nullopt;
    size.remove_suffix(2);
    const std::size_t by = size.find('x');
    if (by == std::string_view::npos) return std::nullopt;
    const std::optional<double> width = PositiveNumber(size.substr(0, by));
    const std::optional<double> length = PositiveNumber(size.substr(by + 1));
    if (!width || !length) return std::nullopt;
    return std::pair{*width * pointsPerUnit, *length * pointsPerUnit};
}

bool Within(double value, double least, double most) {
    return value >= least - Tolerance && value <= most + Tolerance;
}

}  // namespace

std::string PwgMediaName(double widthPoints, double heightPoints) {
    // PWG sizes are in hundredths of a millimetre, the narrow side first.
    auto hundredths = [](double points) {
        return static_cast<int>(std::lround(points * 2540.0 / 72.0));
    };
    int width = hundredths(std::min(widthPoints, heightPoints));
    int length = hundredths(std::max(widthPoints, heightPoints));
    // libcups answers from a buffer of the calling thread: copy it at once.
    const pwg_media_t* media = pwgMediaForSize(width, length);
    return media && media->pwg ? std::string(media->pwg) : std::string();
}

std::vector<PaperRange> PapersOfMediaNames(const std::vector<std::string>& names) {
    std::vector<PaperRange> papers;
    std::optional<std::pair<double, double>> customMin;
    std::optional<std::pair<double, double>> customMax;
    for (const std::string& name : names) {
        const std::optional<std::pair<double, double>> size = SizeOfName(name);
        if (!size) continue;
        if (name.starts_with("custom_min_")) {
            customMin = size;
        } else if (name.starts_with("custom_max_")) {
            customMax = size;
        } else {
            const auto [narrow, wide] = std::minmax(size->first, size->second);
            papers.push_back({narrow, wide, narrow, wide});
        }
    }
    if (customMin && customMax)
        papers.push_back(
            {customMin->first, customMin->second, customMax->first, customMax->second});
    return papers;
}

std::optional<bool> TakesPaper(const std::vector<PaperRange>& papers, double width, double height) {
    if (papers.empty()) return std::nullopt;
    for (const PaperRange& paper : papers)
        for (const auto& [across, along] : {std::pair{width, height}, std::pair{height, width}})
            if (Within(across, paper.minWidth, paper.maxWidth) &&
                Within(along, paper.minHeight, paper.maxHeight))
                return true;
    return false;
}

}  // namespace printing
