// SPDX-License-Identifier: GPL-3.0-or-later
#include <booklet.h>
#include <gtest/gtest.h>

#include <regex>

#include "fixture.h"
#include "runfiles.h"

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
