// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShadowLabel.h"

void TRxLabel::SetShadowColor(TColor value) {
    FShadowColor = value;
    Invalidate();
}

// AdjustBounds comes before the repaint because the measuring pass in DoDrawText adds the shadow
// size to both width and height.
void TRxLabel::SetShadowSize(int value) {
    FShadowSize = value;
    AdjustBounds();
    Invalidate();
}

void TRxLabel::SetShadowPos(TShadowPosition value) {
    FShadowPos = value;
    Invalidate();
}

// Measuring, or a zero size, uses the plain label drawing, and measuring then widens the rectangle
// by the size on the right and bottom. Otherwise the shadow is drawn first, so the text lies over
// it.
void TRxLabel::DoDrawText(TRect& rect, UINT flags) {
    if ((flags & DT_CALCRECT) || FShadowSize == 0) {
        TCustomLabel::DoDrawText(rect, flags);
        // The shadow needs room of its own beside the text.
        if (flags & DT_CALCRECT) rect.Right += FShadowSize, rect.Bottom += FShadowSize;
        return;
    }
    TRect text = TextArea(rect);
    TRect shadow = text;
    const bool left = FShadowPos == spLeftTop || FShadowPos == spLeftBottom;
    const bool top = FShadowPos == spLeftTop || FShadowPos == spRightTop;
    // With spLeftTop and size 2, TextArea moved the text 2 right and 2 down; the shadow moves 2
    // left and 2 up from there, back to the rectangle's corner.
    OffsetRect(shadow, left ? -FShadowSize : FShadowSize, top ? -FShadowSize : FShadowSize);

    // Refreshed on each paint, so the shadow matches the label's current font in everything but
    // colour.
    FShadowFont.Assign(Font());
    FShadowFont.SetColor(FShadowColor);
    DrawLabelText(shadow, flags, FShadowFont);
    DrawLabelText(text, flags, Font());
}

TRect TRxLabel::TextArea(const TRect& rect) const {
    // The text keeps clear of the side its shadow falls on.
    const bool left = FShadowPos == spLeftTop || FShadowPos == spLeftBottom;
    const bool top = FShadowPos == spLeftTop || FShadowPos == spRightTop;
    TRect text = rect;
    text.Right -= FShadowSize;
    text.Bottom -= FShadowSize;
    OffsetRect(text, left ? FShadowSize : 0, top ? FShadowSize : 0);
    return text;
}
