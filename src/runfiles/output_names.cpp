// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "runfiles.h"

namespace runfiles {

OutputNames DefaultOutputNames(const std::string& input, const std::string& folder) {
    const std::filesystem::path in(input);
    std::string stem = in.filename().string();
    constexpr std::string_view kSuffix = ".pdf";
    if (stem.size() > kSuffix.size() &&
        std::equal(kSuffix.begin(), kSuffix.end(), stem.end() - kSuffix.size(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        stem.resize(stem.size() - kSuffix.size());
    }
    const std::filesystem::path where =
        folder.empty() ? in.parent_path() : std::filesystem::path(folder);
    return {(where / (stem + ".front.pdf")).string(), (where / (stem + ".back.pdf")).string()};
}

}  // namespace runfiles
