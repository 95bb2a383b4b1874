// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_run.h"

#include <qpdf/Pl_Concatenate.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "sheet_grid.h"
#include "sound_pages.h"

namespace runfiles::detail {
namespace {

// The page as a reader shows it: its visible box, turned by /Rotate, in points (its /UserUnit applied).
void ShownSize(QPDFPageObjectHelper& page, double& width, double& height) {
    const auto box = VisibleBox(page);
    const double unit = UserUnit(page);
    width = std::fabs(box.urx - box.llx) * unit;
    height = std::fabs(box.ury - box.lly) * unit;
    if (Rotation(page) % 180 != 0) std::swap(width, height);
}

// Standard papers in points, portrait; the grid turns them as it needs.
struct PaperSize {
    double width;
    double height;
};
PaperSize StandardPaper(Paper paper) {
    switch (paper) {
        case Paper::A5: return {419.53, 595.28};
        case Paper::A4: return {595.28, 841.89};
        case Paper::A3: return {841.89, 1190.55};
        case Paper::Letter: return {612, 792};
        case Paper::Legal: return {612, 1008};
        case Paper::FirstPage: break;
    }
    return {0, 0};
}

constexpr double kPointsPerMm = 72 / 25.4;

// How far the pages of a leaf move toward the fold.
double CreepOf(const Options& options, int leaf) {
    return (leaf - 1) * options.creep * kPointsPerMm;
}

// A value of the input for `out`: indirect objects copied in as qpdf copies them, with all they
// refer to; direct dictionaries and arrays rebuilt around them. Page tree nodes stay behind, as
// qpdf leaves them behind inside what it copies: qpdf cannot write one copied on its own.
QPDFObjectHandle CopyIn(QPDF& out, QPDFObjectHandle value) {
    if (value.isPageObject() || value.isPagesObject()) return QPDFObjectHandle::newNull();
    if (value.isIndirect()) return out.copyForeignObject(value);
    if (value.isDictionary()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
        for (const std::string& key : value.getKeys())
            copy.replaceKey(key, CopyIn(out, value.getKey(key)));
        return copy;
    }
    if (value.isArray()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newArray();
        for (int i = 0; i < value.getArrayNItems(); ++i)
            copy.appendItem(CopyIn(out, value.getArrayItem(i)));
        return copy;
    }
    return value.shallowCopy();
}

// A page's content streams, concatenated as qpdf does for its own forms and compressed, read
// from the input when the output is written.
class PageContents : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit PageContents(QPDFObjectHandle page) : FPage(std::move(page)) {}
    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override {
        Pl_Flate compress("compress", pipeline, Pl_Flate::a_deflate);
        Pl_Concatenate concat("concatenate", &compress);
        std::string all;
        FPage.getKey("/Contents")
            .pipeContentStreams(&concat, "contents of page " + FPage.getObjGen().unparse(' '), all);
        concat.manualFinish();
        compress.finish();
    }

private:
    QPDFObjectHandle FPage;
};

// The page as a form XObject in `out`, with the keys qpdf's own form (getFormXObjectForPage)
// would have. qpdf's is a new object in the input, and a new object makes qpdf read every object
// of the input once, and fails where the input's object numbers are used up; its content is also
// piped through a fresh compressor per page when written. A page of one content stream, alone or
// in an array, shares that stream's data as it stands; others get their streams concatenated.
QPDFObjectHandle FormOf(QPDF& out, Document::Impl& document, int number) {
    const auto index = static_cast<std::size_t>(number - 1);
    QPDFPageObjectHelper& page = document.PageToCopy(index);
    QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
    const bool oneStream = contents.isStream() ||
                           (contents.isArray() && contents.getArrayNItems() == 1 &&
                            contents.getArrayItem(0).isStream());
    QPDFObjectHandle form;
    if (oneStream) {
        if (contents.isArray()) contents = contents.getArrayItem(0);
        // A copy of the copy: the content stream may be shared with other pages.
        form = out.copyForeignObject(contents).copyStream();
    } else {
        form = QPDFObjectHandle::newStream(&out);
        form.replaceStreamData(std::make_shared<PageContents>(page.getObjectHandle()),
                               QPDFObjectHandle::newName("/FlateDecode"),
                               QPDFObjectHandle::newNull());
    }
    QPDFObjectHandle dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", QPDFObjectHandle::newFromRectangle(VisibleBox(page)));
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    // qpdf's own form takes a shallow copy of them: the same bytes as before it was built here.
    if (!oneStream && resources.isDictionary()) resources = resources.shallowCopy();
    dict.replaceKey("/Resources", CopyIn(out, resources));
    QPDFObjectHandle group = page.getObjectHandle().getKey("/Group");
    if (!group.isNull()) dict.replaceKey("/Group", CopyIn(out, group));
    // The page's /Rotate and /UserUnit, so that it stands as a reader shows it.
    const QPDFMatrix turn(page.getMatrixForTransformations());
    if (turn.unparse() != QPDFMatrix().unparse())
        dict.replaceKey("/Matrix", QPDFObjectHandle::newArray(turn));
    return form;
}

// The cell a page is fitted into: the whole cell, or with creep a part of it whose centre lies
// `creep` toward the fold, the side away from the fold given up twice over. The fold runs between
// the two pages of a spread: between two columns, or between the rows of a one-column grid.
QPDFObjectHandle::Rectangle FittingBox(const Grid& grid, int cell, double creep) {
    const double cellWidth = grid.width / grid.columns;
    const double cellHeight = grid.height / grid.rows;
    const double left = (cell % grid.columns) * cellWidth;
    const double top = grid.height - (cell / grid.columns) * cellHeight;
    QPDFObjectHandle::Rectangle box(left, top - cellHeight, left + cellWidth, top);
    if (creep == 0) return box;
    const bool firstOfSpread = cell % 2 == 0;
    if (grid.columns == 1) {
        // The upper page moves down, the lower one up.
        if (firstOfSpread) {
            box.ury -= 2 * creep;
        } else {
            box.lly += 2 * creep;
        }
    } else if (firstOfSpread) {
        box.llx += 2 * creep;  // the left page moves right
    } else {
        box.urx -= 2 * creep;
    }
    return box;
}

// Where a page's form goes to stand centred in `cell`, as large as it fits: upright, or turned a
// quarter to the left where it is not of the shape the grid was chosen for (`landscape`, as the
// first page) and turning it makes it larger. Pages of the grid's own shape all stand upright.
QPDFMatrix Placement(QPDFObjectHandle form, const QPDFObjectHandle::Rectangle& cell,
                     bool landscape) {
    const QPDFMatrix upright = QPDFPageObjectHelper(QPDFObjectHandle::newDictionary())
                                   .getMatrixForFormXObjectPlacement(form, cell, false, true, true);
    QPDFObjectHandle own = form.getDict().getKey("/Matrix");
    const auto shown = (own.isMatrix() ? QPDFMatrix(own.getArrayAsMatrix()) : QPDFMatrix())
                           .transformRectangle(form.getDict().getKey("/BBox").getArrayAsRectangle());
    const double width = shown.urx - shown.llx;
    const double height = shown.ury - shown.lly;
    const double cellWidth = cell.urx - cell.llx;
    const double cellHeight = cell.ury - cell.lly;
    if (width <= 0 || height <= 0 || width == height || (width > height) == landscape)
        return upright;
    const double uprightScale = std::min(cellWidth / width, cellHeight / height);
    const double turnedScale = std::min(cellWidth / height, cellHeight / width);
    // A hair's difference is no reason to turn a page.
    if (turnedScale <= uprightScale * 1.000001) return upright;
    // (x, y) -> (-y, x), scaled, then the shown box's centre onto the cell's.
    const double s = turnedScale;
    const double centreX = -(shown.lly + shown.ury) / 2;
    const double centreY = (shown.llx + shown.urx) / 2;
    return QPDFMatrix(0, s, -s, 0, (cell.llx + cell.urx) / 2 - s * centreX,
                      (cell.lly + cell.ury) / 2 - s * centreY);
}

class SheetBuilder {
public:
    SheetBuilder(QPDF& out, Document::Impl& document, const Options& options)
        : FOut(out),
          FDocument(document),
          FOptions(options),
          FGrid(GridOf(document, options)),
          FForms(document.pages.size()) {
        double width = 0;
        double height = 0;
        ShownSize(document.pages.front(), width, height);
        FLandscape = width > height;
    }

