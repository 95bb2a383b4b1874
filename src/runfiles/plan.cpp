// SPDX-License-Identifier: GPL-3.0-or-later
#include <booklet.h>

#include "page_mode.h"
#include "runfiles.h"

namespace runfiles {

int detail::PageMode(int perSide) {
    switch (perSide) {
        case 2: return 0;
        case 4: return 1;
        case 8: return 2;
        default:
            throw Error(Failure::BadOptions, {},
                        "pages per side must be 2, 4 or 8, not " + std::to_string(perSide));
    }
}

Plan MakePlan(int documentPages, int perSide) {
    const int pageMode = detail::PageMode(perSide);
    if (documentPages < 0) {
        throw Error(Failure::BadOptions, {}, "a page count cannot be negative");
    }
    const booklet::Padding padding = booklet::PadPageCount(documentPages, pageMode);
    if (padding.pageCount == 0) {
        throw Error(Failure::BadOptions, {}, "too many pages: " + std::to_string(documentPages));
    }
    return {documentPages, padding.pageCount, padding.blankPages, padding.sheetCount};
}

}  // namespace runfiles
