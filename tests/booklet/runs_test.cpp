// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <climits>

#include "page_lists.h"

namespace {

using booklet::GetPages;
using booklet::Runs;
using booklet_test::PaddedCounts;
using booklet_test::ParseList;
using booklet_test::SheetSize;
using booklet_test::SplitEntries;

// One row: a page count and mode with the Runs expected, where first is the fronts run and second
// the backs run.
struct RunsCase {
    const char* name;
    int pages;
    int pageMode;
    Runs expected;
};

// Short case names in test listings; the row's name is already in the test's name.
void PrintTo(const RunsCase& c, std::ostream* out) {
    *out << c.pages << " pages, mode " << c.pageMode;
}

class GetPagesTable : public ::testing::TestWithParam<RunsCase> {};

TEST_P(GetPagesTable, GivesBothRuns) {
    const RunsCase& c = GetParam();
    EXPECT_EQ(GetPages(c.pages, c.pageMode), c.expected);
}

// In Pages8_Mode0 the first run holds sheet 1's front 8,1 then sheet 2's front 6,3, and the second
// run holds sheet 2's back 4,5 before sheet 1's back 2,7.
const RunsCase kBooklets[] = {
    {"Pages8_Mode0", 8, 0, {"8,1,6,3", "4,5,2,7"}},
    {"Pages16_Mode1", 16, 1, {"16,1,12,5,14,3,10,7", "4,13,8,9,2,15,6,11"}},
    {"Pages16_Mode2", 16, 2, {"16,1,14,3,12,5,10,7", "4,13,2,15,8,9,6,11"}},
    {"Pages32_Mode2",
     32,
     2,
     {"32,1,28,5,24,9,20,13,30,3,26,7,22,11,18,15", "8,25,4,29,16,17,12,21,6,27,2,31,14,19,10,23"}},
    // An empty document still prints one sheet.
    {"OneSheet_Mode0", 4, 0, {"4,1", "2,3"}},
    {"OneSheet_Mode1", 8, 1, {"8,1,6,3", "2,7,4,5"}},
};
INSTANTIATE_TEST_SUITE_P(Booklets, GetPagesTable, ::testing::ValuesIn(kBooklets),
                         booklet_test::CaseName<GetPagesTable::ParamType>);

// Not a padded page count, or far too many pages to list: nothing to print.
const RunsCase kNothingToList[] = {
    {"Zero_Mode0", 0, 0, {}},
    {"Negative_Mode2", -16, 2, {}},
    {"IntMin_Mode1", INT_MIN, 1, {}},
    {"IntMax_Mode0", INT_MAX, 0, {}},
    {"PageModeMinusOne", 16, -1, {}},
    {"PageModeThree", 16, 3, {}},
    {"NotWholeSheets_Mode0", 18, 0, {}},
    {"NotWholeSheets_Mode1", 12, 1, {}},
    {"NotWholeSheets_Mode2", 24, 2, {}},
    {"AboveListLimit_Mode2", 1'000'016, 2, {}},
    {"LargestWholeSheets_Mode2", 2147483632, 2, {}},
};
// A count that is not whole sheets, a mode outside 0..2, or a count past the listing limit gives
// empty runs; 1,000,016 in mode 2 is whole sheets yet lists nothing.
INSTANTIATE_TEST_SUITE_P(NothingToList, GetPagesTable, ::testing::ValuesIn(kNothingToList),
                         booklet_test::CaseName<GetPagesTable::ParamType>);

TEST(GetPages, BelowOneSheetListsNothing) {
    for (const int mode : booklet_test::kPageModes) {
        // Every count from zero up to one short of a sheet.
        for (int pages = 0; pages < SheetSize(mode); ++pages) {
            SCOPED_TRACE(::testing::Message() << pages << " pages, page mode " << mode);
            EXPECT_EQ(GetPages(pages, mode), Runs{});
        }
    }
}

TEST(GetPages, LargestEntryGivesListsOfKnownLength) {
    struct Row {
        int pageMode;
        std::size_t first;
        std::size_t second;
    };
    // These are the lengths of the run texts in characters, commas included, for the padded count
    // of 999 entered pages, so they pin every digit and separator.
    for (const Row row : {Row{0, 1945, 1946}, Row{1, 1945, 1946}, Row{2, 1965, 1966}}) {
        SCOPED_TRACE(::testing::Message() << "page mode " << row.pageMode);
        const Runs runs =
            GetPages(booklet::PadPageCount(999, row.pageMode).pageCount, row.pageMode);
        EXPECT_EQ(runs.first.size(), row.first);
        EXPECT_EQ(runs.second.size(), row.second);
    }
}

TEST(GetPages, ListsUpToTheLimit) {
    // One million pages in mode 2 are still listed, half in each run, while the 1,000,016 pages in
    // the table above are not.
    const Runs runs = GetPages(1'000'000, 2);
    EXPECT_EQ(ParseList(runs.first).size(), 500'000u);
    EXPECT_EQ(ParseList(runs.second).size(), 500'000u);
}

// Leaf j of an n-page booklet: outer spread (n-2j+2, 2j-1), inner (2j, n-2j+1).
std::vector<std::int64_t> Spreads(std::int64_t n, const std::vector<std::int64_t>& leaves,
                                  bool inner) {
    // For example, n = 8 and leaf 1 give outer 8,1 and inner 2,7, which is sheet 1 of
    // Pages8_Mode0.
    std::vector<std::int64_t> numbers;
    for (const auto j : leaves) {
        if (inner)
            numbers.insert(numbers.end(), {2 * j, n - 2 * j + 1});
        else
            numbers.insert(numbers.end(), {n - 2 * j + 2, 2 * j - 1});
    }
    return numbers;
}

class RunsForEveryPaddedCount : public ::testing::TestWithParam<int> {};

TEST_P(RunsForEveryPaddedCount, RunsNameEachPageOnce) {
    const int mode = GetParam();
    for (const int n : PaddedCounts(mode)) {
        SCOPED_TRACE(::testing::Message() << n << " pages");
        const Runs runs = GetPages(n, mode);
        auto pages = ParseList(runs.first);
        const auto second = ParseList(runs.second);
        pages.insert(pages.end(), second.begin(), second.end());
        // Once sorted, the two runs together must be exactly 1..n, which shows that each page
        // appears once and none is missing.
        std::sort(pages.begin(), pages.end());
        // The size is checked first so the loop below cannot read past the vector.
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) ASSERT_EQ(pages[i], i + 1);
    }
}

// Cut and nested, the sheets must give a booklet: front of sheet c holds the
// outer sides of its leaves, its back (printed in the second run in reverse
// sheet order) the inner sides of the same leaves.
TEST_P(RunsForEveryPaddedCount, SheetEntriesReadAsLeaves) {
    const int mode = GetParam();
    const int leavesPerSheet = 1 << mode;
    for (const int n : PaddedCounts(mode)) {
        SCOPED_TRACE(::testing::Message() << n << " pages");
        const std::int64_t s = n / SheetSize(mode);
        const Runs runs = GetPages(n, mode);
        // Each leaf puts two numbers on a side, so a sheet's entry has 2, 4 or 8 numbers.
        const auto fronts = SplitEntries(runs.first, 2 * leavesPerSheet);
        const auto backs = SplitEntries(runs.second, 2 * leavesPerSheet);
        ASSERT_EQ(fronts.size(), static_cast<std::size_t>(s));
        ASSERT_EQ(backs.size(), static_cast<std::size_t>(s));
        for (std::int64_t c = 1; c <= s; ++c) {
            SCOPED_TRACE(::testing::Message() << "sheet " << c);
            std::vector<std::int64_t> leaves;
            // Sheet c holds leaves c, c+s, c+2s and so on; with n = 16 in mode 1, s = 2, so sheet
            // 1 holds leaves 1 and 3 and its front is 16,1,12,5.
            for (int k = 0; k < leavesPerSheet; ++k) leaves.push_back(c + k * s);
            EXPECT_EQ(fronts[c - 1], Spreads(n, leaves, false));
            // On the back of four spreads, neighbours in a row trade places.
            if (mode == 2) leaves = {c + s, c, c + 3 * s, c + 2 * s};
            // The backs run goes from sheet s down to 1, so sheet c's back is backs[s − c].
            EXPECT_EQ(backs[s - c], Spreads(n, leaves, true));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PageModes, RunsForEveryPaddedCount,
                         ::testing::ValuesIn(booklet_test::kPageModes), booklet_test::PageModeName);

}  // namespace
