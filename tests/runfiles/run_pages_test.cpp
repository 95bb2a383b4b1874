// SPDX-License-Identifier: GPL-3.0-or-later
#include <booklet.h>
#include <gtest/gtest.h>

#include <regex>

#include "fixture.h"
#include "runfiles.h"
#include "sheet_reader.h"

namespace {

using runfiles::Document;
using runfiles::Options;
using runfiles::Output;
using runfiles::Run;
using namespace runfiles_test;

// What pdftotext should read from each page of a run: its number, or nothing on a blank.
std::vector<std::string> ExpectedTexts(const std::vector<std::vector<int>>& sides,
                                       int documentPages) {
    std::vector<std::string> texts;
    for (const auto& side : sides) {
        for (const int n : side) texts.push_back(n <= documentPages ? std::to_string(n) : "");
    }
    return texts;
}

struct OrderCase {
    const char* name;
    int documentPages;
    int perSide;
};

class RunFileOrder : public ::testing::TestWithParam<OrderCase> {};

// Both run files hold the pages in the order of the page lists, blanks where the padding is.
TEST_P(RunFileOrder, FollowsThePageLists) {
    const OrderCase& c = GetParam();
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(c.documentPages));
    const Document document = Document::Open(folder / "in.pdf");
    const Options options{c.perSide, Output::Pages, {}};
    runfiles::WriteRuns(document, options, folder / "front.pdf", folder / "back.pdf",
                        runfiles::Overwrite::No);

    const int padded = runfiles::MakePlan(c.documentPages, c.perSide).paddedPages;
    const int mode = c.perSide / 4;
    EXPECT_EQ(
        PageTexts(folder / "front.pdf"),
        ExpectedTexts(booklet::RunSides(padded, mode, booklet::Side::Front), c.documentPages));
    EXPECT_EQ(PageTexts(folder / "back.pdf"),
              ExpectedTexts(booklet::RunSides(padded, mode, booklet::Side::Back), c.documentPages));
    // In memory, the same bytes as the files.
    EXPECT_EQ(runfiles::RunBytes(document, options, Run::Front), ReadFile(folder / "front.pdf"));
    EXPECT_EQ(runfiles::RunBytes(document, options, Run::Back), ReadFile(folder / "back.pdf"));
}

