// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label that draws its text twice: a shadow moved one step, then the text in place.
#include "Label.h"

enum TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };

class TRxLabel : public TCustomLabel {
public:
    explicit TRxLabel(TComponent* owner) : TCustomLabel(owner) {}

    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value);
    int ShadowSize() const { return FShadowSize; }
    void SetShadowSize(int value);
    TShadowPosition ShadowPos() const { return FShadowPos; }
    void SetShadowPos(TShadowPosition value);

protected:
    ~TRxLabel() override = default;
    void DoDrawText(TRect& rect, UINT flags) override;
    // Clear of the shadow.
    TRect TextArea(const TRect& rect) const override;

private:
    TColor FShadowColor = clBtnHighlight;
    int FShadowSize = 1;
    TShadowPosition FShadowPos = spLeftTop;
    TFont FShadowFont;  // the font in the shadow colour, kept to spare a font per paint
};
