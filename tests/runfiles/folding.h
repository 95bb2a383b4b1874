// SPDX-License-Identifier: GPL-3.0-or-later
// Paper in the hand: printed sheets as a person sees them, and the leaves cut from them.
#pragma once

#include <utility>
#include <vector>

#include "sheet_reader.h"

namespace runfiles_test {

// One face of a physical sheet, cell by cell in reading order as seen when looking at it. A back
// face is seen with the sheet turned over its vertical axis, so its up is the front's up.
struct Face {
    std::vector<int> numbers;  // 0 for an empty cell
    std::vector<int> turns;    // 0 upright, 180 upside down
};

struct PhysicalSheet {
    Face front;
    Face back;
};

// A printed sheet side as it lands on the paper.
Face Printed(const SheetSide& side, int columns, int rows);

// The face seen turned 180°: how a side looks that was printed after turning the sheet over its
// top edge rather than its vertical one.
Face Turned(Face face);

// A printer that prints on one side: the fronts go onto sheets 1..S; the stack goes back into the
// tray as it comes out, and the printer puts the back run onto it its own way.
struct Printer {
    bool reversesBacks;  // the backs come onto the sheets in the reverse order
    bool turnsBacks;     // each back lands turned 180°
};
std::vector<PhysicalSheet> Print(const Printer& printer, const std::vector<SheetSide>& fronts,
                                 const std::vector<SheetSide>& backs, int columns, int rows);

// A printer that prints both sides: each sheet's front, then its back after turning the sheet
// over its long or its short edge.
enum class Edge { Long, Short };
std::vector<PhysicalSheet> PrintBothSides(Edge edge, const std::vector<SheetSide>& sides,
                                          int columns, int rows);

struct Spread {
    int first, firstTurn, second, secondTurn;  // left then right, or top then bottom
};

// Cuts a sheet into its leaves, in reading order of the front's spreads, and looks at both faces
// of each as a reader holds it: {front's spread, back's spread}. A spread of two columns folds on
// a vertical line, a spread of two rows (one column) on a horizontal one, and turning such a leaf
// over its top edge shows its back upside down.
std::vector<std::pair<Spread, Spread>> Leaves(const PhysicalSheet& sheet, int columns, int rows);

}  // namespace runfiles_test
