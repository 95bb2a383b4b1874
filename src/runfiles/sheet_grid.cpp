// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_grid.h"

#include <algorithm>
#include <vector>

namespace runfiles::detail {
namespace {

struct Candidate {
    bool landscape;
    int columns;
    int rows;
    bool turnBacks;
};

// In order of preference when cells come out the same size: what a driver does with portrait
// pages first.
std::vector<Candidate> Candidates(int perSide) {
    switch (perSide) {
        case 2:
            return {
                {true, 2, 1, false}, {false, 1, 2, true}, {false, 2, 1, false}, {true, 1, 2, true}};
        case 4: return {{false, 2, 2, false}, {true, 2, 2, false}};
        default: return {{true, 4, 2, false}, {false, 4, 2, false}};
    }
}

}  // namespace

Grid ChooseGrid(double paperWidth, double paperHeight, double pageWidth, double pageHeight,
                int perSide) {
    const double shortSide = std::min(paperWidth, paperHeight);
    const double longSide = std::max(paperWidth, paperHeight);
    Grid best{};
    double bestScale = 0;
    for (const Candidate& c : Candidates(perSide)) {
        const double width = c.landscape ? longSide : shortSide;
        const double height = c.landscape ? shortSide : longSide;
        const double scale = std::min(width / c.columns / pageWidth, height / c.rows / pageHeight);
        // A hair's difference in size is no reason to leave the preferred grid.
        if (scale > bestScale * 1.000001) {
            bestScale = scale;
            best = {width, height, c.columns, c.rows, c.turnBacks};
        }
    }
    return best;
}

}  // namespace runfiles::detail
