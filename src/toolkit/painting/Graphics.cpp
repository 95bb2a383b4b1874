// SPDX-License-Identifier: GPL-3.0-or-later
#include "Graphics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <array>
#include <cassert>
#include <cstdlib>

namespace {

struct TPaletteEntry {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Where each system colour, by index, is found in the palette.
constexpr std::array<TPaletteEntry, 25> SystemColors = {{
    {QPalette::Active, QPalette::Button},           // clScrollBar
    {QPalette::Active, QPalette::Window},           // clBackground
    {QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {QPalette::Active, QPalette::Mid},              // clInactiveCaption
    {QPalette::Active, QPalette::Window},           // clMenu
    {QPalette::Active, QPalette::Base},             // clWindow
    {QPalette::Active, QPalette::Shadow},           // clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // clMenuText
    {QPalette::Active, QPalette::WindowText},       // clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // clCaptionText
    {QPalette::Active, QPalette::Button},           // clActiveBorder
    {QPalette::Active, QPalette::Button},           // clInactiveBorder
    {QPalette::Active, QPalette::Mid},              // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},        // clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {QPalette::Active, QPalette::Button},           // clBtnFace
    {QPalette::Active, QPalette::Dark},             // clBtnShadow
    {QPalette::Disabled, QPalette::Text},           // clGrayText
    {QPalette::Active, QPalette::ButtonText},       // clBtnText
    {QPalette::Active, QPalette::WindowText},       // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
}};

// Win32's MulDiv for a positive divisor: the product in 64 bits, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator) {
    assert(denominator > 0);
    const auto product = std::int64_t{number} * numerator;
    const auto half = denominator / 2;
    return static_cast<int>((product < 0 ? product - half : product + half) / denominator);
}

constexpr int DesignDpi = 96;

}  // namespace

QColor ColorToQColor(TColor color) {
    if (color == clNone) return QColor(Qt::transparent);
    const auto bits = static_cast<std::uint32_t>(color);
    if (bits & 0x80000000u) {
        const auto index = bits & 0xFFu;
        // An index past the table reads as black, as Windows answers 0 for it.
        if (index >= SystemColors.size()) return QColor(Qt::black);
        const auto& entry = SystemColors[index];
        return QGuiApplication::palette().color(entry.Group, entry.Role);
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

int TFont::Size() const { return MulDiv(std::abs(FHeight), 72, DesignDpi); }

void TFont::SetSize(int size) { SetHeight(-MulDiv(size, DesignDpi, 72)); }

void TFont::Assign(const TFont& source) {
    if (&source == this) return;
    if (source.FName == FName && source.FHeight == FHeight && source.FStyle == FStyle &&
        source.FColor == FColor)
        return;
    FName = source.FName;
    FHeight = source.FHeight;
    FStyle = source.FStyle;
    FColor = source.FColor;
    Changed();
}

QFont TFont::ToQFont() const {
    QFont font(FName);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(FHeight != 0 ? std::abs(FHeight) : std::abs(DefaultFontHeight));
    font.setBold(FStyle.Contains(fsBold));
    font.setItalic(FStyle.Contains(fsItalic));
    font.setUnderline(FStyle.Contains(fsUnderline));
    font.setStrikeOut(FStyle.Contains(fsStrikeOut));
    // Whole-pixel glyph advances and stems keep an 11 px UI font crisp and make a text measure
    // the same piece by piece as in one go; classic UI text is not kerned either.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

void TFont::Changed() {
    if (FOnChange) FOnChange(*this);
}

bool OffsetRect(TRect& rect, int dx, int dy) {
    rect.Left += dx;
    rect.Right += dx;
    rect.Top += dy;
    rect.Bottom += dy;
    return true;
}

void TCanvas::FillRect(const TRect& rect) {
    if (!FPainter || FBrush.Style() == bsClear) return;
    FPainter->fillRect(rect.ToQRect(), ColorToQColor(FBrush.Color()));
}

void TCanvas::Draw(int x, int y, const QPixmap& picture) {
    if (FPainter && !picture.isNull()) FPainter->drawPixmap(x, y, picture);
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    if (!FPainter || rect.Width() <= 0 || rect.Height() <= 0) return;
    // A checkerboard seen through the edge: the dots alternate on round the corners.
    const QBrush dots(ColorToQColor(FFont.Color()), Qt::Dense4Pattern);
    const QRect r = rect.ToQRect();
    FPainter->fillRect(QRect(r.left(), r.top(), r.width(), 1), dots);
    FPainter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dots);
    FPainter->fillRect(QRect(r.left(), r.top(), 1, r.height()), dots);
    FPainter->fillRect(QRect(r.right(), r.top(), 1, r.height()), dots);
}

void TCanvas::Etch(int x1, int y1, int x2, int y2) {
    if (!FPainter) return;
    const int dx = x1 == x2, dy = y1 == y2;
    FPainter->fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), ColorToQColor(clBtnShadow));
    FPainter->fillRect(QRect(QPoint(x1 + dx, y1 + dy), QPoint(x2 + dx, y2 + dy)),
                       ColorToQColor(clBtnHighlight));
}

void TCanvas::EtchFrame(const TRect& rect) {
    const int right = rect.Right - 2, bottom = rect.Bottom - 2;
    Etch(rect.Left, rect.Top, right, rect.Top);
    Etch(rect.Left, rect.Top, rect.Left, bottom);
    Etch(rect.Left, bottom, right, bottom);
    Etch(right, rect.Top, right, bottom);
}

int TCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(FFont.ToQFont()).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString&) const { return QFontMetrics(FFont.ToQFont()).height(); }