const OrderCase kOrders[] = {
    {"OnePage_TwoPerSide", 1, 2},      {"Seventeen_TwoPerSide", 17, 2},
    {"Seventeen_FourPerSide", 17, 4},  {"Seventeen_EightPerSide", 17, 8},
    {"ThirtyTwo_EightPerSide", 32, 8}, {"Twelve_FourPerSide", 12, 4},
};
INSTANTIATE_TEST_SUITE_P(Documents, RunFileOrder, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// The same orders worked out by hand from the folded booklet, not from the page lists: each leaf
// holds two pages at the front of the booklet and two at the back; the sheets are cut into their
// leaves, which are stacked sheet by sheet for each place on the sheets (the first place of every
// sheet, then the second...) and folded together. A back is seen turned over its vertical edge,
// so the spreads of a row swap, and the back run starts with the last sheet.
struct HandOrderCase {
    const char* name;
    int documentPages;
    int perSide;
    int columns;  // of the sheets, for portrait pages
    int rows;
    std::vector<int> front;
    std::vector<int> back;
};

void PrintTo(const HandOrderCase& c, std::ostream* out) { *out << c.name; }

const HandOrderCase kHandOrders[] = {
    // Two sheets, a leaf each: 8|1 and 2|7, 6|3 and 4|5; pages 7 and 8 are blank.
    {"Six_TwoPerSide", 6, 2, 2, 1, {8, 1, 6, 3}, {4, 5, 2, 7}},
    // Leaf k's front spread is 17-(2k-1) | 2k-1, its back 2k | 17-2k; leaves 1 and 3 lie on
    // sheet 1, one above the other, 2 and 4 on sheet 2.
    {"Sixteen_FourPerSide", 16, 4, 2, 2, {16, 1, 12, 5, 14, 3, 10, 7}, {4, 13, 8, 9, 2, 15, 6, 11}},
    // Leaf k's front spread is 34-2k | 2k-1, its back 2k | 33-2k; leaves 1, 3, 5, 7 lie on sheet
    // 1, two to a row, 2, 4, 6, 8 on sheet 2.
    {"ThirtyTwo_EightPerSide",
     32,
     8,
     4,
     2,
     {32, 1, 28, 5, 24, 9, 20, 13, 30, 3, 26, 7, 22, 11, 18, 15},
     {8, 25, 4, 29, 16, 17, 12, 21, 6, 27, 2, 31, 14, 19, 10, 23}},
};

class RunFileOrderByHand : public ::testing::TestWithParam<HandOrderCase> {};

// The run files, and the sheets cell by cell, hold the pages in that order.
TEST_P(RunFileOrderByHand, IsTheFoldedBookletsOrder) {
    const HandOrderCase& c = GetParam();
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(c.documentPages));
    const Document document = Document::Open(folder / "in.pdf");
    const auto texts = [&](const std::vector<int>& numbers) {
        return ExpectedTexts({numbers}, c.documentPages);
    };
    for (const auto& [run, order] :
         {std::pair{Run::Front, c.front}, std::pair{Run::Back, c.back}}) {
        SCOPED_TRACE(run == Run::Front ? "front" : "back");
        WriteFile(folder / "pages.pdf",
                  runfiles::RunBytes(document, {c.perSide, Output::Pages, {}}, run));
        EXPECT_EQ(PageTexts(folder / "pages.pdf"), texts(order));
        WriteFile(folder / "sheets.pdf",
                  runfiles::RunBytes(document, {c.perSide, Output::Sheets, {}}, run));
        std::vector<int> cells;
        for (const SheetSide& side : ReadSheets(folder / "sheets.pdf")) {
            for (const int n : ReadCells(side, c.columns, c.rows).numbers) cells.push_back(n);
        }
        std::vector<int> shown = order;
        for (int& n : shown) n = n > c.documentPages ? 0 : n;  // a blank leaves its cell empty
        EXPECT_EQ(cells, shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, RunFileOrderByHand, ::testing::ValuesIn(kHandOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// Every page keeps its own size and turn; blanks take the last page's.
TEST(RunFilePages, KeepSizesAndRotation) {
    TempFolder folder;
    const std::vector<PageShape> pages = {{200, 300, 0},   {420, 595, 0},   {300, 200, 90, true},
                                          {250, 250, 180}, {612, 792, 270}, {150, 400, 0}};
    WritePdf(folder / "in.pdf", pages);
    const Document document = Document::Open(folder / "in.pdf");
    const Options options{2, Output::Pages, {}};
    runfiles::WriteRuns(document, options, folder / "front.pdf", folder / "back.pdf",
                        runfiles::Overwrite::No);
    for (const auto& [path, side] : {std::pair{folder / "front.pdf", booklet::Side::Front},
                                     std::pair{folder / "back.pdf", booklet::Side::Back}}) {
        std::vector<PageSize> expected;
        for (const auto& sheet : booklet::RunSides(8, 0, side)) {
            for (const int n : sheet) {
                const PageShape& page = pages[static_cast<std::size_t>(std::min(n, 6) - 1)];
                expected.push_back({page.width, page.height, page.rotate});
            }
        }
        EXPECT_EQ(PageSizes(path), expected) << path;
    }
}

// One sheet's side of a run, to reprint it or to draw it.
TEST(RunBytesOfOneSheet, HoldsThatSideOnly) {
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(21));
    const Document document = Document::Open(folder / "in.pdf");
    for (const int perSide : {2, 4, 8}) {
        const Options options{perSide, Output::Pages, {}};
        const runfiles::Plan plan = runfiles::MakePlan(21, perSide);
        for (int sheet = 1; sheet <= plan.sheets; ++sheet) {
            for (const auto& [run, side] : {std::pair{Run::Front, booklet::Side::Front},
                                            std::pair{Run::Back, booklet::Side::Back}}) {
                SCOPED_TRACE(std::to_string(perSide) + " per side, sheet " + std::to_string(sheet));
                WriteFile(folder / "side.pdf", runfiles::RunBytes(document, options, run, sheet));
                EXPECT_EQ(
                    PageTexts(folder / "side.pdf"),
                    ExpectedTexts({booklet::SidePages(plan.paddedPages, perSide / 4, sheet, side)},
                                  21));
            }
        }
    }
}

}  // namespace

namespace {

// A PDF with only an owner's password prints like any other: its runs come out unlocked and
// readable, their streams decrypted on the way.
TEST(RunFilesOfOwnerLockedPdf, AreReadable) {
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(6), Lock::OwnerPasswordOnly);
    const Document document = Document::Open(folder / "in.pdf");
    for (const Output output : {Output::Pages, Output::Sheets}) {
        WriteFile(folder / "front.pdf", runfiles::RunBytes(document, {4, output, {}}, Run::Front));
        EXPECT_TRUE(std::regex_search(RunCommand("pdfinfo '" + folder / "front.pdf" + "'"),
                                      std::regex("Encrypted: +no")));
        std::string text;
        for (const std::string& page : PageTexts(folder / "front.pdf")) text += page + "|";
        // The front of the one sheet: 8, 1, 6, 3, with 8 blank.
        EXPECT_EQ(text, output == Output::Pages ? "|1|6|3|" : "163|");
    }
}

// The paper path changes the sheets only, never the run files.
TEST(RunFilesPaperPath, LeavesTheRunFilesAlone) {
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(9));
    const Document document = Document::Open(folder / "in.pdf");
    for (const runfiles::Run run : {Run::Front, Run::Back}) {
        EXPECT_EQ(runfiles::RunBytes(document, {2, Output::Pages, {true, true}}, run),
                  runfiles::RunBytes(document, {2, Output::Pages, {}}, run));
    }
}

}  // namespace
