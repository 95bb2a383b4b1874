// SPDX-License-Identifier: GPL-3.0-or-later
#include <climits>

#include "page_lists.h"

namespace {

using booklet::RunSides;
using booklet::Side;
using booklet::SidePages;
using booklet_test::PaddedCounts;
using booklet_test::SplitEntries;

// Widens the int numbers from RunSides to int64 so they compare with the output of SplitEntries.
std::vector<std::int64_t> Widened(const std::vector<int>& numbers) {
    return {numbers.begin(), numbers.end()};
}

class RunSidesEveryCount : public ::testing::TestWithParam<int> {};

// The numbers per side are the page lists cut into sheet entries, side by side, for every count.
TEST_P(RunSidesEveryCount, MatchGetPages) {
    const int pageMode = GetParam();
    // 2, 4 or 8 numbers per side, as in the page lists.
    const int perSide = 2 << pageMode;
    for (const int pages : PaddedCounts(pageMode)) {
        SCOPED_TRACE(pages);
        const booklet::Runs runs = booklet::GetPages(pages, pageMode);
        const struct {
            Side side;
            // list refers into runs, which lives through the whole loop body.
            const std::string& list;
        } kRuns[] = {{Side::Front, runs.first}, {Side::Back, runs.second}};
        for (const auto& run : kRuns) {
            const auto entries = SplitEntries(run.list, perSide);
            const auto sides = RunSides(pages, pageMode, run.side);
            ASSERT_EQ(sides.size(), entries.size());
            const int sheets = static_cast<int>(sides.size());
            for (int i = 0; i < sheets; ++i) {
                EXPECT_EQ(Widened(sides[i]), entries[i]) << "side " << i + 1 << " of the run";
                // The run lists the backs S..1; SidePages is asked by sheet.
                const int sheet = run.side == Side::Front ? i + 1 : sheets - i;
                EXPECT_EQ(SidePages(pages, pageMode, sheet, run.side), sides[i]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PageModes, RunSidesEveryCount,
                         ::testing::ValuesIn(booklet_test::kPageModes), booklet_test::PageModeName);

// Sheet 0, sheet 3 of a two-sheet booklet, a count that is not whole sheets, mode 3, INT_MIN
// pages, and 12 pages in mode 1 all give no numbers.
TEST(SidePages, NothingOutsideTheBooklet) {
    EXPECT_TRUE(SidePages(16, 1, 0, Side::Front).empty());
    EXPECT_TRUE(SidePages(16, 1, 3, Side::Back).empty());
    EXPECT_TRUE(SidePages(18, 0, 1, Side::Front).empty());
    EXPECT_TRUE(SidePages(16, 3, 1, Side::Front).empty());
    EXPECT_TRUE(RunSides(INT_MIN, 2, Side::Front).empty());
    EXPECT_TRUE(RunSides(12, 1, Side::Back).empty());
}

// Past the page lists' limit the numbers still come, sheet by sheet.
TEST(SidePages, AnyCount) {
    // 1,600,000 pages make 400,000 sheets in mode 0: sheet 1's front holds the last and first
    // pages, and the last sheet's back holds the middle pair.
    const int pages = 1'600'000;
    EXPECT_TRUE(booklet::GetPages(pages, 0).first.empty());
    EXPECT_EQ(SidePages(pages, 0, 1, Side::Front), (std::vector<int>{pages, 1}));
    EXPECT_EQ(SidePages(pages, 0, pages / 4, Side::Back),
              (std::vector<int>{pages / 2, pages / 2 + 1}));
}

}  // namespace
