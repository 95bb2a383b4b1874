// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintedPixmap.h"

#include <QGuiApplication>
#include <QPainter>
#include <cmath>

qreal ScreenPixelRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

QPixmap PaintedPixmap(QSize size, qreal ratio, const std::function<void(QPainter&)>& paint) {
    QPixmap picture(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // The painter takes the picture's ratio as its scale, so `paint` works in logical pixels.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return picture;
}
