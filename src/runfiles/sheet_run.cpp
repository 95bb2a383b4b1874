// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_run.h"

#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <sstream>
#include <string>

#include "sheet_grid.h"

namespace runfiles::detail {
namespace {

// The page as a reader shows it: its box, turned by /Rotate.
void ShownSize(QPDFPageObjectHelper& page, double& width, double& height) {
    const auto box = page.getTrimBox().getArrayAsRectangle();
    width = box.urx - box.llx;
    height = box.ury - box.lly;
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (rotate.isInteger() && (rotate.getIntValue() / 90) % 2 != 0) std::swap(width, height);
}

Grid GridOf(Document::Impl& document, int perSide) {
    QPDFPageObjectHelper& first = document.pages.front();
    const auto paper = first.getMediaBox().getArrayAsRectangle();
    double width = 0;
    double height = 0;
    ShownSize(first, width, height);
    return ChooseGrid(paper.urx - paper.llx, paper.ury - paper.lly, width, height, perSide);
}

// A value of the input for `out`: indirect objects copied in as qpdf copies them, with all they
// refer to; direct dictionaries and arrays rebuilt around them.
QPDFObjectHandle CopyIn(QPDF& out, QPDFObjectHandle value) {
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

// The page as a form XObject in `out`. qpdf's own (getFormXObjectForPage) is a new object in
// the input, and the first new object makes qpdf read every object of the input once; its
// content is also piped through a fresh compressor per page when written. A page of one content
// stream gets a form in `out` instead, sharing that stream's data as it stands, with the keys
// qpdf's form would have. Other pages take qpdf's, made once and kept.
QPDFObjectHandle FormOf(QPDF& out, Document::Impl& document, int number) {
    const auto index = static_cast<std::size_t>(number - 1);
    QPDFPageObjectHelper& page = document.pages[index];
    QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
    if (!contents.isStream()) {
        QPDFObjectHandle& made = document.forms[index];
        if (!made.isInitialized()) made = page.getFormXObjectForPage();
        return out.copyForeignObject(made);
    }
    // A copy of the copy: the content stream may be shared with other pages.
    QPDFObjectHandle form = out.copyForeignObject(contents).copyStream();
    QPDFObjectHandle dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox",
                    QPDFObjectHandle::newFromRectangle(page.getTrimBox().getArrayAsRectangle()));
    dict.replaceKey("/Resources", CopyIn(out, page.getAttribute("/Resources", false)));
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
