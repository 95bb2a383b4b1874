// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitBtn.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include "PaintedPixmap.h"

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::SetGlyph(const QPixmap& glyph) {
    // The glyph is stored with its key colour already transparent and then passed to the view.
    FGlyph = TransparentGlyph(glyph);
    SyncView();
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    FKind = kind;
    // Choosing a stock kind replaces any glyph set before, while bkCustom keeps the current glyph.
    if (kind != bkCustom) FGlyph = StockGlyph(kind);
    SyncView();
}

void TBitBtn::Click() {
    TButton::Click();
    // The base click runs first, so the button's modal result is set before the form closes.
    if (FKind == bkClose)
        if (TCustomForm* form = ParentForm()) form->Close();
}

void TBitBtn::SyncView() {
    TButton::SyncView();
    if (!Button()) return;
    Button()->setIcon(QIcon(FGlyph));
    // An empty glyph gets no icon size. Otherwise the size is in device-independent pixels, so a
    // high-density glyph is not shown enlarged.
    Button()->setIconSize(FGlyph.isNull() ? QSize() : FGlyph.deviceIndependentSize().toSize());
}

QPixmap TransparentGlyph(const QPixmap& glyph) {
    if (glyph.isNull()) return glyph;
    QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    // The lower-left pixel is the key: every pixel exactly equal to it, alpha included, becomes
    // fully transparent.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(image);
}

namespace {

QPixmap AbortGlyph() {
    return PaintedPixmap(QSize(16, 16), [](QPainter& p) {
        p.setPen(QPen(QColor(128, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
        // Each stroke is drawn wide and dark, then narrow and bright on top, which gives the cross
        // an outline.
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        p.setPen(QPen(QColor(230, 20, 20), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

QPixmap CloseGlyph() {
    return PaintedPixmap(QSize(16, 16), [](QPainter& p) {
        // The exit sign over the doorway.
        p.fillRect(QRect(3, 0, 10, 4), QColor(0, 140, 0));
        p.fillRect(QRect(5, 1, 6, 2), QColor(190, 255, 190));
        // The door frame, and the door standing open into the room. The outlines run through
        // pixel centres, so that they cover whole pixels.
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRectF(3.5, 5.5, 9, 10));
        p.fillRect(QRect(4, 6, 8, 9), QColor(40, 40, 40));
        const QPointF door[] = {{4.5, 6.5}, {9.5, 4.5}, {9.5, 15.5}, {4.5, 15.5}};
        p.setBrush(QColor(190, 120, 50));
        p.drawPolygon(door, 4);
        p.fillRect(QRect(7, 10, 1, 2), QColor(240, 220, 0));
    });
}

}  // namespace

QPixmap StockGlyph(TBitBtnKind kind) {
    switch (kind) {
        case bkAbort: return AbortGlyph();
        case bkClose: return CloseGlyph();
        case bkCustom: break;
    }
    // bkCustom has no stock glyph, so it gets an empty pixmap.
    return {};
}
