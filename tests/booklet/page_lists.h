// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for reading page lists back in the booklet tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "booklet.h"

namespace booklet {
// Readable failure messages instead of raw bytes.
inline void PrintTo(const Padding& p, std::ostream* os) {
    *os << "{blank " << p.blankPages << ", pages " << p.pageCount << ", sheets " << p.sheetCount
        << "}";
}
inline void PrintTo(const Runs& r, std::ostream* os) {
    *os << "{first \"" << r.first << "\", second \"" << r.second << "\"}";
}
}  // namespace booklet

namespace booklet_test {

inline constexpr int kPageModes[] = {0, 1, 2};

inline int SheetSize(int pageMode) { return 4 << pageMode; }

// Every padded page count the program can produce, and a few beyond.
inline std::vector<int> PaddedCounts(int pageMode, int upTo = 1008) {
    std::vector<int> counts;
    for (int n = SheetSize(pageMode); n <= upTo; n += SheetSize(pageMode)) counts.push_back(n);
    return counts;
}

// Names a table row after its `name` field, so a failure says which row.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

inline std::string PageModeName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"TwoPerSide", "FourPerSide", "EightPerSide"};
    return names[info.param];
}

// Reads a page list strictly: plain decimal numbers, single commas, nothing else.
inline std::vector<std::int64_t> ParseList(const std::string& text) {
    std::vector<std::int64_t> numbers;
    if (text.empty()) return numbers;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (true) {
        std::int64_t value = 0;
        const auto [next, ec] = std::from_chars(at, end, value);
        if (ec != std::errc{} || next == at || *at == '-' || *at == '0') {
            ADD_FAILURE() << "not a page list: \"" << text << "\"";
            return numbers;
        }
        numbers.push_back(value);
        if (next == end) return numbers;
        if (*next != ',' || next + 1 == end) {
            ADD_FAILURE() << "not a page list: \"" << text << "\"";
            return numbers;
        }
        at = next + 1;
    }
}

inline std::string JoinList(const std::vector<std::int64_t>& numbers) {
    std::string text;
    for (const auto n : numbers) {
        if (!text.empty()) text += ',';
        text += std::to_string(n);
    }
    return text;
}

// A run cut into its sheet entries of numbersPerEntry numbers each.
inline std::vector<std::vector<std::int64_t>> SplitEntries(const std::string& run,
                                                           int numbersPerEntry) {
    const auto numbers = ParseList(run);
    std::vector<std::vector<std::int64_t>> entries;
    for (std::size_t i = 0; i < numbers.size(); i += static_cast<std::size_t>(numbersPerEntry)) {
        const auto from = numbers.begin() + static_cast<std::ptrdiff_t>(i);
        const auto to = numbers.begin() +
                        static_cast<std::ptrdiff_t>(std::min(numbers.size(), i + numbersPerEntry));
        entries.emplace_back(from, to);
    }
    return entries;
}

}  // namespace booklet_test
