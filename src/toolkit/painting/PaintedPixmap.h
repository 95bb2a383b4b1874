// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures drawn in code (glyphs, logos) at the density of the screen they are shown on.
#include <QPixmap>
#include <QSize>
#include <functional>

class QPainter;

// Device pixels to a logical pixel on the application's densest screen: 2 under
// QT_SCALE_FACTOR=2 or on a high-density screen, 1 before there is an application.
qreal ScreenPixelRatio();

// A transparent picture of `size` logical pixels made at `ratio`, with `paint` drawing on it in
// logical pixels, antialiased. Drawn at the screen's ratio, a 16-pixel glyph gets the detail of a
// 32-pixel one where Qt doubles the window, instead of being a small bitmap blown up.
QPixmap PaintedPixmap(QSize size, qreal ratio, const std::function<void(QPainter&)>& paint);
inline QPixmap PaintedPixmap(QSize size, const std::function<void(QPainter&)>& paint) {
    return PaintedPixmap(size, ScreenPixelRatio(), paint);
}
