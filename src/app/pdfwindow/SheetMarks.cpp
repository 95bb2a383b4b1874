// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetMarks.h"

#include <QFont>
#include <QPainter>

// Each cell is an even share of the side, and every line spans the whole side; one with a single
// row and column gets no lines.
SheetLines LinesOf(const runfiles::SideLayout& layout, QSizeF size) {
    SheetLines lines;
    const qreal cellWidth = size.width() / layout.columns;
    const qreal cellHeight = size.height() / layout.rows;
    // Rows pair into spreads, so odd row boundaries are folds and even ones cuts: with 4 rows on a
    // side 400 high, folds lie at 100 and 300 and a cut at 200.
    if (layout.columns == 1) {
        // Spreads one above the other: the fold between the rows of a spread, cuts between spreads.
        for (int row = 1; row < layout.rows; ++row) {
            const QLineF line(0, row * cellHeight, size.width(), row * cellHeight);
            (row % 2 == 1 ? lines.folds : lines.cuts) << line;
        }
        return lines;
    }
    // Spreads side by side: the fold between the columns of a spread, cuts between spreads and
    // between the rows.
    for (int column = 1; column < layout.columns; ++column) {
        // Odd column boundaries are folds and even ones cuts: with 4 columns on a side 800 wide,
        // folds lie at 200 and 600 and a cut at 400.
        const QLineF line(column * cellWidth, 0, column * cellWidth, size.height());
        (column % 2 == 1 ? lines.folds : lines.cuts) << line;
    }
    // Here no spread spans two rows, so each row boundary is a cut.
    for (int row = 1; row < layout.rows; ++row)
        lines.cuts << QLineF(0, row * cellHeight, size.width(), row * cellHeight);
    return lines;
}

// A page number of 0 marks a cell left blank; the labels follow layout.pages in order.
QStringList CellLabels(const runfiles::SideLayout& layout) {
    QStringList labels;
    for (const int page : layout.pages)
        labels << (page == 0 ? QString::fromUtf8("пустая") : QString::number(page));
    return labels;
}

QColor FoldColour() { return QColor(0x20, 0x60, 0xd0); }
QColor CutColour() { return QColor(0xd0, 0x20, 0x20); }

// Pen widths, the font size and the tag's padding are scaled by ratio, so that the marks look the
// same on any screen density.
void DrawSheetMarks(QImage& side, const runfiles::SideLayout& layout, qreal ratio) {
    QPainter painter(&side);
    painter.setRenderHint(QPainter::Antialiasing);
    const SheetLines lines = LinesOf(layout, side.size());
    // Folds are dashed and cuts dash-dotted, each list drawn in one call.
    for (const auto& [list, colour, style] :
         {std::tuple{lines.folds, FoldColour(), Qt::DashLine},
          std::tuple{lines.cuts, CutColour(), Qt::DashDotLine}}) {
        QPen pen(colour, 1.5 * ratio, style);
        painter.setPen(pen);
        painter.drawLines(list);
    }

    // Each label on a small white tag at the foot of its cell, readable over any page.
    QFont font = painter.font();
    // At ratio 2 the 11-pixel font becomes 22 device pixels.
    font.setPixelSize(qRound(11 * ratio));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QStringList labels = CellLabels(layout);
    const qreal cellWidth = qreal(side.width()) / layout.columns;
    const qreal cellHeight = qreal(side.height()) / layout.rows;
    // Cell numbers run row by row: with 2 columns, cell 3 is column 1 of row 1, and its foot lies
    // at 2 × cellHeight.
    for (int cell = 0; cell < labels.size(); ++cell) {
        const qreal left = (cell % layout.columns) * cellWidth;
        const qreal bottom = (cell / layout.columns + 1) * cellHeight;
        const QSizeF text(metrics.horizontalAdvance(labels[cell]), metrics.height());
        // The tag is centred across the cell, padded by 3 × ratio on each side, and its lower edge
        // stands 2 × ratio above the cell's foot.
        const QRectF tag(left + (cellWidth - text.width()) / 2 - 3 * ratio,
                         bottom - text.height() - 4 * ratio, text.width() + 6 * ratio,
                         text.height() + 2 * ratio);
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), ratio));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(tag, 2 * ratio, 2 * ratio);
        // Labels of blank cells are grey, those of pages black.
        painter.setPen(layout.pages[cell] == 0 ? QColor(0x70, 0x70, 0x70) : QColor(Qt::black));
        painter.drawText(tag, Qt::AlignCenter, labels[cell]);
    }
}

QString SheetMarksNote(const runfiles::SideLayout& front, const runfiles::SideLayout& back,
                       bool paperTurns) {
    // Whether there are cuts depends only on the grid, so a unit size is enough.
    const bool cuts = !LinesOf(front, {1, 1}).cuts.isEmpty();
    QString note = QString::fromUtf8(cuts ? "Синий пунктир — сгиб, красный — разрез."
                                          : "Синий пунктир — сгиб.");
    // The upside-down back is only explained when the front stands upright; paperTurns decides
    // which reason is given.
    if (back.turned && !front.turned && paperTurns)
        note += QString::fromUtf8(
            " Оборот показан вверх ногами, как он печатается: принтер поворачивает обороты, "
            "отмечено «Обороты повёрнуты на 180°».");
    else if (back.turned && !front.turned)
        note += QString::fromUtf8(
            " Оборот показан вверх ногами, так и нужно: страницы стоят одна над другой, брошюра "
            "сшивается по верхнему краю, и лист переворачивают через верх.");
    return note;
}
