#include "Bevel.h"

#include <QPainter>

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape shape) {
    FShape = shape;
    Invalidate();
}

void TBevel::Paint() {
    QPainter* p = Canvas().Painter();
    const QColor shadow = ColorToQColor(clBtnShadow);
    const QColor light = ColorToQColor(clBtnHighlight);
    const int w = Width(), h = Height();
    // Lowered etch: a shadow line with a highlight line just below (or inside) it.
    auto etch = [&](int x1, int y1, int x2, int y2) {
        p->setPen(shadow);
        p->drawLine(x1, y1, x2, y2);
        p->setPen(light);
        p->drawLine(x1 + (x1 == x2), y1 + (y1 == y2), x2 + (x1 == x2), y2 + (y1 == y2));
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
