// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How one side of a sheet is laid out: its grid, whether it is turned, and the page in each cell,
// so that a picture of the side can name its pages and draw where it is folded and cut.
#include <vector>

#include "runfiles.h"

namespace runfiles {

struct SideLayout {
    int columns = 1;
    int rows = 1;
    // Drawn turned 180° on the sheet: the back of a one-column grid, which is bound at the top,
    // or of a paper path that turns the backs.
    bool turned = false;
    // The document page in each cell as the side is seen, row by row from the top left; 0 for a
    // blank cell.
    std::vector<int> pages;
};

// The front (Run::Front) or back (Run::Back) of the stack's sheet 1..Stack::sheets, as
// Output::Sheets places it. Throws Error.
SideLayout LayoutOfSide(const Document& document, const Options& options, Run run, int sheet);

}  // namespace runfiles
