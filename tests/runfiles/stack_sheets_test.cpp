// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets of a stack beyond the fold: one sheet of it alone, the creep read back from where
// each page stands in its cell, and the paper sizes.
#include <booklet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "fixture.h"
#include "runfiles.h"
#include "sheet_reader.h"

namespace {

using runfiles::Document;
using runfiles::Options;
using runfiles::Output;
using runfiles::Paper;
using runfiles::Run;
using namespace runfiles_test;

constexpr PageShape kPortrait{595, 842, 0};
constexpr PageShape kLandscape{842, 595, 0};
// 72 points per inch over 25.4 mm per inch, about 2.835 points per millimetre.
constexpr double kPointsPerMm = 72 / 25.4;

// Only the per-side count and sheet output are set; all else keeps the Options defaults.
Options SheetOptions(int perSide) {
    Options options;
    options.perSide = perSide;
    options.output = Output::Sheets;
    return options;
}

// Sheet 0, the default, asks for the whole run, and any other value asks for that one sheet.
// run.pdf is overwritten on each call, which is why the sides are returned already parsed.
std::vector<SheetSide> Sides(const TempFolder& folder, const Document& document,
                             const Options& options, Run run, int sheet = 0) {
    WriteFile(folder / "run.pdf", runfiles::RunBytes(document, options, run, sheet));
    return ReadSheets(folder / "run.pdf");
}

// Turns each placement into a tuple, so EXPECT_EQ can compare and print whole sides field by
// field, with exact doubles.
auto Placements(const SheetSide& side) {
    std::vector<std::tuple<int, double, double, double, double, int>> placed;
    for (const Placed& p : side.pages)
        placed.emplace_back(p.number, p.llx, p.lly, p.urx, p.ury, p.turn);
    return placed;
}

// Sheet K alone is the stack's sheet K, counted across signatures and copies, with its back as
// the whole back run has it, whichever way the paper path orders that run.
TEST(OneSheetOfTheStack, IsThatSheetOfTheWholeRuns) {
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(25, kPortrait));
    const Document document = Document::Open(folder / "in.pdf");
    Options options = SheetOptions(4);
    options.signature = 1;
    options.copies = 2;
    for (const bool reverse : {false, true}) {
        // The paper path always turns the backs; only whether it reverses the order varies.
        options.paper = {reverse, true};
        const auto fronts = Sides(folder, document, options, Run::Front);
        const auto backs = Sides(folder, document, options, Run::Back);
        const auto both = Sides(folder, document, options, Run::Duplex);
        const int sheets = static_cast<int>(fronts.size());
        // 25 pages at 8 per sheet need 4 sheets per copy, padded to 32 pages, so two copies give
        // 8.
        ASSERT_EQ(sheets, 8);
        for (int k = 1; k <= sheets; ++k) {
            SCOPED_TRACE(::testing::Message() << "sheet " << k << (reverse ? ", reversed" : ""));
            const auto i = static_cast<std::size_t>(k - 1);
            const auto front = Sides(folder, document, options, Run::Front, k);
            const auto back = Sides(folder, document, options, Run::Back, k);
            const auto duplex = Sides(folder, document, options, Run::Duplex, k);
            ASSERT_EQ(front.size(), 1u);
            ASSERT_EQ(back.size(), 1u);
            ASSERT_EQ(duplex.size(), 2u);
            EXPECT_EQ(Placements(front[0]), Placements(fronts[i]));
            // Without reversing, the back run lists the sheets last first, so sheet 1's back is
            // backs[7]. With reversing, it is backs[0].
            EXPECT_EQ(Placements(back[0]),
                      Placements(backs[reverse ? i : static_cast<std::size_t>(sheets) - 1 - i]));
            // The duplex run alternates front and back, sheet by sheet.
            EXPECT_EQ(Placements(duplex[0]), Placements(both[2 * i]));
            EXPECT_EQ(Placements(duplex[1]), Placements(both[2 * i + 1]));
        }
        // One past the last sheet is refused, not clamped.
        EXPECT_THROW(Sides(folder, document, options, Run::Front, sheets + 1), runfiles::Error);
    }
}

struct CreepCase {
    const char* name;
    PageShape page;
    int perSide;
    int columns;
    int rows;
};

