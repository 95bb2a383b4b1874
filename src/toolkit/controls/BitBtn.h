// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button with a glyph beside its caption.
#include <QPixmap>

#include "Button.h"

enum TBitBtnKind { bkCustom, bkAbort, bkClose };

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner);

    const QPixmap& Glyph() const { return FGlyph; }
    // Pixels in the glyph's lower-left colour are drawn transparent.
    void SetGlyph(const QPixmap& glyph);
    TBitBtnKind Kind() const { return FKind; }
    // Stock kinds bring their own glyph; a close button closes its form when pressed.
    void SetKind(TBitBtnKind kind);

    void Click() override;

protected:
    ~TBitBtn() override = default;
    void SyncView() override;

private:
    QPixmap FGlyph;
    TBitBtnKind FKind = bkCustom;
};

// The toolkit's stock glyphs, 16 by 16 at the screen's density, with transparent backgrounds.
QPixmap StockGlyph(TBitBtnKind kind);
// Makes every pixel of the glyph's lower-left colour transparent.
QPixmap TransparentGlyph(const QPixmap& glyph);
