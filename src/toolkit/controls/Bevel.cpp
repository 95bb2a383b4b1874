// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bevel.h"

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape shape) {
    FShape = shape;
    Invalidate();
}

void TBevel::Paint() {
    const int w = Width(), h = Height();
    switch (FShape) {
        // The bottom line sits two pixels above the lower edge and the top line on the first row.
        // Both span the full width.
        case bsBottomLine: Canvas().Etch(0, h - 2, w - 1, h - 2); break;
        case bsTopLine: Canvas().Etch(0, 0, w - 1, 0); break;
        case bsFrame: Canvas().EtchFrame(ClientRect()); break;
    }
}
