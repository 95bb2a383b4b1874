// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary folder for a test, and the small numbered PDFs the session tests print.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "printing_test_support.h"

namespace session_test {

using test_support::TempFolder;

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadText(const std::string& path) { return printing_test::ReadFile(path); }

// A PDF of `count` A4 pages saying "<word> N".
inline std::string NumberedPdf(int count, const std::string& word = "Page") {
    std::vector<std::string> texts;
    for (int i = 1; i <= count; ++i) texts.push_back(word + " " + std::to_string(i));
    return printing_test::MakePdf(texts, 595, 842);
}

}  // namespace session_test
