// SPDX-License-Identifier: GPL-3.0-or-later
#include <booklet.h>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "fixture.h"
#include "runfiles.h"
#include "sheet_reader.h"

namespace {

using runfiles::Document;
using runfiles::Options;
using runfiles::Output;
using runfiles::Run;
using namespace runfiles_test;

constexpr PageShape kPortrait{595, 842, 0};

struct Word {
    int number;
    double x, y;  // its centre, from the bottom left as the placements count
};

// The numbers pdftotext finds on a page of a PDF, where it finds them.
std::vector<Word> WordsOnPage(const std::string& pdf, int page, double pageHeight) {
    const std::string html = RunCommand("pdftotext -f " + std::to_string(page) + " -l " +
                                        std::to_string(page) + " -bbox '" + pdf + "' -");
    const std::regex word(
        R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\d+)<)re");
    std::vector<Word> words;
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it) {
        words.push_back({std::stoi((*it)[5]), (std::stod((*it)[1]) + std::stod((*it)[3])) / 2,
                         pageHeight - (std::stod((*it)[2]) + std::stod((*it)[4])) / 2});
    }
    return words;
}
constexpr PageShape kLandscape{842, 595, 0};

struct GridCase {
    const char* name;
    PageShape firstPage;
    int perSide;
    double sheetWidth;
    double sheetHeight;
    int columns;
    int rows;
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class SheetCells : public ::testing::TestWithParam<GridCase> {};

// The sheet's size and turn, and every page in the cell its place in the run gives it, read
// back by position: 21 pages, so the last sheets hold empty cells.
TEST_P(SheetCells, HoldTheRunInReadingOrder) {
    const GridCase& c = GetParam();
    TempFolder folder;
    std::vector<PageShape> pages = SamePages(21, c.firstPage);
    WritePdf(folder / "in.pdf", pages);
    const Document document = Document::Open(folder / "in.pdf");
    const Options options{c.perSide, Output::Sheets, {}};
    runfiles::WriteRuns(document, options, folder / "front.pdf", folder / "back.pdf",
                        runfiles::Overwrite::No);
    const int padded = runfiles::MakePlan(21, c.perSide).paddedPages;
    for (const auto& [path, side] : {std::pair{folder / "front.pdf", booklet::Side::Front},
                                     std::pair{folder / "back.pdf", booklet::Side::Back}}) {
        const auto expected = booklet::RunSides(padded, c.perSide / 4, side);
        const auto sheets = ReadSheets(path);
        ASSERT_EQ(sheets.size(), expected.size()) << path;
        const auto sizes = PageSizes(path);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE(path + ", side " + std::to_string(i + 1));
            EXPECT_EQ(sizes[i], (PageSize{c.sheetWidth, c.sheetHeight, 0}));
            std::vector<int> numbers = expected[i];
            for (int& n : numbers) n = n > 21 ? 0 : n;  // blank pages leave their cells empty
            // The grid itself turns the backs when its spreads stand one above the other;
            // read upside down, the last cell comes first.
            const int turn = side == booklet::Side::Back && c.columns == 1 ? 180 : 0;
            if (turn == 180) std::reverse(numbers.begin(), numbers.end());
            const Cells cells = ReadCells(sheets[i], c.columns, c.rows);
            EXPECT_EQ(cells.numbers, numbers);
            for (std::size_t k = 0; k < numbers.size(); ++k) {
                if (numbers[k] != 0) {
                    EXPECT_EQ(cells.turns[k], turn) << "cell " << k;
                }
            }
        }
    }
}

const GridCase kGrids[] = {
    {"Portrait_TwoPerSide", kPortrait, 2, 842, 595, 2, 1},
    {"Portrait_FourPerSide", kPortrait, 4, 595, 842, 2, 2},
    {"Portrait_EightPerSide", kPortrait, 8, 842, 595, 4, 2},
    {"Landscape_TwoPerSide", kLandscape, 2, 595, 842, 1, 2},
    {"Landscape_FourPerSide", kLandscape, 4, 842, 595, 2, 2},
    {"Landscape_EightPerSide", kLandscape, 8, 842, 595, 4, 2},
    // Shown landscape by its /Rotate: a landscape page on portrait paper.
    {"Rotated_TwoPerSide", {595, 842, 90}, 2, 595, 842, 1, 2},
    {"Rotated_FourPerSide", {595, 842, 270}, 4, 842, 595, 2, 2},
    {"Square_TwoPerSide", {500, 500, 0}, 2, 500, 500, 2, 1},
};
INSTANTIATE_TEST_SUITE_P(FirstPages, SheetCells, ::testing::ValuesIn(kGrids),
                         [](const auto& info) { return std::string(info.param.name); });

