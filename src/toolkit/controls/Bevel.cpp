// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bevel.h"

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape shape) {
    FShape = shape;
    Invalidate();
}

void TBevel::Paint() {
    const int w = Width(), h = Height();
    // Lowered etch along a row or a column: a shadow line with a highlight line just below (or
    // inside) it.
    auto etch = [this](int x1, int y1, int x2, int y2) {
        const int dx = x1 == x2, dy = y1 == y2;
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().Brush().SetColor(clBtnShadow);
        Canvas().FillRect({x1, y1, x2 + 1, y2 + 1});
        Canvas().Brush().SetColor(clBtnHighlight);
        Canvas().FillRect({x1 + dx, y1 + dy, x2 + 1 + dx, y2 + 1 + dy});
    };
    switch (FShape) {
        case bsBottomLine: etch(0, h - 2, w - 1, h - 2); break;
        case bsTopLine: etch(0, 0, w - 1, 0); break;
        case bsFrame:
            etch(0, 0, w - 2, 0);
            etch(0, 0, 0, h - 2);
            etch(0, h - 2, w - 2, h - 2);
            etch(w - 2, 0, w - 2, h - 2);
            break;
    }
}
