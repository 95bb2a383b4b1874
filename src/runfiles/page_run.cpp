// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_run.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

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
    if (crop.isRectangle()) {
        page.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(crop.getArrayAsRectangle()));
    }
    if (last.getObjectHandle().hasKey("/Rotate"))
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(Rotation(last)));
    if (last.getObjectHandle().hasKey("/UserUnit"))
        page.replaceKey("/UserUnit", QPDFObjectHandle::newReal(UserUnit(last), 6, true));
    page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return out.makeIndirectObject(page);
}

}  // namespace

void AppendPages(QPDF& out, Document::Impl& document, const std::vector<std::vector<int>>& sides) {
    QPDFPageDocumentHelper pages(out);
    const int count = static_cast<int>(document.pages.size());
    for (const auto& side : sides) {
        for (const int number : side) {
            if (number <= count) {
                // A page of another document is copied in, with all it refers to.
                pages.addPage(document.PageToCopy(static_cast<std::size_t>(number - 1)), false);
            } else {
                pages.addPage(QPDFPageObjectHelper(BlankPage(out, document.pages.back())), false);
            }
        }
    }
}

}  // namespace runfiles::detail
