// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the picture of a sheet side says beyond the printed pages: where the sheet is folded and
// cut, and at the foot of each cell the page it holds, or that it stays blank.
#include <QImage>
#include <QString>
#include <QStringList>

#include "runfiles.h"

// The fold between the two pages of each spread; at 4 and 8 pages per side, the cuts between
// the spreads.
struct SheetLines {
    QList<QLineF> folds;
    QList<QLineF> cuts;
};
// In a side of `size` drawn with `layout`'s grid.
SheetLines LinesOf(const runfiles::SideLayout& layout, QSizeF size);

// The label of each cell as the side is seen, row by row: its page number, or «пустая».
QStringList CellLabels(const runfiles::SideLayout& layout);

// Draws the lines and the labels on `side`, a picture of the whole side at `ratio` device
// pixels per pixel.
void DrawSheetMarks(QImage& side, const runfiles::SideLayout& layout, qreal ratio);

// The line under the pictures that says what the lines are and, where the backs are drawn
// turned, why: the paper path asks for it (`paperTurns`), or the booklet is bound at the top.
QString SheetMarksNote(const runfiles::SideLayout& front, const runfiles::SideLayout& back,
                       bool paperTurns);

// The colours of the lines, for the note and for tests that look for them.
QColor FoldColour();
QColor CutColour();