    const Grid& grid() const { return FGrid; }

    QPDFObjectHandle Side(const SideToPrint& side, bool turned) {
        QPDFObjectHandle forms = QPDFObjectHandle::newDictionary();
        std::ostringstream content;
        content.precision(6);
        content << std::fixed;
        const int count = static_cast<int>(FDocument.pages.size());
        for (int cell = 0; cell < static_cast<int>(side.pages.size()); ++cell) {
            const auto at = static_cast<std::size_t>(cell);
            const int number = side.pages[at];
            if (number > count) continue;  // a blank page is an empty cell
            const QPDFObjectHandle::Rectangle rect =
                FittingBox(FGrid, cell, CreepOf(FOptions, side.leaves[at]));
            QPDFObjectHandle form = Form(number);
            const std::string name = "/P" + std::to_string(number);
            QPDFMatrix m = Placement(form, rect, FLandscape);
            if (turned) {
                // The whole side turned about its centre: (x, y) -> (W - x, H - y).
                m = QPDFMatrix(-m.a, -m.b, -m.c, -m.d, FGrid.width - m.e, FGrid.height - m.f);
            }
            forms.replaceKey(name, form);
            content << "q " << m.unparse() << " cm " << name << " Do Q\n";
        }
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", forms);
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox",
                        QPDFObjectHandle::newFromRectangle({0, 0, FGrid.width, FGrid.height}));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&FOut, content.str()));
        return FOut.makeIndirectObject(page);
    }

