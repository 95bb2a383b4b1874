// SPDX-License-Identifier: GPL-3.0-or-later
// The main window where Qt doubles every length, as on a high-density screen: its pictures are
// drawn with twice the pixels instead of being 16-pixel bitmaps blown up. CTest runs these with
// QT_SCALE_FACTOR=2.
#include <QAbstractButton>
#include <QDir>
#include <QPushButton>

#include "MainFixture.h"

namespace {

class HighDensity : public MainWindow {
protected:
    void SetUp() override {
        // SetUp runs after the fixture's constructor has shown the form, so the ratio is read from
        // a real window. Skipping here leaves the test body unrun.
        if (form->View()->devicePixelRatio() != 2)
            GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2, as CTest starts it";
    }
};

TEST_F(HighDensity, GlyphsAndLogoAreDrawnWithTwiceThePixels) {
    struct Picture {
        const char* name;
        QPixmap picture;
        QSize size;  // in the window's pixels
    };
    // Sizes are in the window's units; the pixmaps must hold twice as many pixels, so a 16 by 16
    // glyph is 32 by 32 pixels at ratio 2.
    const Picture pictures[] = {
        {"copy glyph", form->Edit1->Glyph(), {16, 16}},
        {"calculator glyph", form->RxCalcEdit1->Glyph(), {16, 16}},
        {"abort glyph", form->BitBtn1->Glyph(), {16, 16}},
        {"close glyph", StockGlyph(bkClose), {16, 16}},
        {"logo picture", form->Image1->Picture(), {32, 32}},
    };
    for (const Picture& row : pictures) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.picture.devicePixelRatio(), 2);
        EXPECT_EQ(row.picture.size(), row.size * 2);
    }
    const QList<QSize> iconSizes = form->View()->windowIcon().availableSizes();
    // The 64 size is the 32 window icon drawn at twice the pixels.
    for (const QSize size : {QSize(32, 32), QSize(64, 64)})
        EXPECT_TRUE(iconSizes.contains(size)) << "window icon at " << size.width();

    struct Button {
        const char* name;
        const QAbstractButton* button;
    };
    const Button buttons[] = {
        {"copy button", CopyButton(form->Edit1)},
        {"calculator button", form->RxCalcEdit1->View()->findChild<QAbstractButton*>()},
        {"reprint button", static_cast<QPushButton*>(form->BitBtn1->View())},
    };
    for (const Button& row : buttons) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.button, nullptr);
        // Icon sizes stay in window units, and Qt draws the doubled pixmap into them.
        EXPECT_EQ(row.button->iconSize(), QSize(16, 16))
            << "the glyph keeps its size in the window";
    }
}

TEST_F(HighDensity, ScreenshotIsWrittenForReview) {
    // mkpath creates any missing parent folders and also succeeds when the folder is already
    // there.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    ChoosePagesPerSide(1);
    TypeCount(QStringLiteral("17"));
    const QPixmap picture = form->View()->grab();
    // A grab's pixmap is measured in device pixels, so this is a 590 by 414 window at scale 2.
    EXPECT_EQ(picture.size(), QSize(1180, 828));
    EXPECT_TRUE(picture.save(QStringLiteral(SCREENSHOT_DIR "/main-window-17-4-scale-2.png")));
}

}  // namespace
