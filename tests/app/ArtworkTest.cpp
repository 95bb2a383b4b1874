// SPDX-License-Identifier: GPL-3.0-or-later
// The scalable icon, drawn back with QPainter, must be the logo that the window and the
// installed pixmaps show.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>

#include "Artwork.h"

namespace {

// The path data the icon's writer uses: absolute M, L, C and Z.
QPainterPath ParsePathData(const QString& data, QString& error) {
    QPainterPath path;
    // The capture group keeps each command letter, and replacing it with " \1 " sets it apart, so
    // "M10,20L30,40" becomes the tokens M, 10, 20, L, 30, 40 once commas are also turned into
    // spaces.
    static const QRegularExpression command(QStringLiteral("([MLCZ])"));
    const QStringList tokens = QString(data)
                                   .replace(command, QStringLiteral(" \\1 "))
                                   .replace(u',', u' ')
                                   .split(u' ', Qt::SkipEmptyParts);
    int i = 0;
    // i is the cursor shared by the loop and this lambda, and each call takes the next token. Past
    // the end it gives NaN rather than reading out of range, so a command short of numbers draws a
    // NaN point instead of failing here.
    auto number = [&] { return i < tokens.size() ? tokens[i++].toDouble() : qQNaN(); };
    QChar letter;
    while (i < tokens.size()) {
        // A number where a letter could stand repeats the last command: "L 1 2 3 4" draws two
        // lines. letter starts as a null QChar, so data that opens with a number falls through to
        // the error branch.
        if (tokens[i].front().isLetter()) letter = tokens[i++].front();
        if (letter == u'Z') {
            path.closeSubpath();
        } else if (letter == u'M' || letter == u'L') {
            const qreal x = number(), y = number();
            letter == u'M' ? path.moveTo(x, y) : path.lineTo(x, y);
        } else if (letter == u'C') {
            // A cubic takes six numbers: the two control points, then the end point.
            qreal c[6];
            for (qreal& value : c) value = number();
            path.cubicTo(c[0], c[1], c[2], c[3], c[4], c[5]);
        } else {
            // The partly built path is still returned and drawn, but the caller sees the error and
            // the test stops.
            error = QStringLiteral("unexpected path command ") + letter;
            return path;
        }
    }
    return path;
}

// Paints the icon's paths at `size` pixels, as a desktop's SVG renderer would.
QImage RenderSvg(const QByteArray& svg, int size, QString& error) {
    // Filling with transparent first makes every pixel that no path covers compare as zero against
    // the logo.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Gives an attribute's value as text, or an empty string when the element lacks it.
        auto a = [&](const char* name) { return attributes.value(QLatin1String(name)).toString(); };
        if (xml.name() == u"svg") {
            // The scale maps the viewBox onto the image. For example, "0 0 64 64" drawn at size 32
            // scales by 0.5. The scale stays on the painter for every path after it, so the svg
            // element must come first.
            const QStringList box = a("viewBox").split(u' ');
            if (box.size() != 4 || box[0] != u"0" || box[1] != u"0")
                error = QStringLiteral("odd viewBox");
            if (box.size() == 4) p.scale(size / box[2].toDouble(), size / box[3].toDouble());
        } else if (xml.name() == u"path") {
            QPainterPath path = ParsePathData(a("d"), error);
            // Anything other than "evenodd" uses the nonzero winding rule.
            path.setFillRule(a("fill-rule") == u"evenodd" ? Qt::OddEvenFill : Qt::WindingFill);
            const QString fill = a("fill");
            // A missing fill, as well as "none", paints no interior here.
            p.setBrush(fill.isEmpty() || fill == u"none" ? QBrush(Qt::NoBrush)
                                                         : QBrush(QColor(fill)));
            const QString stroke = a("stroke");
            if (stroke.isEmpty() || stroke == u"none") {
                p.setPen(Qt::NoPen);
            } else {
                // Only "round" is recognised for caps and joins; any other value gives flat caps
                // and miter joins.
                const Qt::PenCapStyle cap =
                    a("stroke-linecap") == u"round" ? Qt::RoundCap : Qt::FlatCap;
                const Qt::PenJoinStyle join =
                    a("stroke-linejoin") == u"round" ? Qt::RoundJoin : Qt::MiterJoin;
                p.setPen(
                    QPen(QColor(stroke), a("stroke-width").toDouble(), Qt::SolidLine, cap, join));
            }
            p.drawPath(path);
        } else {
            // Any element other than svg and path, such as a group or a title, fails the
            // comparison, so the icon may hold only these two.
            error = QStringLiteral("unexpected element ") + xml.name().toString();
        }
    }
    // An XML parse error replaces any error set earlier, because it is checked last.
    if (xml.hasError()) error = xml.errorString();
    return image;
}

// Walks a's pixels, so b must be at least as large; the test checks the logo's size first. For
// example, one pixel with red 200 against 195 and alpha 255 against 250 gives 5.
int LargestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

TEST(Artwork, TheScalableIconIsTheLogoThePixmapsShow) {
    // A small and a large size, so that both coarse and fine rounding of the written coordinates
    // are compared.
    for (int size : {32, 256}) {
        SCOPED_TRACE(size);
        QString error;
        const QImage fromSvg = RenderSvg(MakerLogoSvg(), size, error);
        // ASSERT returns from the whole test, so a parse error at 32 skips the 256 check.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QImage logo = MakerLogo(size);
        ASSERT_EQ(logo.size(), QSize(size, size));
        // Only the rounding of the written numbers may show, at the edges.
        EXPECT_LE(LargestChannelDifference(fromSvg, logo), 8);
        // A point on the centre column, an eighth of the way down, must be painted. Without this,
        // two blank images would differ by zero and pass.
        EXPECT_NE(logo.pixel(size / 2, size / 8), 0u) << "the logo is not empty";
    }
}

}  // namespace
