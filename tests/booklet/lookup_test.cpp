// SPDX-License-Identifier: GPL-3.0-or-later
#include <climits>

#include "page_lists.h"

namespace {

using booklet_test::JoinList;
using booklet_test::PaddedCounts;
using booklet_test::SheetSize;
using booklet_test::SplitEntries;

// Modes 0 and 1 go to their own lookups, and every other mode goes to SixTeenpages, so the tables
// below pass only 0, 1 and 2.
std::string Lookup(int pageMode, int page, int totalPages) {
    switch (pageMode) {
        case 0: return booklet::Fourpages(page, totalPages);
        case 1: return booklet::eightpages(page, totalPages);
        default: return booklet::SixTeenpages(page, totalPages);
    }
}

// One sheet written out the way the reprint rules put it, with d, G and H,
// rather than through leaves as the library does.
std::vector<std::int64_t> DescribedSheet(int pageMode, std::int64_t t, std::int64_t c) {
    // s is the sheet count, and d is the offset of sheet c's first page from the outside, at two
    // pages per sheet; with t = 8 in mode 0, sheet 2 has s = 2 and d = 2.
    const std::int64_t s = t / SheetSize(pageMode);
    const std::int64_t d = 2 * (c - 1);
    // g = 2s steps from leaf j to leaf j + s, so with j = c + k·s the pair d+1+k·g and t−d−k·g is
    // 2j−1 and t−2j+2, the outer side of leaf j.
    const std::int64_t g = 2 * s;
    if (pageMode == 0) {
        const std::int64_t n = 4 * s;
        // Front then back: t = 8 and c = 2 give 6,3,4,5.
        return {n - d, d + 1, d + 2, n - d - 1};
    }
    if (pageMode == 1) {
        const std::int64_t n = 8 * s;
        // Leaves c and c+s, outer sides then inner sides; t = 16 and c = 1 give
        // 16,1,12,5,2,15,6,11.
        return {n - d, d + 1, n - d - g, d + 1 + g, d + 2, n - d - 1, d + 2 + g, n - d - 1 - g};
    }
    // e = 2(s − c) falls to zero on the innermost sheet, whose back then holds h and h+1.
    const std::int64_t h = t / 2;
    const std::int64_t e = 2 * (s - c);
    std::vector<std::int64_t> numbers;
    for (const std::int64_t k : {0, 1, 2, 3})
        numbers.insert(numbers.end(), {t - d - k * g, d + 1 + k * g});
    // The back visits k = 2, 3, 0, 1, which puts leaves c+s, c, c+3s, c+2s in that order; t = 16
    // and c = 1 give 4,13,2,15,8,9,6,11.
    for (const std::int64_t k : {2, 3, 0, 1})
        numbers.insert(numbers.end(), {h - e - k * g, h + e + 1 + k * g});
    return numbers;
}

// A sheet of 0 means no sheet has named the page yet, since sheets count from 1.
struct Holder {
    std::int64_t sheet = 0;
    std::string text;
};

// Examines every sheet, as the lookups are defined, and notes for each page
// the sheet naming it; a page on two sheets would make the answer ambiguous.
std::vector<Holder> ScanSheets(int pageMode, int t) {
    // Sized t + 1 so that a page number indexes its own slot; slot 0 stays unused.
    std::vector<Holder> byPage(static_cast<std::size_t>(t) + 1);
    for (std::int64_t c = 1; c <= t / SheetSize(pageMode); ++c) {
        const auto numbers = DescribedSheet(pageMode, t, c);
        const std::string text = JoinList(numbers);
        for (const auto page : numbers) {
            // A number out of range is reported and skipped rather than used as an index past the
            // vector.
            if (page < 1 || page > t) {
                ADD_FAILURE() << "sheet " << c << " names page " << page;
                continue;
            }
            Holder& holder = byPage[static_cast<std::size_t>(page)];
            // A page that is already claimed is a failure, but the later sheet still overwrites it
            // so the scan goes on.
            if (holder.sheet != 0)
                ADD_FAILURE() << "page " << page << " on sheets " << holder.sheet << " and " << c;
            holder = {c, text};
        }
    }
    return byPage;
}

// Expected holds the front's numbers then the back's, comma-joined, or is empty when page lies
// outside 1..totalPages.
struct LookupCase {
    const char* name;
    int pageMode;
    int totalPages;
    int page;
    const char* expected;
};

// Short case names in test listings; the row's name is already in the test's name.
void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << "page " << c.page << " of " << c.totalPages << ", mode " << c.pageMode;
}