void PrintTo(const CreepCase& c, std::ostream* out) { *out << c.name; }

class Creep : public ::testing::TestWithParam<CreepCase> {};

// Every page stands (leaf - 1) x thickness from its cell's centre toward the page it faces across
// the fold, never beyond its cell, as large as the cell then allows; in each signature afresh.
TEST_P(Creep, MovesEachLeafTowardTheFold) {
    const CreepCase& c = GetParam();
    constexpr int kSheets = 7, kPerSignature = 3;
    constexpr double kThickness = 0.8;
    // Three pages short of full sheets, so the last sheet holds blanks. At four per side that is
    // 53 pages on 56 slots.
    const int pages = kSheets * 2 * c.perSide - 3;
    // 3 sheets times 2 sides times the per-side count. Seven sheets split into signatures of 3, 3
    // and 1 sheets, so creep restarts twice.
    const int signaturePages = kPerSignature * 2 * c.perSide;
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(pages, c.page));
    const Document document = Document::Open(folder / "in.pdf");
    Options options = SheetOptions(c.perSide);
    options.signature = kPerSignature;
    options.creep = kThickness;
    const double tolerance = 0.01;
    for (const runfiles::Run run : {Run::Front, Run::Back, Run::Duplex}) {
        for (const SheetSide& side : Sides(folder, document, options, run)) {
            const double cellWidth = side.width / c.columns;
            const double cellHeight = side.height / c.rows;
            for (const Placed& p : side.pages) {
                SCOPED_TRACE(::testing::Message() << "page " << p.number);
                const int signature = (p.number - 1) / signaturePages;
                const int first = signature * signaturePages;
                // The last signature holds what is left of the padded run. At four per side: 56 -
                // 48 = 8 pages.
                const int count = std::min(signaturePages, kSheets * 2 * c.perSide - first);
                const int local = p.number - first;
                // The outermost leaf does not move. For leaf 3: 2 x 0.8 mm = 1.6 mm, about 4.54
                // points.
                const double creep =
                    (booklet::LeafOfPage(local, count) - 1) * kThickness * kPointsPerMm;
                // The page facing it across the fold, on the same side.
                const auto partner = std::find_if(
                    side.pages.begin(), side.pages.end(),
                    [&](const Placed& q) { return q.number - first + local == count + 1; });
                const double x = (p.llx + p.urx) / 2, y = (p.lly + p.ury) / 2;
                // Rows count from the bottom here, unlike ReadCells, because only the offset from
                // the cell's centre matters.
                const int column = static_cast<int>(x / cellWidth);
                const int row = static_cast<int>(y / cellHeight);
                const double dx = x - (column + 0.5) * cellWidth;
                const double dy = y - (row + 0.5) * cellHeight;
                // With several columns the folds run between columns and creep moves pages
                // sideways. With one column (landscape two per side) the fold is horizontal and
                // creep moves pages up or down.
                const bool acrossColumns = c.columns > 1;
                EXPECT_NEAR(std::abs(acrossColumns ? dx : dy), creep, tolerance);
                EXPECT_NEAR(acrossColumns ? dy : dx, 0, tolerance);
                if (partner != side.pages.end() && creep > 0) {
                    const double toward = acrossColumns ? (partner->llx + partner->urx) / 2 - x
                                                        : (partner->lly + partner->ury) / 2 - y;
                    // The offset and the direction to the partner share a sign only when the page
                    // moved toward it.
                    EXPECT_GT((acrossColumns ? dx : dy) * toward, 0) << "moved away from the fold";
                }
                EXPECT_GE(p.llx, column * cellWidth - tolerance);
                EXPECT_LE(p.urx, (column + 1) * cellWidth + tolerance);
                EXPECT_GE(p.lly, row * cellHeight - tolerance);
                EXPECT_LE(p.ury, (row + 1) * cellHeight + tolerance);
                // The page shifted by creep must still fit, so creep is taken off both edges of
                // the cell along the fold axis.
                const double room = acrossColumns ? cellWidth - 2 * creep : cellHeight - 2 * creep;
                // The smallest of fitting the width, the height and the narrowed room. For
                // portrait two per side on 842 x 595, a cell is 421 wide: 421/595 = 0.7076 and
                // 595/842 = 0.7067. With creep 4.54 the room is 411.93, and 411.93/595 = 0.6923
                // wins.
                const double scale =
                    std::min({cellWidth / c.page.width, cellHeight / c.page.height,
                              room / (acrossColumns ? c.page.width : c.page.height)});
                // Only the width is checked; the height follows from the page's shape.
                EXPECT_NEAR(p.urx - p.llx, scale * c.page.width, tolerance);
            }
        }
    }
}

