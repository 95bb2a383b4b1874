// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include <QBuffer>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QXmlStreamWriter>
#include <vector>

#include "PaintedPixmap.h"

namespace {

// One piece of the logo on its 32-pixel square: a path, filled or stroked with round ends. The
// pixmaps paint these pieces and the scalable icon writes them out, so both are one picture.
struct TLogoPiece {
    QPainterPath Path;
    QColor Fill;    // invalid: not filled
    QColor Stroke;  // invalid: not stroked
    qreal Width = 0;
};

constexpr qreal LogoSide = 32;

const std::vector<TLogoPiece>& LogoPieces() {
    static const std::vector<TLogoPiece> pieces = [] {
        // A navy disc with an open booklet: two pages meeting at the fold, lines of text on each.
        const QColor navy(0, 0, 128);
        QPainterPath disc;
        disc.addEllipse(QRectF(0.5, 0.5, 31, 31));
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
        QPainterPath lines;
        lines.moveTo(16, 10);
        lines.lineTo(16, 25);
        for (qreal y : {12.5, 15.5, 18.5}) {
            lines.moveTo(7.5, y);
            lines.lineTo(13.5, y + 0.8);
            lines.moveTo(18.5, y + 0.8);
            lines.lineTo(24.5, y);
        }
        return std::vector<TLogoPiece>{{disc, navy, {}, 0},
                                       {left, QColor(255, 255, 0), {}, 0},
                                       {right, Qt::white, {}, 0},
                                       {lines, {}, navy, 1.2}};
    }();
    return pieces;
}

void PaintLogo(QPainter& p, qreal size) {
    p.scale(size / LogoSide, size / LogoSide);
    for (const TLogoPiece& piece : LogoPieces()) {
        if (piece.Stroke.isValid())
            p.setPen(QPen(piece.Stroke, piece.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(piece.Fill.isValid() ? QBrush(piece.Fill) : QBrush(Qt::NoBrush));
        p.drawPath(piece.Path);
    }
}

// Plain decimals, which every SVG reader takes; three places are finer than any icon's pixel.
QString SvgNumber(qreal value) {
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

// SVG path data for a path made of lines and cubic curves; a subpath that ends where it began is
// closed, as Qt's stroker treats it.
QString SvgPathData(const QPainterPath& path) {
    QString data;
    auto point = [&](int i) {
        const QPainterPath::Element e = path.elementAt(i);
        return SvgNumber(e.x) + u',' + SvgNumber(e.y);
    };
    int start = -1;
    auto closeIfBack = [&](int last) {
        if (start >= 0 && last > start && QPointF(path.elementAt(last)) == path.elementAt(start))
            data += QStringLiteral(" Z");
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        switch (path.elementAt(i).type) {
            case QPainterPath::MoveToElement:
                closeIfBack(i - 1);
                start = i;
                data += QStringLiteral(" M") + point(i);
                break;
            case QPainterPath::LineToElement: data += QStringLiteral(" L") + point(i); break;
            case QPainterPath::CurveToElement:
                data += QStringLiteral(" C") + point(i) + u' ' + point(i + 1) + u' ' + point(i + 2);
                i += 2;
                break;
            case QPainterPath::CurveToDataElement: break;  // taken with its curve
        }
    }
    closeIfBack(path.elementCount() - 1);
    return data.trimmed();
}

// A page with its top-right corner folded down, outlined in `ink`.
void DrawPage(QPainter& p, QRect page, QColor ink, int fold) {
    const QPoint corner = page.topRight();
    const QPoint outline[] = {page.topLeft(), corner - QPoint(fold, 0), corner + QPoint(0, fold),
                              page.bottomRight(), page.bottomLeft()};
    p.setPen(QPen(ink, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    p.drawPolygon(outline, 5);
    const QPoint flap[] = {corner - QPoint(fold, 0), corner - QPoint(fold, -fold),
                           corner + QPoint(0, fold)};
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(flap, 3);
}

}  // namespace

QImage MakerLogo(int size) {
    QImage logo(size, size, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    PaintLogo(p, size);
    return logo;
}

QByteArray MakerLogoSvg() {
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&svg);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    const QString side = SvgNumber(LogoSide);
    xml.writeAttribute(QStringLiteral("width"), side);
    xml.writeAttribute(QStringLiteral("height"), side);
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 ") + side + u' ' + side);
    for (const TLogoPiece& piece : LogoPieces()) {
        xml.writeEmptyElement(QStringLiteral("path"));
        xml.writeAttribute(QStringLiteral("d"), SvgPathData(piece.Path));
        if (piece.Fill.isValid()) {
            xml.writeAttribute(QStringLiteral("fill"), piece.Fill.name());
            // QPainterPath fills odd-even unless told otherwise.
            xml.writeAttribute(QStringLiteral("fill-rule"), QStringLiteral("evenodd"));
        } else {
            xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
        }
        if (piece.Stroke.isValid()) {
            xml.writeAttribute(QStringLiteral("stroke"), piece.Stroke.name());
            xml.writeAttribute(QStringLiteral("stroke-width"), SvgNumber(piece.Width));
            xml.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
            xml.writeAttribute(QStringLiteral("stroke-linejoin"), QStringLiteral("round"));
        }
    }
    xml.writeEndDocument();
    return svg.data();
}

QIcon MakerIcon() {
    // Drawn once: the program, its window and the window's picture all show it.
    static const QIcon icon = [] {
        const qreal ratio = ScreenPixelRatio();
        QList<int> sizes{16, 32};
        for (qreal size : {16 * ratio, 32 * ratio})
            if (!sizes.contains(qRound(size))) sizes.append(qRound(size));
        QIcon logo;
        for (int size : sizes) logo.addPixmap(QPixmap::fromImage(MakerLogo(size)));
        return logo;
    }();
    return icon;
}

QPixmap CopyGlyph() {
    return PaintedPixmap(QSize(16, 16), [](QPainter& p) {
        // Whole coordinates are pixel centres, so that the 1-pixel outlines cover whole pixels.
        p.translate(0.5, 0.5);
        DrawPage(p, QRect(1, 1, 8, 10), Qt::black, 3);
        DrawPage(p, QRect(6, 5, 8, 10), QColor(0, 0, 128), 3);
        p.setPen(QColor(0, 0, 128));
        for (int y : {9, 11, 13}) p.drawLine(8, y, 12, y);
        p.setPen(Qt::black);
        for (int y : {5, 7}) p.drawLine(3, y, 4, y);
    });
}
