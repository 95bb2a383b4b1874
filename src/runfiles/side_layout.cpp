// SPDX-License-Identifier: GPL-3.0-or-later
#include "runfiles.h"

#include <algorithm>

#include "sheet_run.h"

namespace runfiles {

SideLayout LayoutOfSide(const Document& document, const Options& options, Run run, int sheet) {
    // A duplex run has no single side to show, and sheets count from 1, so either request is
    // refused before the run's sides are asked for.
    if (run == Run::Duplex || sheet < 1)
        throw Error(Failure::BadOptions, document.Path(), "one side of one sheet is laid out");
    const std::vector<detail::SideToPrint> sides = detail::RunSides(document, options, run, sheet);
    const detail::Grid grid = detail::GridOf(document.impl(), options);
    const detail::SideToPrint& side = sides.front();
    SideLayout layout;
    layout.columns = grid.columns;
    layout.rows = grid.rows;
    layout.turned = detail::SideTurned(grid, options, run, side.back);
    // A number past the document's page count becomes 0, the blank cell; in an 8-page document
    // page 9 shows as 0.
    for (const int page : side.pages) layout.pages.push_back(page > document.PageCount() ? 0 : page);
    // Turned about its centre, the last cell comes first.
    if (layout.turned) std::reverse(layout.pages.begin(), layout.pages.end());
    return layout;
}

}  // namespace runfiles
