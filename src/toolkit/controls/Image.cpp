// SPDX-License-Identifier: GPL-3.0-or-later
#include "Image.h"

// Keeps a pixmap, invalidates the control whenever a new one is set, and paints it at the top-left
// corner.
TImage::TImage(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

void TImage::SetPicture(const QPixmap& picture) {
    FPicture = picture;
    Invalidate();
}

void TImage::Paint() { Canvas().Draw(0, 0, FPicture); }
