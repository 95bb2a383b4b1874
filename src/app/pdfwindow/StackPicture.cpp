// SPDX-License-Identifier: GPL-3.0-or-later
#include "StackPicture.h"

#include <QPainter>
#include <QPainterPath>

StackPicture::StackPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stackPicture"));
    setAccessibleName(
        QString::fromUtf8("Стопка отпечатанных листов — обратно в лоток, не переворачивая"));
    setFixedSize(sizeHint());
}

void StackPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);

    // The tray, on the left: an open box seen from the side.
    painter.setPen(QPen(ink, 2));
    painter.drawPolyline(QPolygonF({{10, 50}, {10, 80}, {80, 80}, {80, 50}}));
    painter.drawText(QRectF(10, 82, 70, 18), Qt::AlignHCenter, QString::fromUtf8("лоток"));

    // The printed stack, on the right: a few sheets, the top one with lines of print.
    painter.setPen(QPen(ink, 1));
    for (int i = 4; i >= 0; --i) {
        const QRectF sheet(160 + i * 3, 50 - i * 3, 60, 30);
        painter.setBrush(Qt::white);
        painter.drawRect(sheet);
    }
    painter.setPen(QPen(Qt::gray, 1));
    for (int line = 0; line < 3; ++line)
        painter.drawLine(QPointF(166, 42 + line * 7), QPointF(212, 42 + line * 7));

    // The arrow from the stack back into the tray.
    painter.setPen(QPen(ink, 2));
    painter.setBrush(Qt::NoBrush);
    QPainterPath arc({175, 32});
    arc.cubicTo({165, 2}, {60, 2}, {45, 44});
    painter.drawPath(arc);
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF({{45, 52}, {38, 38}, {53, 41}}));

    painter.drawText(QRectF(90, 84, 150, 20), Qt::AlignHCenter,
                     QString::fromUtf8("не переворачивая"));
}