// Pages of other sizes and turns are scaled to fit their cells whole, and keep their shape.
TEST(SheetCellsMixed, EachPageFitsItsCellWithItsOwnShape) {
    TempFolder folder;
    const std::vector<PageShape> pages = {
        kPortrait,     {842, 595, 0},   {300, 300, 0, true}, {595, 842, 90, true},
        {200, 900, 0}, {612, 792, 180}, kPortrait,           {400, 300, 270}};
    WritePdf(folder / "in.pdf", pages);
    const Document document = Document::Open(folder / "in.pdf");
    const Options options{4, Output::Sheets, {}};
    for (const runfiles::Run run : {Run::Front, Run::Back}) {
        WriteFile(folder / "side.pdf", runfiles::RunBytes(document, options, run));
        const auto sheets = ReadSheets(folder / "side.pdf");
        ASSERT_EQ(sheets.size(), 1u);
        ReadCells(sheets[0], 2, 2);  // checks the fit and the centring
        const auto words = WordsOnPage(folder / "side.pdf", 1, sheets[0].height);
        EXPECT_EQ(words.size(), sheets[0].pages.size());
        for (const Placed& p : sheets[0].pages) {
            SCOPED_TRACE("page " + std::to_string(p.number));
            const PageShape& page = pages[static_cast<std::size_t>(p.number - 1)];
            const bool across = page.rotate % 180 != 0;
            const double shownWidth = across ? page.height : page.width;
            const double shownHeight = across ? page.width : page.height;
            // A landscape page among portrait ones turns a quarter to the left where that makes
            // it larger in its portrait cell.
            const double cellWidth = sheets[0].width / 2;
            const double cellHeight = sheets[0].height / 2;
            const bool turned = shownWidth > shownHeight &&
                                std::min(cellWidth / shownHeight, cellHeight / shownWidth) >
                                    std::min(cellWidth / shownWidth, cellHeight / shownHeight);
            EXPECT_NEAR((p.urx - p.llx) / (p.ury - p.lly),
                        turned ? shownHeight / shownWidth : shownWidth / shownHeight, 1e-6);
            EXPECT_EQ(p.turn, turned ? 90 : 0);
            // The number stands where it stands on the page as a reader shows it, /Rotate and
            // all: the same place relative to the page's box, turned with it.
            const auto original = WordsOnPage(folder / "in.pdf", p.number, shownHeight);
            const auto drawn = std::find_if(words.begin(), words.end(),
                                            [&](const Word& w) { return w.number == p.number; });
            ASSERT_EQ(original.size(), 1u);
            ASSERT_NE(drawn, words.end());
            const double right = original[0].x / shownWidth;
            const double up = original[0].y / shownHeight;
            EXPECT_NEAR((drawn->x - p.llx) / (p.urx - p.llx), turned ? 1 - up : right, 0.03);
            EXPECT_NEAR((drawn->y - p.lly) / (p.ury - p.lly), turned ? right : up, 0.03);
        }
    }
}

// pdftotext sees each number inside its cell: the placements draw what they claim.
TEST(SheetCellsText, NumbersStandInTheirCells) {
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(16, kPortrait));
    const Document document = Document::Open(folder / "in.pdf");
    WriteFile(folder / "back.pdf",
              runfiles::RunBytes(document, {8, Output::Sheets, {}}, Run::Back));
    std::vector<int> cells(8, 0);
    for (const Word& w : WordsOnPage(folder / "back.pdf", 1, 595)) {
        const int cell =
            static_cast<int>((595 - w.y) / (595.0 / 2)) * 4 + static_cast<int>(w.x / (842.0 / 4));
        cells[static_cast<std::size_t>(cell)] = w.number;
    }
    EXPECT_EQ(cells, booklet::SidePages(16, 2, 1, booklet::Side::Back));
}

// A page of /UserUnit 2 is twice the size of its box: the sheets are the paper it is meant for,
// and its pages fill their cells as pages of the real size do.
TEST(SheetPaperOfUserUnit, IsTheRealSize) {
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(5, {297.5, 421, 0, false, 2}));
    const Document document = Document::Open(folder / "in.pdf");
    for (const GridCase& c : kGrids) {
        if (c.firstPage.width != kPortrait.width || c.firstPage.rotate != 0) continue;
        SCOPED_TRACE(c.name);
        const std::string run =
            runfiles::RunBytes(document, {c.perSide, Output::Sheets, {}}, Run::Front);
        QPDF pdf;
        pdf.processMemoryFile("run", run.data(), run.size());
        QPDFPageObjectHelper sheet = QPDFPageDocumentHelper(pdf).getAllPages().front();
        const auto box = sheet.getMediaBox().getArrayAsRectangle();
        QPDFObjectHandle unit = sheet.getObjectHandle().getKey("/UserUnit");
        const double scale = unit.isNumber() ? unit.getNumericValue() : 1;
        EXPECT_NEAR((box.urx - box.llx) * scale, c.sheetWidth, 0.01);
        EXPECT_NEAR((box.ury - box.lly) * scale, c.sheetHeight, 0.01);
        WriteFile(folder / "run.pdf", run);
        ReadCells(ReadSheets(folder / "run.pdf").front(), c.columns, c.rows);  // fit and centred
    }
}

}  // namespace