class LookupTable : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTable, GivesFrontThenBackOfTheSheet) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(Lookup(c.pageMode, c.page, c.totalPages), c.expected);
}

const LookupCase kSheets[] = {
    {"Four_Pages8_Page3", 0, 8, 3, "6,3,4,5"},
    {"Four_Pages8_Page7", 0, 8, 7, "8,1,2,7"},
    {"Eight_Pages16_Page9", 1, 16, 9, "14,3,10,7,4,13,8,9"},
    {"Eight_Pages16_Page2", 1, 16, 2, "16,1,12,5,2,15,6,11"},
    {"Sixteen_Pages16_Page9", 2, 16, 9, "16,1,14,3,12,5,10,7,4,13,2,15,8,9,6,11"},
    {"Sixteen_Pages32_Page9", 2, 32, 9, "32,1,28,5,24,9,20,13,6,27,2,31,14,19,10,23"},
    {"Sixteen_Pages32_Page30", 2, 32, 30, "30,3,26,7,22,11,18,15,8,25,4,29,16,17,12,21"},
    {"Four_Pages8_Page0", 0, 8, 0, ""},
    {"Four_Pages8_Page9", 0, 8, 9, ""},
    {"Eight_Pages16_Page17", 1, 16, 17, ""},
    {"Sixteen_Pages32_PageMinus1", 2, 32, -1, ""},
    {"Sixteen_Pages32_PageIntMin", 2, 32, INT_MIN, ""},
    {"Eight_Pages16_PageIntMax", 1, 16, INT_MAX, ""},
};
INSTANTIATE_TEST_SUITE_P(Sheets, LookupTable, ::testing::ValuesIn(kSheets),
                         booklet_test::CaseName<LookupTable::ParamType>);

// At 32 pages in mode 2 there are two sheets, and all sixteen of these pages lie on sheet 1, so
// each must give the text of the Sixteen_Pages32_Page9 row.
TEST(SixTeenpages, EveryPageOfASheetGivesThatSheet) {
    for (const int page : {1, 5, 9, 13, 2, 6, 10, 14, 19, 20, 23, 24, 27, 28, 31, 32}) {
        EXPECT_EQ(booklet::SixTeenpages(page, 32), "32,1,28,5,24,9,20,13,6,27,2,31,14,19,10,23")
            << "page " << page;
    }
}

// A total that is not a positive whole number of sheets for its mode.
struct BadTotalCase {
    const char* name;
    int pageMode;
    int totalPages;
};

void PrintTo(const BadTotalCase& c, std::ostream* out) {
    *out << c.totalPages << " pages, mode " << c.pageMode;
}

class NotAPaddedCount : public ::testing::TestWithParam<BadTotalCase> {};

TEST_P(NotAPaddedCount, NoPageIsOnASheet) {
    const BadTotalCase& c = GetParam();
    // Pages inside 1..totalPages, including totalPages itself, must also give nothing.
    for (const int page : {INT_MIN, -1, 0, 1, 2, 3, 4, 8, 16, 17, c.totalPages, INT_MAX}) {
        EXPECT_EQ(Lookup(c.pageMode, page, c.totalPages), "") << "page " << page;
    }
}

