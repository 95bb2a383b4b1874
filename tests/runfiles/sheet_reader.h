// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the sheets back from a PDF: which page stands in which cell of each side, which way up.
// From the placement matrices of the content streams, independent of how they were written.
#pragma once

#include <string>
#include <vector>

namespace runfiles_test {

struct Placed {
    int number;                 // the page's own text
    double llx, lly, urx, ury;  // where it lands on the sheet
    int turn;                   // 0 upright, 180 upside down, 90 or 270 a quarter turn
};

struct SheetSide {
    double width;
    double height;
    std::vector<Placed> pages;
};

std::vector<SheetSide> ReadSheets(const std::string& pdf);

// The page numbers by cell in reading order (0 for an empty cell) and their turns, for a grid.
struct Cells {
    std::vector<int> numbers;
    std::vector<int> turns;
};
Cells ReadCells(const SheetSide& side, int columns, int rows);

}  // namespace runfiles_test
