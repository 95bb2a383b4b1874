#include "Artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A page with its top-right corner folded down, outlined in `ink`.
void DrawPage(QPainter& p, QRect page, QColor ink, int fold) {
    const QPoint corner = page.topRight();
    const QPoint outline[] = {page.topLeft(), corner - QPoint(fold, 0), corner + QPoint(0, fold),
                              page.bottomRight(), page.bottomLeft()};
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawPolygon(outline, 5);
    const QPoint flap[] = {corner - QPoint(fold, 0), corner - QPoint(fold, -fold),
                           corner + QPoint(0, fold)};
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(flap, 3);
}

// The logo at a square size.
QPixmap MakerLogo(int size) {
    QPixmap logo(size, size);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // A navy disc with an open booklet: two pages meeting at the fold.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(QRectF(0.5, 0.5, 31, 31));
    QPainterPath left, right;
    left.moveTo(16, 10);
    left.cubicTo(12, 7, 8, 7, 5, 8.5);
    left.lineTo(5, 24);
    left.cubicTo(8, 22.5, 12, 22.5, 16, 25);
    left.closeSubpath();
    right.moveTo(16, 10);
    right.cubicTo(20, 7, 24, 7, 27, 8.5);
    right.lineTo(27, 24);
    right.cubicTo(24, 22.5, 20, 22.5, 16, 25);
    right.closeSubpath();
    p.setBrush(QColor(255, 255, 0));
    p.drawPath(left);
    p.setBrush(Qt::white);
    p.drawPath(right);
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    p.drawLine(QPointF(16, 10), QPointF(16, 25));
    for (double y : {12.5, 15.5, 18.5}) {
        p.drawLine(QPointF(7.5, y), QPointF(13.5, y + 0.8));
        p.drawLine(QPointF(18.5, y + 0.8), QPointF(24.5, y));
    }
    return logo;
}

}  // namespace

QIcon MakerIcon() {
    // Drawn once: the program, its window and the window's picture all show it.
    static const QIcon icon = [] {
        QIcon logo;
        logo.addPixmap(MakerLogo(32));
        logo.addPixmap(MakerLogo(16));
        return logo;
    }();
    return icon;
}

QPixmap CopyGlyph() {
    QPixmap glyph(16, 16);
    glyph.fill(QColor(255, 0, 255));
    QPainter p(&glyph);
    DrawPage(p, QRect(1, 1, 8, 10), Qt::black, 3);
    DrawPage(p, QRect(6, 5, 8, 10), QColor(0, 0, 128), 3);
    p.setPen(QColor(0, 0, 128));
    for (int y : {9, 11, 13}) p.drawLine(8, y, 12, y);
    p.setPen(Qt::black);
    for (int y : {5, 7}) p.drawLine(3, y, 4, y);
    return glyph;
}
