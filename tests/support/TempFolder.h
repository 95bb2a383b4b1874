// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder for a test, removed with everything in it however the test ends.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "booklet-test.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        // Folders a test made read-only would keep their entries otherwise.
        for (const auto& entry : fs::recursive_directory_iterator(FPath, ignored))
            if (entry.is_directory(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add,
                                ignored);
        fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(FPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return FPath; }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }

    // Names and sizes of the entries, sorted, to compare before and after.
    std::vector<std::string> List() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(FPath)) {
            std::string line = std::filesystem::relative(entry.path(), FPath).string();
            // Appended piecewise: `" " + std::to_string(...)` trips GCC 12's -Wrestrict at -O2.
            if (entry.is_regular_file()) line.append(" ").append(std::to_string(entry.file_size()));
            names.push_back(line);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string FPath;
};

}  // namespace test_support
