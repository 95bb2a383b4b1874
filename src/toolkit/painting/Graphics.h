// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours, fonts, brushes, rectangles and the canvas that the controls paint through.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QPainter;
class QPixmap;

// 0x00BBGGRR for a plain colour; 0x80000000 | index for a colour of the system's scheme, which
// follows the application's palette.
using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | unsigned(index));
}

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clOlive = RGB(128, 128, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clPurple = RGB(128, 0, 128);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours come from the application's palette of the moment; clNone is transparent.
// Anything else is read by its low 24 bits, so clDefault, which only its owner can resolve,
// comes out black.
QColor ColorToQColor(TColor color);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle style : styles) Include(style);
    }
    constexpr bool Contains(TFontStyle style) const { return FBits & Bit(style); }
    constexpr TFontStyles& Include(TFontStyle style) {
        FBits = static_cast<std::uint8_t>(FBits | Bit(style));
        return *this;
    }
    constexpr TFontStyles& Exclude(TFontStyle style) {
        FBits = static_cast<std::uint8_t>(FBits & ~Bit(style));
        return *this;
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr bool operator==(const TFontStyles&) const = default;

private:
    static constexpr unsigned Bit(TFontStyle style) { return 1u << style; }
    std::uint8_t FBits = 0;
};

// The toolkit's UI font; Debian's fonts-liberation stands in for a classic 8 pt UI sans.
constexpr char DefaultFontName[] = "Liberation Sans";
constexpr int DefaultFontHeight = -11;

class TFont {
public:
    using TChangeEvent = std::function<void(TFont&)>;

    TFont() = default;
    // Not copyable: a copy would carry the owner's OnChange along. Use Assign.
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { Change(FName, name); }
    // Pixels; negative means character height, as on Windows. The drawn pixel size is its
    // absolute value, and 0 asks for the default.
    int Height() const { return FHeight; }
    void SetHeight(int height) { Change(FHeight, height); }
    // Points at 96 dpi, derived from Height.
    int Size() const;
    void SetSize(int size);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style) { Change(FStyle, style); }
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { Change(FColor, color); }

    // Copies name, height, style and colour (not OnChange); one notification if anything changed.
    void Assign(const TFont& source);

    // Called after every change of an attribute, never for a value equal to the old one.
    const TChangeEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TChangeEvent onChange) { FOnChange = std::move(onChange); }

    QFont ToQFont() const;

private:
    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();

    QString FName = QString::fromLatin1(DefaultFontName);
    int FHeight = DefaultFontHeight;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TChangeEvent FOnChange;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style) { FStyle = style; }

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    bool operator==(const TRect&) const = default;
};

bool OffsetRect(TRect& rect, int dx, int dy);

// Paints through a QPainter that the control's paint code lends it. Without a painter (outside
// a paint event) it draws nothing but can still measure text, which is all that DrawTextA with
// DT_CALCRECT needs.
class TCanvas {
public:
    TCanvas() = default;
    explicit TCanvas(QPainter& painter) : FPainter(&painter) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    QPainter* Painter() const { return FPainter; }
    void SetPainter(QPainter* painter) { FPainter = painter; }

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font) { FFont.Assign(font); }
    TBrush& Brush() { return FBrush; }
    const TBrush& Brush() const { return FBrush; }

    // Fills with the brush colour; a clear brush fills nothing.
    void FillRect(const TRect& rect);
    // Draws the picture with its top-left corner at (x, y).
    void Draw(int x, int y, const QPixmap& picture);
    // The dotted outline that marks the focus: every other pixel of the rectangle's edge, in the
    // font colour.
    void DrawFocusRect(const TRect& rect);
    // A lowered etch along a row or a column, from (x1, y1) to (x2, y2) inclusive: a shadow line
    // with a highlight line just below it (or right of it).
    void Etch(int x1, int y1, int x2, int y2);
    // An etched frame that fills `rect` to its right and bottom edges.
    void EtchFrame(const TRect& rect);
    int TextWidth(const QString& text) const;
    // The font's height whatever the text, as on Windows.
    int TextHeight(const QString& text) const;

private:
    QPainter* FPainter = nullptr;
    TFont FFont;
    TBrush FBrush;
};