private:
    // Once per output: the copies of a stack place the same form again, written once.
    QPDFObjectHandle Form(int number) {
        QPDFObjectHandle& form = FForms[static_cast<std::size_t>(number - 1)];
        if (!form.isInitialized()) form = FormOf(FOut, FDocument, number);
        return form;
    }

    QPDF& FOut;
    Document::Impl& FDocument;
    const Options& FOptions;
    Grid FGrid;
    bool FLandscape = false;  // the first page, which the grid was chosen for
    std::vector<QPDFObjectHandle> FForms;
};

}  // namespace

Grid GridOf(Document::Impl& document, const Options& options) {
    QPDFPageObjectHelper& first = document.pages.front();
    const auto box = first.getMediaBox().getArrayAsRectangle();
    const double unit = UserUnit(first);
    PaperSize paper{std::fabs(box.urx - box.llx) * unit, std::fabs(box.ury - box.lly) * unit};
    if (options.sheetPaper != Paper::FirstPage) paper = StandardPaper(options.sheetPaper);
    double width = 0;
    double height = 0;
    ShownSize(first, width, height);
    return ChooseGrid(paper.width, paper.height, width, height, options.perSide);
}

void CheckCreep(Document::Impl& document, const Options& options, const Stack& stack) {
    if (options.creep == 0) return;
    const Grid grid = GridOf(document, options);
    const int leaves = stack.sheetsPerSignature * (options.perSide / 2);
    const double room = grid.columns == 1 ? grid.height / grid.rows : grid.width / grid.columns;
    const double most = CreepOf(options, leaves);
    if (2 * most >= room) {
        std::ostringstream text;
        text.precision(1);
        text << std::fixed << "a creep of " << options.creep << " mm moves the innermost of "
             << leaves << " leaves by " << most / kPointsPerMm
             << " mm, more than its pages have room for; choose smaller signatures";
        throw Error(Option::Creep, document.path, text.str());
    }
}

bool SideTurned(const Grid& grid, const Options& options, Run run, bool back) {
    // A printer printing both sides turns the sheet over the edge that puts the back right.
    return back && run != Run::Duplex && grid.turnBacks != options.paper.turnBacks;
}

void AppendSheets(QPDF& out, Document::Impl& document, const Options& options, Run run,
                  const std::vector<SideToPrint>& sides) {
    SheetBuilder builder(out, document, options);
    QPDFPageDocumentHelper pages(out);
    for (const SideToPrint& side : sides) {
        pages.addPage(QPDFPageObjectHelper(builder.Side(
                          side, SideTurned(builder.grid(), options, run, side.back))),
                      false);
    }
}

DuplexEdge DuplexEdgeFor(Document::Impl& document, const Options& options) {
    const Grid grid = GridOf(document, options);
    // The backs stand as for a sheet turned over its vertical edge, or over its top edge where
    // the grid turns them.
    const bool landscape = grid.width > grid.height;
    const bool overVerticalEdge = !grid.turnBacks;
    return overVerticalEdge == landscape ? DuplexEdge::Short : DuplexEdge::Long;
}

}  // namespace runfiles::detail
