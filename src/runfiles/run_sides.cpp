// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_sides.h"

#include <booklet.h>

#include <algorithm>

#include "page_mode.h"

namespace runfiles::detail {

std::vector<std::vector<int>> RunSides(const Document& document, const Options& options, Run run,
                                       int sheet) {
    int pageMode = 0;
    Plan plan;
    try {
        pageMode = PageMode(options.perSide);
        plan = MakePlan(document.PageCount(), options.perSide);
    } catch (const Error& e) {
        throw Error(e.failure(), document.Path(), e.what());
    }
    const booklet::Side side = run == Run::Front ? booklet::Side::Front : booklet::Side::Back;
    if (sheet != 0) {
        if (sheet < 1 || sheet > plan.sheets) {
            throw Error(Failure::BadOptions, document.Path(),
                        "there is no sheet " + std::to_string(sheet) + ", only 1 to " +
                            std::to_string(plan.sheets));
        }
        return {booklet::SidePages(plan.paddedPages, pageMode, sheet, side)};
    }
    auto sides = booklet::RunSides(plan.paddedPages, pageMode, side);
    // A printer that hands the stack back in reverse takes the backs in sheet order.
    if (run == Run::Back && options.output == Output::Sheets && options.paper.reverseBacks) {
        std::reverse(sides.begin(), sides.end());
    }
    return sides;
}

}  // namespace runfiles::detail
