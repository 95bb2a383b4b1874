// SPDX-License-Identifier: GPL-3.0-or-later

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <utility>

#include "runfiles.h"

namespace runfiles {

PageSize FirstPageSize(const std::string& pdf) {
    std::vector<QPDFPageObjectHelper> pages;
    QPDF document;
    try {
        document.setSuppressWarnings(true);
        // Warnings are suppressed, and any exception qpdf throws while reading becomes
        // Error(Damaged).
        document.processMemoryFile("sheets", pdf.data(), pdf.size());
        pages = QPDFPageDocumentHelper(document).getAllPages();
    } catch (const std::exception& e) {
        throw Error(Failure::Damaged, {},
                    std::string("a PDF in memory cannot be read (") + e.what() + ")");
    }
    if (pages.empty()) throw Error(Failure::NoPages, {}, "a PDF in memory has no pages");
    const auto box = pages.front().getMediaBox().getArrayAsRectangle();
    // The size comes from the media box, not the crop box.
    PageSize size{box.urx - box.llx, box.ury - box.lly};
    QPDFObjectHandle rotate = pages.front().getAttribute("/Rotate", false);
    // Odd multiples of 90 swap the sides: /Rotate 90 on a 595 x 842 page gives 842 x 595; 180
    // keeps it, and -90 swaps too, since -1 % 2 is nonzero.
    if (rotate.isInteger() && (rotate.getIntValue() / 90) % 2 != 0)
        std::swap(size.width, size.height);
    return size;
}

}  // namespace runfiles
