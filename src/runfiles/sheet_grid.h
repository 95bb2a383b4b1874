// SPDX-License-Identifier: GPL-3.0-or-later
// How a sheet side is divided among the pages of a run.
#pragma once

namespace runfiles::detail {

// The sheet takes the first page's paper, turned so that the cells are as large as possible for
// a page of the first page's shape, among the grids on which the runs fold: a side's numbers
// come in spreads, in reading order, and the back of a sheet is its front turned over.
//
//   pages per side     portrait first page             landscape first page
//   2                  landscape, 2 columns            portrait, 1 column x 2 rows
//   4                  portrait, 2 x 2                 landscape, 2 x 2
//   8                  landscape, 4 columns x 2 rows   landscape, 4 columns x 2 rows
//
// With one column the spreads stand one above the other and the booklet is bound at the top;
// the back then turns over the top edge, so it is printed upside down compared with the others.
// Eight pages on a portrait sheet in 2 columns x 4 rows would take landscape pages larger, but
// its rows do not fold with the runs' order, so landscape pages keep the 4 x 2 grid.
struct Grid {
    double width;  // the sheet, in points
    double height;
    int columns;
    int rows;
    bool turnBacks;  // the grid itself wants its backs turned 180°
};

// paperWidth x paperHeight: the first page's paper; pageWidth x pageHeight: its page as shown.
Grid ChooseGrid(double paperWidth, double paperHeight, double pageWidth, double pageHeight,
                int perSide);

}  // namespace runfiles::detail
