// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "runfiles.h"

namespace runfiles {

namespace {

// STEM in its folder, with ".sheets" for sheets and ".sheet-K" for one sheet: every name but its
// ending.
std::filesystem::path Stem(const std::string& input, const std::string& folder, int sheet,
                           Output output) {
    const std::filesystem::path in(input);
    std::string stem = in.filename().string();
    constexpr std::string_view kSuffix = ".pdf";
    if (stem.size() > kSuffix.size() &&
        std::equal(kSuffix.begin(), kSuffix.end(), stem.end() - kSuffix.size(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        stem.resize(stem.size() - kSuffix.size());
    }
    // Sheets and run files of one document lie side by side without taking each other's names.
    if (output == Output::Sheets) stem += ".sheets";
    if (sheet != 0) stem += ".sheet-" + std::to_string(sheet);
    const std::filesystem::path where =
        folder.empty() ? in.parent_path() : std::filesystem::path(folder);
    return where / stem;
}

}  // namespace

OutputNames DefaultOutputNames(const std::string& input, const std::string& folder, int sheet,
                               Output output) {
    const std::string stem = Stem(input, folder, sheet, output).string();
    return {stem + ".front.pdf", stem + ".back.pdf"};
}

std::string DefaultDuplexName(const std::string& input, const std::string& folder, int sheet,
                              Output output) {
    return Stem(input, folder, sheet, output).string() + ".duplex.pdf";
}

}  // namespace runfiles