// 3, 7 and 15 fall short of one sheet; 18, 12 and 24 are not multiples of 4, 8 and 16; the rest
// are zero, negative or INT_MAX.
const BadTotalCase kBadTotals[] = {
    {"Zero_Four", 0, 0},
    {"Zero_Eight", 1, 0},
    {"Zero_Sixteen", 2, 0},
    {"BelowOneSheet_Four", 0, 3},
    {"BelowOneSheet_Eight", 1, 7},
    {"BelowOneSheet_Sixteen", 2, 15},
    {"NotWholeSheets_Four", 0, 18},
    {"NotWholeSheets_Eight", 1, 12},
    {"NotWholeSheets_Sixteen", 2, 24},
    {"Negative_Four", 0, -8},
    {"IntMin_Eight", 1, INT_MIN},
    {"IntMax_Sixteen", 2, INT_MAX},
};
INSTANTIATE_TEST_SUITE_P(Totals, NotAPaddedCount, ::testing::ValuesIn(kBadTotals),
                         booklet_test::CaseName<NotAPaddedCount::ParamType>);

class LookupInEveryBooklet : public ::testing::TestWithParam<int> {};

// The largest padded count that fits: the outermost and innermost sheets come
// out right without any arithmetic overflowing.
TEST_P(LookupInEveryBooklet, LargestCountFindsOutermostAndInnermostSheets) {
    const int mode = GetParam();
    // 2147483632 is 2^31 − 16, a multiple of 16 and hence of 8 and 4.
    const int t = 2147483632;  // whole sheets in every page mode
    const std::int64_t s = t / SheetSize(mode);
    const std::string outermost = JoinList(DescribedSheet(mode, t, 1));
    // Sheet 1 carries pages 1 and t, and sheet s carries the middle pair t/2 and t/2 + 1, so these
    // four lookups reach both ends of the booklet.
    const std::string innermost = JoinList(DescribedSheet(mode, t, s));
    EXPECT_EQ(Lookup(mode, 1, t), outermost);
    EXPECT_EQ(Lookup(mode, t, t), outermost);
    EXPECT_EQ(Lookup(mode, t / 2, t), innermost);
    EXPECT_EQ(Lookup(mode, t / 2 + 1, t), innermost);
    EXPECT_EQ(Lookup(mode, 0, t), "");
    // INT_MAX is t + 15, which is past the last page.
    EXPECT_EQ(Lookup(mode, INT_MAX, t), "");
}

// For every booklet the program can plan, each page finds the sheet a full
// scan finds, and that sheet's text is exactly what the two runs print for it.
TEST_P(LookupInEveryBooklet, LookupAgreesWithFullScanAndRuns) {
    const int mode = GetParam();
    const int numbersPerSide = 2 << mode;
    for (const int t : PaddedCounts(mode)) {
        SCOPED_TRACE(::testing::Message() << t << " pages");
        const std::size_t s = static_cast<std::size_t>(t / SheetSize(mode));
        const auto holders = ScanSheets(mode, t);
        const booklet::Runs runs = booklet::GetPages(t, mode);
        const auto fronts = SplitEntries(runs.first, numbersPerSide);
        const auto backs = SplitEntries(runs.second, numbersPerSide);
        // Both runs must have one entry per sheet before fronts and backs are indexed by sheet.
        ASSERT_EQ(fronts.size(), s);
        ASSERT_EQ(backs.size(), s);
        EXPECT_EQ(Lookup(mode, 0, t), "");
        EXPECT_EQ(Lookup(mode, t + 1, t), "");
        for (int p = 1; p <= t; ++p) {
            const Holder& holder = holders[static_cast<std::size_t>(p)];
            ASSERT_NE(holder.sheet, 0) << "page " << p << " is on no sheet";
            const auto c = static_cast<std::size_t>(holder.sheet);
            const std::string result = Lookup(mode, p, t);
            ASSERT_EQ(result, holder.text) << "page " << p;
            // The second run lists backs from the last sheet down, so sheet c's back is backs[s −
            // c]; with s = 2, sheet 1's back is backs[1].
            ASSERT_EQ(result, JoinList(fronts[c - 1]) + "," + JoinList(backs[s - c]))
                << "page " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PageModes, LookupInEveryBooklet,
                         ::testing::ValuesIn(booklet_test::kPageModes), booklet_test::PageModeName);

}  // namespace