const CreepCase kCreeps[] = {
    {"Portrait_TwoPerSide", kPortrait, 2, 2, 1},   {"Portrait_FourPerSide", kPortrait, 4, 2, 2},
    {"Portrait_EightPerSide", kPortrait, 8, 4, 2}, {"Landscape_TwoPerSide", kLandscape, 2, 1, 2},
    {"Small_FourPerSide", {300, 300, 0}, 4, 2, 2},
};
INSTANTIATE_TEST_SUITE_P(Grids, Creep, ::testing::ValuesIn(kCreeps),
                         [](const auto& info) { return std::string(info.param.name); });

// The innermost leaf of a thick signature would move by half its cell or more: refused before
// anything is written.
TEST(Creep, RefusedWhereItCannotFit) {
    TempFolder folder;
    // At one millimetre per leaf, the innermost leaf would move 63 mm, about 178.6 points. That is
    // more than half of a 210.5-point cell in a four-column grid of landscape A4.
    WritePdf(folder / "in.pdf", SamePages(256, kLandscape));  // 16 sheets of 16, 64 leaves
    const Document document = Document::Open(folder / "in.pdf");
    Options options = SheetOptions(8);
    options.creep = 1;
    // The folder is listed first, so the test can show that the refusal left no file behind.
    const auto before = folder.List();
    try {
        runfiles::WriteRuns(document, options, folder / "f.pdf", folder / "b.pdf",
                            runfiles::Overwrite::No);
        // Reached only if WriteRuns returned without throwing.
        ADD_FAILURE() << "written";
    } catch (const runfiles::Error& e) {
        EXPECT_EQ(e.failure(), runfiles::Failure::BadOptions);
        EXPECT_EQ(e.option(), runfiles::Option::Creep);
        EXPECT_NE(std::string(e.what()).find("smaller signatures"), std::string::npos);
    }
    EXPECT_EQ(folder.List(), before);
    // Asking for a single sheet is refused as well. Signatures of 2 sheets keep every leaf near
    // the fold's outside, so the same creep is then accepted.
    EXPECT_THROW(runfiles::RunBytes(document, options, Run::Back, 2), runfiles::Error);
    options.signature = 2;
    EXPECT_NO_THROW(runfiles::RunBytes(document, options, Run::Back, 2));
}

// The sheets take the paper asked for, turned as the grid wants it.
TEST(SheetPaper, TurnedForTheGrid) {
    // Expected sheet sizes in points for each paper. Two portrait pages side by side turn A5 to
    // landscape, 595.28 x 419.53, and FirstPage 300 x 400 at two per side gives 400 x 300.
    const struct {
        Paper paper;
        PageShape page;
        int perSide;
        double width, height;
    } kPapers[] = {
        {Paper::A5, kPortrait, 2, 595.28, 419.53},  {Paper::A4, kLandscape, 2, 595.28, 841.89},
        {Paper::A3, kPortrait, 4, 841.89, 1190.55}, {Paper::Letter, kPortrait, 8, 792, 612},
        {Paper::Legal, kPortrait, 2, 1008, 612},    {Paper::FirstPage, {300, 400, 0}, 2, 400, 300},
    };
    TempFolder folder;
    for (const auto& p : kPapers) {
        SCOPED_TRACE(::testing::Message() << p.width << " x " << p.height);
        WritePdf(folder / "in.pdf", SamePages(5, p.page));
        const Document document = Document::Open(folder / "in.pdf");
        Options options = SheetOptions(p.perSide);
        options.sheetPaper = p.paper;
        const auto sides = Sides(folder, document, options, Run::Front);
        // at(0) fails loudly if the run came back with no sheets.
        EXPECT_NEAR(sides.at(0).width, p.width, 0.01);
        EXPECT_NEAR(sides.at(0).height, p.height, 0.01);
    }
}

}  // namespace
