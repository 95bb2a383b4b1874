// SPDX-License-Identifier: GPL-3.0-or-later
// What a viewer shows of a PDF is what its runs print: each table holds one small fixture per way
// real PDFs once came out otherwise, checked by rendering the output or by reading it back.
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "runfiles.h"
#include "sheet_reader.h"

namespace {

using runfiles::Document;
using runfiles::Options;
using runfiles::Output;
using runfiles::Run;
using namespace runfiles_test;

// Both runs of every page, as run files and as sheets.
const std::vector<Options> kOutputs = {{2, Output::Pages, {}}, {4, Output::Pages, {}},
                                       {2, Output::Sheets, {}}, {4, Output::Sheets, {}},
                                       {8, Output::Sheets, {}}};

std::string OutputName(const Options& options) {
    return std::to_string(options.perSide) +
           (options.output == Output::Sheets ? " per side, sheets" : " per side, run files");
}

struct ShapeCase {
    const char* name;
    PageShape page;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

// Content streams stay compressed whatever shape /Contents has, so the two runs together, which
// hold each page once, stay within twice the input's size.
class CompactOutput : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CompactOutput, StaysWithinTwiceTheInput) {
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(8, GetParam().page));
    const Document document = Document::Open(folder / "in.pdf");
    const std::size_t input = ReadFile(folder / "in.pdf").size();
    for (const Options& options : kOutputs) {
        const std::size_t output = runfiles::RunBytes(document, options, Run::Front).size() +
                                   runfiles::RunBytes(document, options, Run::Back).size();
        EXPECT_LE(output, 2 * input) << OutputName(options) << ": " << output << " bytes of "
                                     << input;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ContentShapes, CompactOutput,
    ::testing::Values(
        ShapeCase{"OneStream", {595, 842, 0, false, 1, false, 2000}},
        ShapeCase{"OneElementArray", {595, 842, 0, false, 1, true, 2000}},
        ShapeCase{"TwoStreams", {595, 842, 0, true, 1, false, 2000}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each page is placed by the box a viewer shows, its CropBox or else its MediaBox, clipped to the
// MediaBox: whatever its other boxes say, sheets place that box and run files hand a driver no
// other.
struct BoxCase {
    const char* name;
    PageShape page;
    QPDFObjectHandle::Rectangle visible;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class VisibleBox : public ::testing::TestWithParam<BoxCase> {};

// The boxes of every page of a run file that a driver may place by.
TEST_P(VisibleBox, IsWhatRunFilesShow) {
    const BoxCase& c = GetParam();
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(4, c.page));
    const Document document = Document::Open(folder / "in.pdf");
    const std::string bytes = runfiles::RunBytes(document, {2, Output::Pages, {}}, Run::Front);
    QPDF run;
    run.processMemoryFile("run", bytes.data(), bytes.size());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(run).getAllPages()) {
        for (const auto& [name, box] : {std::pair{"CropBox", page.getCropBox()},
                                        std::pair{"TrimBox", page.getTrimBox()},
                                        std::pair{"ArtBox", page.getArtBox()},
                                        std::pair{"BleedBox", page.getBleedBox()}}) {
            const auto r = QPDFObjectHandle(box).getArrayAsRectangle();
            EXPECT_EQ(std::vector({r.llx, r.lly, r.urx, r.ury}),
                      std::vector({c.visible.llx, c.visible.lly, c.visible.urx, c.visible.ury}))
                << name;
        }
    }
}

// Every page's number on the sheets, each page drawn in the shape of its visible box.
TEST_P(VisibleBox, IsWhatSheetsPlace) {
    const BoxCase& c = GetParam();
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(4, c.page));
    const Document document = Document::Open(folder / "in.pdf");
    WriteFile(folder / "sheets.pdf",
              runfiles::RunBytes(document, {2, Output::Sheets, {}}, Run::Duplex));
    std::string text;
    for (const std::string& side : PageTexts(folder / "sheets.pdf")) text += side + "|";
    EXPECT_EQ(text, "41|23|");
    const double shape = (c.visible.urx - c.visible.llx) / (c.visible.ury - c.visible.lly);
    for (const SheetSide& side : ReadSheets(folder / "sheets.pdf")) {
        for (const Placed& p : side.pages)
            EXPECT_NEAR((p.urx - p.llx) / (p.ury - p.lly), shape, 1e-6) << "page " << p.number;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, VisibleBox,
    ::testing::Values(
        // The number stands left of the TrimBox, inside the MediaBox.
        BoxCase{"TrimBoxSmallerThanCropBox",
                {595, 842, 0, false, 1, false, 0, {}, {200, 500, 300, 600}},
                {0, 0, 595, 842}},
        BoxCase{"CropBoxBeyondMediaBox",
                {595, 842, 0, false, 1, false, 0, {-100, -100, 700, 950}},
                {0, 0, 595, 842}},
        BoxCase{"TrimBoxOfACropBox",
                {595, 842, 0, false, 1, false, 0, {100, 400, 400, 700}, {250, 500, 350, 600}},
                {100, 400, 400, 700}},
        BoxCase{"CropBoxAlone",
                {595, 842, 0, false, 1, false, 0, {100, 400, 400, 700}},
                {100, 400, 400, 700}}),
    [](const auto& info) { return std::string(info.param.name); });

// A PDF whose owner forbids printing is refused on opening, in one line that says so.
TEST(PrintForbidden, IsRefusedOnOpening) {
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(4), Lock::OwnerForbidsPrinting);
    try {
        Document::Open(folder / "in.pdf");
        FAIL() << "opened";
    } catch (const runfiles::Error& e) {
        EXPECT_EQ(e.failure(), runfiles::Failure::PrintForbidden);
        EXPECT_EQ(std::string(e.what()), folder / "in.pdf" + ": its owner does not allow printing it");
    }
}

// Each page of a PDF rendered small, in order.
std::vector<std::string> Renders(const std::string& pdf, const std::string& prefix) {
    RunCommand("pdftoppm -r 24 -gray '" + pdf + "' '" + prefix + "'");
    std::vector<std::string> pages;
    const std::filesystem::path folder = std::filesystem::path(prefix).parent_path();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().string();
        if (name.rfind(prefix + "-", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) pages.push_back(ReadFile(name));
    return pages;
}

// Optional content hidden for printing stays hidden: the runs of a PDF with a layer off by
// default and one shown on screen but not printed render as those of the same PDF without them.
TEST(HiddenLayers, StayHiddenInEveryOutput) {
    TempFolder folder;
    PageShape layered{};
    layered.layers = true;
    WritePdf(folder / "layers.pdf", SamePages(5, layered));
    WritePdf(folder / "plain.pdf", SamePages(5));
    // On screen, the one layer shows.
    ASSERT_TRUE(Renders(folder / "layers.pdf", folder / "in-layers") !=
                Renders(folder / "plain.pdf", folder / "in-plain"));
    const Document layers = Document::Open(folder / "layers.pdf");
    const Document plain = Document::Open(folder / "plain.pdf");
    int written = 0;
    for (const Options& options : kOutputs) {
        for (const runfiles::Run run : {Run::Front, Run::Back}) {
            const std::string stem = folder / std::to_string(++written);
            WriteFile(stem + "-layers.pdf", runfiles::RunBytes(layers, options, run));
            WriteFile(stem + "-plain.pdf", runfiles::RunBytes(plain, options, run));
            // Compared whole: the pictures' bytes say nothing when printed.
            EXPECT_TRUE(Renders(stem + "-layers.pdf", stem + "-out-layers") ==
                        Renders(stem + "-plain.pdf", stem + "-out-plain"))
                << OutputName(options) << (run == Run::Front ? ", fronts" : ", backs");
        }
    }
}

// The number of the page a run file's page shows.
int NumberShown(QPDFPageObjectHelper page) {
    std::string text;
    for (QPDFObjectHandle& stream : page.getPageContents()) {
        const auto data = stream.getStreamData();
        text.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    std::smatch m;
    return std::regex_search(text, m, std::regex(R"(\((\d+)\) Tj)")) ? std::stoi(m[1]) : 0;
}

// Links in run files lead to their page where it is in the same file, by page or by name, and
// are gone where it is not: none is left pointing nowhere.
TEST(Links, LeadWithinTheRunFileOrAreDropped) {
    TempFolder folder;
    std::vector<PageShape> pages = SamePages(8);
    for (int number = 1; number <= 8; ++number) {
        pages[static_cast<std::size_t>(number - 1)].linkTo = number % 8 + 1;
        pages[static_cast<std::size_t>(number - 1)].namedLinkTo = (number + 2) % 8 + 1;
    }
    WritePdf(folder / "in.pdf", pages);
    const Document document = Document::Open(folder / "in.pdf");
    for (const Options& options : {Options{2, Output::Pages, {}}, Options{4, Output::Pages, {}}}) {
        for (const runfiles::Run run : {Run::Front, Run::Back, Run::Duplex}) {
            SCOPED_TRACE(OutputName(options) + ", run " + std::to_string(static_cast<int>(run)));
            const std::string bytes = runfiles::RunBytes(document, options, run);
            QPDF out;
            out.processMemoryFile("run", bytes.data(), bytes.size());
            std::vector<QPDFPageObjectHelper> all = QPDFPageDocumentHelper(out).getAllPages();
            std::map<QPDFObjGen, int> shown;
            std::set<int> inRun;
            for (QPDFPageObjectHelper& page : all) {
                shown[page.getObjectHandle().getObjGen()] = NumberShown(page);
                inRun.insert(NumberShown(page));
            }
            QPDFObjectHandle names = out.getRoot().getKey("/Names").getKey("/Dests");
            for (QPDFPageObjectHelper& page : all) {
                const int number = NumberShown(page);
                if (number == 0) continue;
                std::map<std::string, int> leads;
                for (QPDFAnnotationObjectHelper& link : page.getAnnotations("/Link")) {
                    const bool named = link.getRect().lly > 10;
                    QPDFObjectHandle dest = link.getObjectHandle().getKey("/Dest");
                    if (dest.isNull()) dest = link.getObjectHandle().getKey("/A").getKey("/D");
                    if (dest.isString()) {
                        QPDFObjectHandle found;
                        if (names.isDictionary()) {
                            QPDFNameTreeObjectHelper(names, out).findObject(dest.getUTF8Value(),
                                                                            found);
                        }
                        dest = found;
                    }
                    if (dest.isDictionary()) dest = dest.getKey("/D");
                    ASSERT_TRUE(dest.isArray() && dest.getArrayNItems() > 0)
                        << "page " << number << ": a link to nowhere";
                    const auto target = shown.find(dest.getArrayItem(0).getObjGen());
                    ASSERT_NE(target, shown.end()) << "page " << number << ": a link out of the file";
                    leads[named ? "by name" : "by page"] = target->second;
                }
                std::map<std::string, int> expected;
                if (inRun.count(number % 8 + 1)) expected["by page"] = number % 8 + 1;
                if (inRun.count((number + 2) % 8 + 1)) expected["by name"] = (number + 2) % 8 + 1;
                EXPECT_EQ(leads, expected) << "page " << number;
            }
        }
    }
}

// A page whose shape differs from its cell's is turned a quarter where that makes it larger.
struct OrientationCase {
    const char* name;
    std::vector<PageShape> pages;
    int perSide;
    int columns;
    int rows;
};

void PrintTo(const OrientationCase& c, std::ostream* out) { *out << c.name; }

class BestOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(BestOrientation, FillsEachCellAsFullyAsItCan) {
    const OrientationCase& c = GetParam();
    TempFolder folder;
    WritePdf(folder / "in.pdf", c.pages);
    const Document document = Document::Open(folder / "in.pdf");
    WriteFile(folder / "sheets.pdf",
              runfiles::RunBytes(document, {c.perSide, Output::Sheets, {}}, Run::Duplex));
    std::string text;
    for (const std::string& side : PageTexts(folder / "sheets.pdf")) text += side;
    for (std::size_t i = 1; i <= c.pages.size(); ++i)
        EXPECT_NE(text.find(std::to_string(i)), std::string::npos) << "page " << i;
    for (const SheetSide& side : ReadSheets(folder / "sheets.pdf")) {
        ReadCells(side, c.columns, c.rows);  // centred in its cell, touching two of its sides
        const double cellWidth = side.width / c.columns;
        const double cellHeight = side.height / c.rows;
        for (const Placed& p : side.pages) {
            const PageShape& page = c.pages.at(static_cast<std::size_t>(p.number - 1));
            const double upright = std::min(cellWidth / page.width, cellHeight / page.height);
            const double turned = std::min(cellWidth / page.height, cellHeight / page.width);
            const double best = std::max(upright, turned);
            const double area = best * best * page.width * page.height;
            EXPECT_NEAR((p.urx - p.llx) * (p.ury - p.lly), area, area * 1e-4)
                << "page " << p.number;
        }
    }
}

constexpr PageShape kPortraitPage{595, 842};
constexpr PageShape kLandscapePage{842, 595};

INSTANTIATE_TEST_SUITE_P(
    MixedPages, BestOrientation,
    ::testing::Values(
        OrientationCase{"LandscapeAmongPortrait2",
                        {kPortraitPage, kLandscapePage, kPortraitPage, kPortraitPage}, 2, 2, 1},
        OrientationCase{"LandscapeAmongPortrait4",
                        {kPortraitPage, kLandscapePage, kPortraitPage, kPortraitPage}, 4, 2, 2},
        OrientationCase{"LandscapeAmongPortrait8",
                        {kPortraitPage, kLandscapePage, kPortraitPage, kPortraitPage}, 8, 4, 2},
        OrientationCase{"PortraitAmongLandscape2",
                        {kLandscapePage, kPortraitPage, kLandscapePage, kLandscapePage}, 2, 1, 2},
        OrientationCase{"PortraitAmongLandscape4",
                        {kLandscapePage, kPortraitPage, kLandscapePage, kLandscapePage}, 4, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Forms print as filled: a text field's value and a ticked box show in every output, as they show
// in the input.
TEST(FilledForms, PrintAsFilled) {
    TempFolder folder;
    std::vector<PageShape> pages = SamePages(4);
    pages[0].filledField = "FILLED";
    pages[1].tickedBox = true;
    WritePdf(folder / "in.pdf", pages);
    const auto all = [](const std::string& pdf) {
        std::string text;
        for (const std::string& page : PageTexts(pdf)) text += page + "|";
        return text;
    };
    // A reader drawing the box itself draws its own tick.
    const auto ticked = [](const std::string& text) {
        return text.find("TICKED") != std::string::npos ||
               text.find("\u2713") != std::string::npos;
    };
    const std::string input = all(folder / "in.pdf");
    ASSERT_NE(input.find("FILLED"), std::string::npos) << input;
    ASSERT_TRUE(ticked(input)) << input;
    const Document document = Document::Open(folder / "in.pdf");
    for (const Options& options : kOutputs) {
        WriteFile(folder / "duplex.pdf", runfiles::RunBytes(document, options, Run::Duplex));
        const std::string text = all(folder / "duplex.pdf");
        EXPECT_NE(text.find("FILLED"), std::string::npos) << OutputName(options) << ": " << text;
        EXPECT_TRUE(ticked(text)) << OutputName(options) << ": " << text;
    }
}

}  // namespace
