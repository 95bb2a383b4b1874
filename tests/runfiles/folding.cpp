// SPDX-License-Identifier: GPL-3.0-or-later
#include "folding.h"

#include <algorithm>

namespace runfiles_test {

// Builds a face from ReadCells' numbers and turns exactly as they come; this is the only place a
// face is read from a printed side.
Face Printed(const SheetSide& side, int columns, int rows) {
    const Cells cells = ReadCells(side, columns, rows);
    return {cells.numbers, cells.turns};
}

// Seeing the face turned 180° reverses its reading order and flips every cell. With 2 columns and
// 1 row, numbers {8, 1} and turns {0, 0} become {1, 8} and {180, 180}.
Face Turned(Face face) {
    std::reverse(face.numbers.begin(), face.numbers.end());
    std::reverse(face.turns.begin(), face.turns.end());
    // Taken mod 360, so 0 becomes 180 and 180 becomes 0.
    for (int& t : face.turns) t = (t + 180) % 360;
    return face;
}

std::vector<PhysicalSheet> Print(const Printer& printer, const std::vector<SheetSide>& fronts,
                                 const std::vector<SheetSide>& backs, int columns, int rows) {
    // The number of sheets comes from the fronts alone, so the backs must be no more than the
    // fronts.
    std::vector<PhysicalSheet> sheets(fronts.size());
    for (std::size_t i = 0; i < fronts.size(); ++i)
        sheets[i].front = Printed(fronts[i], columns, rows);
    for (std::size_t i = 0; i < backs.size(); ++i) {
        const Face back = Printed(backs[i], columns, rows);
        // Without reversesBacks, back i lands on the sheet counted from the end. With 3 sheets,
        // back 0 goes on sheet 2 and back 2 on sheet 0.
        const std::size_t sheet = printer.reversesBacks ? i : sheets.size() - 1 - i;
        sheets[sheet].back = printer.turnsBacks ? Turned(back) : back;
    }
    return sheets;
}

std::vector<PhysicalSheet> PrintBothSides(Edge edge, const std::vector<SheetSide>& sides,
                                          int columns, int rows) {
    // Sides alternate front, back, front, back; the integer division drops an unpaired last side.
    std::vector<PhysicalSheet> sheets(sides.size() / 2);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const SheetSide& front = sides[2 * i];
        sheets[i].front = Printed(front, columns, rows);
        // The long edge of a landscape sheet is its top: turned over it, the back comes out
        // upside down against a turn over the vertical edge.
        const bool landscape = front.width > front.height;
        // Portrait with Long: (true != false) gives true, and the back is kept as printed.
        // Landscape with Long, or portrait with Short, gives false, and the back is turned.
        const bool overVerticalEdge = (edge == Edge::Long) != landscape;
        const Face back = Printed(sides[2 * i + 1], columns, rows);
        sheets[i].back = overVerticalEdge ? back : Turned(back);
    }
    return sheets;
}

std::vector<std::pair<Spread, Spread>> Leaves(const PhysicalSheet& sheet, int columns, int rows) {
    std::vector<std::pair<Spread, Spread>> leaves;
    const auto& f = sheet.front;
    const auto& b = sheet.back;
    // With one column the sheet holds one leaf of two rows, cells 0 (top) and 1 (bottom). The
    // reader turns that leaf over its top edge, so the back's cells swap and each turn gains 180:
    // a back printed {180, 180} reads {0, 0}.
    if (columns == 1) {
        leaves.push_back(
            {{f.numbers[0], f.turns[0], f.numbers[1], f.turns[1]},
             {b.numbers[1], (b.turns[1] + 180) % 360, b.numbers[0], (b.turns[0] + 180) % 360}});
        return leaves;
    }
    for (int row = 0; row < rows; ++row) {
        for (int left = 0; left < columns; left += 2) {
            const auto at = [&](int column) {
                return static_cast<std::size_t>(row * columns + column);
            };
            // Turned over, the columns run the other way.
            const std::size_t backLeft = at(columns - left - 2);
            const std::size_t backRight = at(columns - left - 1);
            leaves.push_back({{f.numbers[at(left)], f.turns[at(left)], f.numbers[at(left + 1)],
                               f.turns[at(left + 1)]},
                              {b.numbers[backLeft], b.turns[backLeft], b.numbers[backRight],
                               b.turns[backRight]}});
        }
    }
    return leaves;
}

}  // namespace runfiles_test
