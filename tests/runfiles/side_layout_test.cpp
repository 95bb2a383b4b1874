// SPDX-License-Identifier: GPL-3.0-or-later
// The layout told for a side is the one the sheets are written with: read back from each
// sheet's bytes, cell by cell, and which way up.
#include <gtest/gtest.h>

#include "fixture.h"
#include "runfiles.h"
#include "sheet_reader.h"

namespace {

using namespace runfiles_test;

// Each case lists only what it varies: paper path, signature and copies default to a plain path,
// no signature split and one copy.
struct LayoutCase {
    const char* name;
    PageShape page;
    int pages;
    int perSide;
    runfiles::PaperPath paper = {};
    int signature = 0;
    int copies = 1;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class SideLayoutOf : public testing::TestWithParam<LayoutCase> {};

// For every sheet and both one-sided runs, the layout LayoutOfSide tells must match what ReadCells
// finds in that single sheet's bytes: the same number in each cell, and every filled cell turned
// 180 exactly when the layout says turned.
TEST_P(SideLayoutOf, IsTheOneTheSheetsAreWrittenWith) {
    const LayoutCase& c = GetParam();
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(c.pages, c.page));
    const runfiles::Document document = runfiles::Document::Open(folder / "in.pdf");
    runfiles::Options options;
    options.perSide = c.perSide;
    options.output = runfiles::Output::Sheets;
    options.paper = c.paper;
    options.signature = c.signature;
    options.copies = c.copies;
    // The sheet count comes from the same stack plan as the runs, so signatures and copies are
    // counted in; sheets are numbered from 1.
    const int sheets = runfiles::MakeStack(c.pages, options).sheets;
    for (int sheet = 1; sheet <= sheets; ++sheet)
        for (const runfiles::Run run : {runfiles::Run::Front, runfiles::Run::Back}) {
            SCOPED_TRACE("sheet " + std::to_string(sheet) +
                         (run == runfiles::Run::Front ? " front" : " back"));
            const runfiles::SideLayout layout = LayoutOfSide(document, options, run, sheet);
            // side.pdf is overwritten on each pass and read back at once, before the next write.
            WriteFile(folder / "side.pdf", runfiles::RunBytes(document, options, run, sheet));
            const auto read = ReadSheets(folder / "side.pdf");
            ASSERT_EQ(read.size(), 1u);
            // The grid is the layout's own column and row count, so a wrong shape shows up as
            // misplaced or out-of-cell pages.
            const Cells cells = ReadCells(read[0], layout.columns, layout.rows);
            EXPECT_EQ(layout.pages, cells.numbers);
            for (std::size_t k = 0; k < cells.numbers.size(); ++k) {
                // Empty cells are skipped, because their turn stays at the 0 ReadCells starts
                // with.
                if (cells.numbers[k] != 0) {
                    EXPECT_EQ(cells.turns[k], layout.turned ? 180 : 0) << "cell " << k;
                }
            }
        }
}

// Defined after the test body, but before the instantiation that uses them.
constexpr PageShape kPortrait{595, 842, 0};
constexpr PageShape kLandscape{842, 595, 0};

INSTANTIATE_TEST_SUITE_P(
    Sheets, SideLayoutOf,
    testing::Values(LayoutCase{"PortraitTwo", kPortrait, 7, 2},
                    LayoutCase{"PortraitFour", kPortrait, 13, 4},
                    LayoutCase{"PortraitEight", kPortrait, 21, 8},
                    // One column, bound at the top: the backs come turned.
                    LayoutCase{"LandscapeTwo", kLandscape, 7, 2},
                    // A paper path that turns the backs undoes the grid's turn, or makes one.
                    LayoutCase{"LandscapeTwoPaperTurns", kLandscape, 7, 2, {false, true}},
                    LayoutCase{"PortraitFourPaperTurnsAndReverses", kPortrait, 13, 4, {true, true}},
                    LayoutCase{"SignaturesAndCopies", kPortrait, 10, 2, {}, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Four pages at two per side make one sheet. A Duplex run is not one side, and sheet 0 and sheet 2
// are outside 1..1, so each call must throw.
TEST(SideLayoutRefuses, WhatIsNoSideOfOneSheet) {
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(4));
    const runfiles::Document document = runfiles::Document::Open(folder / "in.pdf");
    const runfiles::Options options{2, runfiles::Output::Sheets, {}};
    for (const auto& [run, sheet] :
         {std::pair{runfiles::Run::Duplex, 1}, std::pair{runfiles::Run::Front, 0},
          std::pair{runfiles::Run::Back, 2}}) {
        EXPECT_THROW(LayoutOfSide(document, options, run, sheet), runfiles::Error);
    }
}

}  // namespace
