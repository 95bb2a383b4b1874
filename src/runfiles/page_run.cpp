// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_run.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include "page_links.h"
#include "sound_pages.h"

namespace runfiles::detail {
namespace {

// Blank, but the size, turn and unit of the last page, so that a driver's N-up scales it alike.
QPDFObjectHandle BlankPage(QPDF& out, QPDFPageObjectHelper& last) {
    // Values, not the objects: those belong to the input.
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newFromRectangle(last.getMediaBox().getArrayAsRectangle()));
    QPDFObjectHandle crop = last.getAttribute("/CropBox", false);
    if (crop.isRectangle())
        page.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(VisibleBox(last)));
    if (last.getObjectHandle().hasKey("/Rotate"))
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(Rotation(last)));
    if (last.getObjectHandle().hasKey("/UserUnit"))
        page.replaceKey("/UserUnit", QPDFObjectHandle::newReal(UserUnit(last), 6, true));
    page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return out.makeIndirectObject(page);
}

// The copied page shows its visible box to whatever places it: a /CropBox beyond the page is
// clipped, and boxes other than the visible one go, as a driver may place a page by its
// /TrimBox.
void ShowVisibleBox(QPDFObjectHandle copy, const QPDFObjectHandle::Rectangle& visible) {
    const auto same = [&](QPDFObjectHandle box) {
        const auto r = box.getArrayAsRectangle();
        return r.llx == visible.llx && r.lly == visible.lly && r.urx == visible.urx &&
               r.ury == visible.ury;
    };
    if (copy.hasKey("/CropBox") && !same(copy.getKey("/CropBox")))
        copy.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(visible));
    for (const char* box : {"/BleedBox", "/TrimBox", "/ArtBox"}) {
        if (copy.hasKey(box) && !same(copy.getKey(box))) copy.removeKey(box);
    }
}

}  // namespace

void AppendPages(QPDF& out, Document::Impl& document, const std::vector<SideToPrint>& sides) {
    QPDFPageDocumentHelper pages(out);
    const int count = static_cast<int>(document.pages.size());
    std::vector<CopiedPage> copied;
    for (const auto& side : sides) {
        for (const int number : side.pages) {
            if (number <= count) {
                // A page of another document is copied in, with all it refers to.
                QPDFPageObjectHelper& page =
                    document.PageToCopy(static_cast<std::size_t>(number - 1));
                pages.addPage(page, false);
                QPDFObjectHandle copy = out.getAllPages().back();
                ShowVisibleBox(copy, VisibleBox(page));
                copied.push_back({copy, static_cast<std::size_t>(number - 1)});
            } else {
                pages.addPage(QPDFPageObjectHelper(BlankPage(out, document.pages.back())), false);
            }
        }
    }
    RelinkPages(document, copied);
}

}  // namespace runfiles::detail
