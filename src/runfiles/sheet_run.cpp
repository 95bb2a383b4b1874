// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_run.h"

#include <qpdf/Pl_Concatenate.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "sheet_grid.h"
#include "sound_pages.h"

namespace runfiles::detail {
namespace {

// The page as a reader shows it: its box, turned by /Rotate, in points (its /UserUnit applied).
void ShownSize(QPDFPageObjectHelper& page, double& width, double& height) {
    const auto box = page.getTrimBox().getArrayAsRectangle();
    const double unit = UserUnit(page);
    width = std::fabs(box.urx - box.llx) * unit;
    height = std::fabs(box.ury - box.lly) * unit;
    if (Rotation(page) % 180 != 0) std::swap(width, height);
}

Grid GridOf(Document::Impl& document, int perSide) {
    QPDFPageObjectHelper& first = document.pages.front();
    const auto paper = first.getMediaBox().getArrayAsRectangle();
    const double unit = UserUnit(first);
    double width = 0;
    double height = 0;
    ShownSize(first, width, height);
    return ChooseGrid(std::fabs(paper.urx - paper.llx) * unit,
                      std::fabs(paper.ury - paper.lly) * unit, width, height, perSide);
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

// A page's content streams, concatenated as qpdf does for its own forms, read from the input
// when the output is written.
class PageContents : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit PageContents(QPDFObjectHandle page) : FPage(std::move(page)) {}
    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override {
        Pl_Concatenate concat("concatenate", pipeline);
        std::string all;
        FPage.getKey("/Contents")
            .pipeContentStreams(&concat, "contents of page " + FPage.getObjGen().unparse(' '), all);
        concat.manualFinish();
    }

private:
    QPDFObjectHandle FPage;
};

// The page as a form XObject in `out`, with the keys qpdf's own form (getFormXObjectForPage)
// would have. qpdf's is a new object in the input, and a new object makes qpdf read every object
// of the input once, and fails where the input's object numbers are used up; its content is also
// piped through a fresh compressor per page when written. A page of one content stream shares
// that stream's data as it stands; others get their streams concatenated.
QPDFObjectHandle FormOf(QPDF& out, Document::Impl& document, int number) {
    const auto index = static_cast<std::size_t>(number - 1);
    QPDFPageObjectHelper& page = document.PageToCopy(index);
    QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
    QPDFObjectHandle form;
    if (contents.isStream()) {
        // A copy of the copy: the content stream may be shared with other pages.
        form = out.copyForeignObject(contents).copyStream();
    } else {
        form = QPDFObjectHandle::newStream(&out);
        form.replaceStreamData(std::make_shared<PageContents>(page.getObjectHandle()),
                               QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
    QPDFObjectHandle dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox",
                    QPDFObjectHandle::newFromRectangle(page.getTrimBox().getArrayAsRectangle()));
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    // qpdf's own form takes a shallow copy of them: the same bytes as before it was built here.
    if (!contents.isStream() && resources.isDictionary()) resources = resources.shallowCopy();
    dict.replaceKey("/Resources", CopyIn(out, resources));
    QPDFObjectHandle group = page.getObjectHandle().getKey("/Group");
    if (!group.isNull()) dict.replaceKey("/Group", CopyIn(out, group));
    // The page's /Rotate and /UserUnit, so that it stands as a reader shows it.
    const QPDFMatrix turn(page.getMatrixForTransformations());
    if (turn.unparse() != QPDFMatrix().unparse())
        dict.replaceKey("/Matrix", QPDFObjectHandle::newArray(turn));
    return form;
}

QPDFObjectHandle SheetSide(QPDF& out, Document::Impl& document, const Grid& grid, bool turned,
                           const std::vector<int>& numbers) {
    QPDFObjectHandle forms = QPDFObjectHandle::newDictionary();
    std::ostringstream content;
    content.precision(6);
    content << std::fixed;
    const double cellWidth = grid.width / grid.columns;
    const double cellHeight = grid.height / grid.rows;
    const int count = static_cast<int>(document.pages.size());
    for (int cell = 0; cell < static_cast<int>(numbers.size()); ++cell) {
        const int number = numbers[static_cast<std::size_t>(cell)];
        if (number > count) continue;  // a blank page is an empty cell
        const double left = (cell % grid.columns) * cellWidth;
        const double top = grid.height - (cell / grid.columns) * cellHeight;
        const QPDFObjectHandle::Rectangle rect(left, top - cellHeight, left + cellWidth, top);
        QPDFObjectHandle form = FormOf(out, document, number);
        const std::string name = "/P" + std::to_string(number);
        QPDFMatrix m = QPDFPageObjectHelper(QPDFObjectHandle::newDictionary())
                           .getMatrixForFormXObjectPlacement(form, rect, false, true, true);
        if (turned) {
            // The whole side turned about its centre: (x, y) -> (W - x, H - y).
            m = QPDFMatrix(-m.a, -m.b, -m.c, -m.d, grid.width - m.e, grid.height - m.f);
        }
        forms.replaceKey(name, form);
        content << "q " << m.unparse() << " cm " << name << " Do Q\n";
    }
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", forms);
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newFromRectangle({0, 0, grid.width, grid.height}));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&out, content.str()));
    return out.makeIndirectObject(page);
}

}  // namespace

void AppendSheets(QPDF& out, Document::Impl& document, const Options& options, Run run,
                  const std::vector<std::vector<int>>& sides) {
    const Grid grid = GridOf(document, options.perSide);
    const bool turned = run == Run::Back && (grid.turnBacks != options.paper.turnBacks);
    QPDFPageDocumentHelper pages(out);
    for (const auto& numbers : sides) {
        pages.addPage(QPDFPageObjectHelper(SheetSide(out, document, grid, turned, numbers)), false);
    }
}

}  // namespace runfiles::detail
