// SPDX-License-Identifier: GPL-3.0-or-later
#include <booklet.h>

#include <limits>

#include "page_mode.h"
#include "runfiles.h"

namespace runfiles {

// Maps pages per side to the booklet library's page mode (2 → 0, 4 → 1, 8 → 2); any other count
// throws, naming the per-side option.
int detail::PageMode(int perSide) {
    switch (perSide) {
        case 2: return 0;
        case 4: return 1;
        case 8: return 2;
        default:
            throw Error(Option::PerSide, {},
                        "pages per side must be 2, 4 or 8, not " + std::to_string(perSide));
    }
}

Plan MakePlan(int documentPages, int perSide) {
    // Runs before the page-count checks, so a bad per-side count is reported even when the page
    // count is also wrong.
    const int pageMode = detail::PageMode(perSide);
    if (documentPages < 0) {
        throw Error(Option::PageCount, {}, "a page count cannot be negative");
    }
    const booklet::Padding padding = booklet::PadPageCount(documentPages, pageMode);
    // A padded count of 0 is taken as the document being too large to pad.
    if (padding.pageCount == 0) {
        throw Error(Option::PageCount, {}, "too many pages: " + std::to_string(documentPages));
    }
    return {documentPages, padding.pageCount, padding.blankPages, padding.sheetCount};
}

Stack MakeStack(int documentPages, const Options& options) {
    Stack stack;
    stack.plan = MakePlan(documentPages, options.perSide);
    const int sheets = stack.plan.sheets;
    // A signature of 0 means one signature holding every sheet.
    if (options.signature < 0 || options.signature > sheets) {
        throw Error(Option::Signature, {},
                    "a signature of " + std::to_string(options.signature) +
                        " sheets does not fit a booklet of " + std::to_string(sheets) +
                        (sheets == 1 ? " sheet" : " sheets"));
    }
    if (options.copies < 1) throw Error(Option::Copies, {}, "at least one copy is needed");
    // Keeps copies times padded pages within int; the divisor is nonzero because the padded count
    // of 0 was rejected above.
    if (options.copies > std::numeric_limits<int>::max() / stack.plan.paddedPages) {
        throw Error(Option::Copies, {}, "too many copies: " + std::to_string(options.copies));
    }
    // Written so that a NaN fails too.
    if (!(options.creep >= 0 && options.creep <= 1)) {
        throw Error(Option::Creep, {}, "the creep is the paper's thickness, 0 to 1 mm");
    }
    if (options.output == Output::Pages &&
        (options.creep != 0 || options.sheetPaper != Paper::FirstPage)) {
        throw Error(Option::SheetShape, {},
                    "the creep and the paper size shape the sheets, not the run files");
    }
    stack.sheetsPerSignature = options.signature == 0 ? sheets : options.signature;
    // Rounds up: 10 sheets in signatures of 4 give (10 + 3) / 4 = 3 signatures, the last holding
    // 10 - 2 * 4 = 2 sheets.
    stack.signatures = (sheets + stack.sheetsPerSignature - 1) / stack.sheetsPerSignature;
    stack.lastSignatureSheets = sheets - (stack.signatures - 1) * stack.sheetsPerSignature;
    stack.copies = options.copies;
    // Counts the sheets of every copy, since each copy repeats the whole plan.
    stack.sheets = sheets * options.copies;
    return stack;
}

}  // namespace runfiles
