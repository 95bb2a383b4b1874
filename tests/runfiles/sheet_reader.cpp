// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_reader.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cmath>
#include <regex>
#include <sstream>

namespace runfiles_test {
namespace {

// Takes the first "(digits) Tj" text-showing operator in the form's content stream as the page's
// number, so a stream holding "(12) Tj" gives 12. With no match it records a non-fatal failure and
// returns -1, so the placement is still recorded.
int NumberOf(QPDFObjectHandle form) {
    const auto data = form.getStreamData();
    const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"(\((\d+)\) Tj)"))) {
        ADD_FAILURE() << "no page number in a placed page";
        return -1;
    }
    return std::stoi(m[1]);
}

}  // namespace

// Gives one SheetSide per PDF page, sized from its MediaBox extent. Every line of the page's
// content must be one placement "q a b c d e f cm /Name Do Q". Any other line is reported and
// skipped.
std::vector<SheetSide> ReadSheets(const std::string& pdf) {
    QPDF file;
    file.processFile(pdf.c_str());
    std::vector<SheetSide> sides;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(file).getAllPages()) {
        const auto box = page.getMediaBox().getArrayAsRectangle();
        SheetSide side{box.urx - box.llx, box.ury - box.lly, {}};
        // /Contents is read as one stream. The lines are split on newlines, so each placement must
        // stand on a line of its own.
        const auto data = page.getObjectHandle().getKey("/Contents").getStreamData();
        std::istringstream content(
            std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
        const std::regex placement(R"(q (\S+) (\S+) (\S+) (\S+) (\S+) (\S+) cm (/\w+) Do Q)");
        std::string line;
        std::smatch m;
        while (std::getline(content, line)) {
            if (!std::regex_match(line, m, placement)) {
                ADD_FAILURE() << "not a placement: " << line;
                continue;
            }
            // The six cm operands in PDF order a b c d e f: a and d scale, b and c turn, e and f
            // move.
            const QPDFMatrix cm(std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                                std::stod(m[5]), std::stod(m[6]));
            // The captured name keeps its leading slash, which is how the /XObject dictionary keys
            // are spelled.
            QPDFObjectHandle form =
                page.getObjectHandle().getKey("/Resources").getKey("/XObject").getKey(m[7]);
            // The form's own matrix turns the page by its /Rotate; the placement only scales,
            // moves and perhaps turns it upside down.
            QPDFObjectHandle formMatrix = form.getDict().getKey("/Matrix");
            // A default QPDFMatrix is the identity, used when the form carries no /Matrix.
            const QPDFMatrix own =
                formMatrix.isMatrix() ? QPDFMatrix(formMatrix.getArrayAsMatrix()) : QPDFMatrix();
            const auto shown =
                own.transformRectangle(form.getDict().getKey("/BBox").getArrayAsRectangle());
            // The form box in sheet space. For example, BBox 0 0 595 842 under cm 0.5 0 0 0.5 10
            // 20 lands at 10 20 307.5 441.
            const auto at = cm.transformRectangle(shown);
            // Upright or upside down, or a quarter turn either way.
            const bool quarter = cm.a == 0 && cm.d == 0;
            if (quarter) {
                EXPECT_DOUBLE_EQ(std::abs(cm.b), std::abs(cm.c)) << "not scaled uniformly: " << line;
            } else {
                EXPECT_DOUBLE_EQ(std::abs(cm.a), std::abs(cm.d)) << "not scaled uniformly: " << line;
                EXPECT_EQ(cm.b, 0) << line;
                EXPECT_EQ(cm.c, 0) << line;
            }
            // A quarter turn with positive b is counterclockwise (b = 1, c = -1 gives 90),
            // otherwise 270. Without a quarter turn, a negative a means the 180 turn, for example
            // cm -0.5 0 0 -0.5.
            const int turn = quarter ? (cm.b > 0 ? 90 : 270) : (cm.a > 0 ? 0 : 180);
            side.pages.push_back({NumberOf(form), at.llx, at.lly, at.urx, at.ury, turn});
        }
        sides.push_back(side);
    }
    return sides;
}

// Splits the side into equal cells and puts each placed page in the cell holding its centre. It
// checks that the page lies inside that cell, is centred in it and fills it. It returns numbers
// and turns in reading order, with row 0 at the top. Cells no page reaches keep 0 in both vectors.
Cells ReadCells(const SheetSide& side, int columns, int rows) {
    Cells cells{std::vector<int>(static_cast<std::size_t>(columns * rows), 0),
                std::vector<int>(static_cast<std::size_t>(columns * rows), 0)};
    const double cellWidth = side.width / columns;
    const double cellHeight = side.height / rows;
    for (const Placed& p : side.pages) {
        // Truncates the centre's x over the cell width. With width 842 and 2 columns, a centre at
        // x 631.5 gives 631.5 / 421 = 1.5, so column 1.
        const int column = static_cast<int>((p.llx + p.urx) / 2 / cellWidth);
        // PDF y grows upward, so the centre is measured down from the top edge. With height 595
        // and 2 rows, a centre at y 446.25 gives (595 - 446.25) / 297.5 = 0.5, so row 0.
        const int row = static_cast<int>((side.height - (p.lly + p.ury) / 2) / cellHeight);
        const double tolerance = 0.01;
        // Inside its cell, and centred in it.
        EXPECT_GE(p.llx, column * cellWidth - tolerance);
        EXPECT_LE(p.urx, (column + 1) * cellWidth + tolerance);
        EXPECT_GE(p.lly, side.height - (row + 1) * cellHeight - tolerance);
        EXPECT_LE(p.ury, side.height - row * cellHeight + tolerance);
        EXPECT_NEAR((p.llx + p.urx) / 2, (column + 0.5) * cellWidth, tolerance);
        EXPECT_NEAR((p.lly + p.ury) / 2, side.height - (row + 0.5) * cellHeight, tolerance);
        // As large as the cell allows: it touches two of its sides.
        EXPECT_TRUE(std::abs(p.urx - p.llx - cellWidth) < tolerance ||
                    std::abs(p.ury - p.lly - cellHeight) < tolerance)
            << "page " << p.number << " does not fill its cell";
        // The flattened index is row-major: in a 4 x 2 grid, row 1 column 2 is cell 6.
        const auto index = static_cast<std::size_t>(row * columns + column);
        EXPECT_EQ(cells.numbers[index], 0) << "two pages in one cell";
        // The number and the turn are stored at the same index, so turns[k] always belongs to
        // numbers[k].
        cells.numbers[index] = p.number;
        cells.turns[index] = p.turn;
    }
    return cells;
}

}  // namespace runfiles_test
