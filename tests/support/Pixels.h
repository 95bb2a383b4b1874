// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading what controls painted: colours as pixels and where the ink lies.
#include <QImage>
#include <QRect>
#include <algorithm>
#include <utility>

#include "Graphics.h"

inline QRgb Rgb(TColor color) { return ColorToQColor(color).rgb(); }

// The bounding box of the pixels in `rows` that are not `background`; empty when there are none.
inline QRect InkBox(const QImage& image, QRgb background, std::pair<int, int> rows = {0, 1 << 20}) {
    QRect box;
    for (int y = std::max(0, rows.first); y < std::min(image.height(), rows.second); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
    return box;
}
