// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>

#include "Bevel.h"
#include "TestControls.h"

namespace {

class Bevel : public FormFixture {};

TEST_F(Bevel, ABottomLineIsAnEtchAlongTheBottomEdgeAndNothingElse) {
    // The lime form shows through wherever the bevel leaves a pixel unpainted.
    Form->SetColor(clLime);
    auto* bevel = Add<TBevel>();
    bevel->SetShape(bsBottomLine);
    bevel->SetBounds(10, 10, 60, 20);
    Form->Show();
    const QImage image = Form->View()->grab(bevel->BoundsRect().ToQRect()).toImage();
    const int height = bevel->Height();
    // With a height of 20, row 18 must be the shadow, row 19 the highlight and rows 0 to 17 lime;
    // ASSERT stops at the first wrong pixel.
    for (int y = 0; y < height; ++y) {
        const TColor expected = y == height - 2   ? clBtnShadow
                                : y == height - 1 ? clBtnHighlight
                                                  : clLime;
        for (int x = 0; x < bevel->Width(); ++x)
            ASSERT_EQ(image.pixel(x, y), ColorToQColor(expected).rgb()) << "at " << x << ", " << y;
    }
}

}  // namespace
