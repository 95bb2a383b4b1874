// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_sides.h"

#include <booklet.h>

#include <algorithm>

#include "page_mode.h"

namespace runfiles::detail {
namespace {

// The sheets of one copy, each with its signature: side numbers are asked of the signature's own
// booklet and moved to its pages.
class CopyLayout {
public:
    CopyLayout(const Stack& stack, int pageMode, int signature)
        : FPageMode(pageMode),
          FSheets(stack.plan.sheets),
          FSignatures(booklet::Signatures(stack.plan.paddedPages, pageMode, signature)),
          FPerSignature(stack.sheetsPerSignature) {}

    // Sheet 1..stack.sheets of the whole stack: every copy is the same.
    SideToPrint Side(int stackSheet, booklet::Side side) const {
        const int sheet = (stackSheet - 1) % FSheets;
        const booklet::Signature& signature =
            FSignatures[static_cast<std::size_t>(sheet / FPerSignature)];
        SideToPrint out;
        out.back = side == booklet::Side::Back;
        out.pages = booklet::SidePages(signature.pageCount, FPageMode,
                                       sheet + 1 - (signature.firstSheet - 1), side);
        out.leaves.reserve(out.pages.size());
        for (int& page : out.pages) {
            out.leaves.push_back(booklet::LeafOfPage(page, signature.pageCount));
            page += signature.firstPage - 1;
        }
        return out;
    }

private:
    int FPageMode;
    int FSheets;
    std::vector<booklet::Signature> FSignatures;
    int FPerSignature;
};

}  // namespace

Stack DocumentStack(const Document& document, const Options& options) {
    try {
        return MakeStack(document.PageCount(), options);
    } catch (const Error& e) {
        throw Error(e.failure(), document.Path(), e.what());
    }
}

std::vector<SideToPrint> RunSides(const Document& document, const Options& options, Run run,
                                  int sheet) {
    const Stack stack = DocumentStack(document, options);
    const CopyLayout layout(stack, PageMode(options.perSide), options.signature);
    using booklet::Side;
    std::vector<SideToPrint> sides;
    if (sheet != 0) {
        if (sheet < 1 || sheet > stack.sheets) {
            throw Error(Option::Sheet, document.Path(),
                        "there is no sheet " + std::to_string(sheet) + ", only 1 to " +
                            std::to_string(stack.sheets));
        }
        if (run != Run::Back) sides.push_back(layout.Side(sheet, Side::Front));
        if (run != Run::Front) sides.push_back(layout.Side(sheet, Side::Back));
        return sides;
    }
    sides.reserve(static_cast<std::size_t>(stack.sheets) * (run == Run::Duplex ? 2 : 1));
    for (int i = 1; i <= stack.sheets; ++i) {
        switch (run) {
            case Run::Front: sides.push_back(layout.Side(i, Side::Front)); break;
            // The stack goes back into the tray unturned: the last sheet printed comes first.
            case Run::Back: sides.push_back(layout.Side(stack.sheets + 1 - i, Side::Back)); break;
            case Run::Duplex:
                sides.push_back(layout.Side(i, Side::Front));
                sides.push_back(layout.Side(i, Side::Back));
                break;
        }
    }
    // A printer that hands the stack back in reverse takes the backs in sheet order.
    if (run == Run::Back && options.output == Output::Sheets && options.paper.reverseBacks) {
        std::reverse(sides.begin(), sides.end());
    }
    return sides;
}

}  // namespace runfiles::detail
