// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <functional>

#include "Graphics.h"

namespace {

// Red sits in the lowest byte, then green, then blue, so RGB(0x12, 0x34, 0x56) and the raw value
// 0x00563412 name the same colour.
TEST(Color, PlainColoursKeepRedInTheLowByte) {
    struct Case {
        const char* Name;
        TColor Color;
        QColor Expected;
    };
    const Case cases[] = {
        {"RgbHelper", RGB(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)},
        {"RawBlueGreenRedValue", 0x00563412, QColor(0x12, 0x34, 0x56)},
        {"clRed", clRed, QColor(255, 0, 0)},
        {"clBlue", clBlue, QColor(0, 0, 255)},
        {"clNavy", clNavy, QColor(0, 0, 128)},
        {"clMaroon", clMaroon, QColor(128, 0, 0)},
        {"clYellow", clYellow, QColor(255, 255, 0)},
        {"clAqua", clAqua, QColor(0, 255, 255)},
        {"clOlive", clOlive, QColor(128, 128, 0)},
        {"clTeal", clTeal, QColor(0, 128, 128)},
        {"clFuchsia", clFuchsia, QColor(255, 0, 255)},
        {"clPurple", clPurple, QColor(128, 0, 128)},
        {"clGreen", clGreen, QColor(0, 128, 0)},
        {"clLime", clLime, QColor(0, 255, 0)},
        {"clSilver", clSilver, QColor(192, 192, 192)},
        {"clGray", clGray, QColor(128, 128, 128)},
        {"clBlack", clBlack, QColor(0, 0, 0)},
        {"clWhite", clWhite, QColor(255, 255, 255)},
        {"clDefaultUnresolvedIsBlack", clDefault, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ColorToQColor(c.Color), c.Expected);
    }
}

// An alpha of 0 means painting with clNone leaves the surface as it was.
TEST(Color, NoneIsTransparent) { EXPECT_EQ(ColorToQColor(clNone).alpha(), 0); }

// Gives every palette entry its own colour, so that a system colour read from the wrong role
// or group shows.
class SystemColor : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so TearDown can put the application palette back and later tests see the original.
        FSaved = QGuiApplication::palette();
        QPalette palette;
        // n counts every group and role pair apart from NoRole, so each entry gets its own colour
        // (n, 200 − n, 3n); for 3n to stay a valid component, n must not pass 85.
        int n = 0;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                if (role != QPalette::NoRole) {
                    ++n;
                    palette.setColor(group, QPalette::ColorRole(role), QColor(n, 200 - n, 3 * n));
                }
        QGuiApplication::setPalette(palette);
    }
    // Restores the palette saved in SetUp.
    void TearDown() override { QGuiApplication::setPalette(FSaved); }

private:
    QPalette FSaved;
};

TEST_F(SystemColor, FollowsTheApplicationPalette) {
    struct Case {
        const char* Name;
        TColor Color;
        std::uint32_t Encoded;  // the value stored window layouts carry
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    };
    // Each system colour is checked twice: the value it carries and the palette group and role it
    // reads. Only clGrayText reads the Disabled group. clActiveCaption and clHighlight share a
    // role, as do clCaptionText and clHighlightText.
    const Case cases[] = {
        {"clActiveCaption", clActiveCaption, 0x80000002, QPalette::Active, QPalette::Highlight},
        {"clWindow", clWindow, 0x80000005, QPalette::Active, QPalette::Base},
        {"clWindowText", clWindowText, 0x80000008, QPalette::Active, QPalette::WindowText},
        {"clCaptionText", clCaptionText, 0x80000009, QPalette::Active, QPalette::HighlightedText},
        {"clHighlight", clHighlight, 0x8000000D, QPalette::Active, QPalette::Highlight},
        {"clHighlightText", clHighlightText, 0x8000000E, QPalette::Active,
         QPalette::HighlightedText},
        {"clBtnFace", clBtnFace, 0x8000000F, QPalette::Active, QPalette::Button},
        {"clBtnShadow", clBtnShadow, 0x80000010, QPalette::Active, QPalette::Dark},
        {"clGrayText", clGrayText, 0x80000011, QPalette::Disabled, QPalette::Text},
        {"clBtnText", clBtnText, 0x80000012, QPalette::Active, QPalette::ButtonText},
        {"clBtnHighlight", clBtnHighlight, 0x80000014, QPalette::Active, QPalette::Light},
        {"cl3DDkShadow", cl3DDkShadow, 0x80000015, QPalette::Active, QPalette::Shadow},
        {"cl3DLight", cl3DLight, 0x80000016, QPalette::Active, QPalette::Midlight},
    };
    // Read after SetUp installed the palette of distinct colours, so any wrong group or role gives
    // a different colour.
    const QPalette palette = QGuiApplication::palette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(static_cast<std::uint32_t>(c.Color), c.Encoded);
        EXPECT_EQ(ColorToQColor(c.Color), palette.color(c.Group, c.Role));
    }
}

TEST(Font, NewFontIsTheToolkitUiFont) {
    TFont font;
    // A new font has Height −11 in pixels and Size 8 in points: at 96 dpi 8 × 96 / 72 = 10.67,
    // which rounds to 11.
    EXPECT_EQ(font.Name(), "Liberation Sans");
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_TRUE(font.Style().Empty());
    const QFontInfo shown(font.ToQFont());
    // With a substitute family the pixel size proves nothing, so the check is skipped.
    if (shown.family() != font.Name()) GTEST_SKIP() << "fonts-liberation is not installed";
    EXPECT_EQ(shown.pixelSize(), 11);
}

TEST(Font, SizeAndHeightAgreeAt96Dpi) {
    struct Case {
        const char* Name;
        int Size;
        int Height;
    };
    // Points become pixels by × 96 / 72 and rounding: 9 give 12 exactly, 10 give 13.33 → 13, 14
    // give 18.67 → 19.
    const Case cases[] = {
        {"EightPointsRoundUpToElevenPixels", 8, -11},
        {"NinePointsAreTwelvePixels", 9, -12},
        {"TenPointsRoundDownToThirteenPixels", 10, -13},
        {"FourteenPointsRoundUpToNineteenPixels", 14, -19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFont font;
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height);
        // Setting −1 first makes the next SetHeight a real change of height, so Size is worked out
        // from it and not kept from SetSize.
        font.SetHeight(-1);
        font.SetHeight(c.Height);
        EXPECT_EQ(font.Size(), c.Size);
    }
    TFont font;
    font.SetHeight(-14);
    // 14 pixels are 14 × 72 / 96 = 10.5 points.
    EXPECT_EQ(font.Size(), 11) << "10.5 points round away from zero";
}

TEST(Font, QFontCarriesPixelSizeAndStyle) {
    TFont font;
    font.SetName("Liberation Serif");
    font.SetHeight(-14);
    font.SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
    QFont qfont = font.ToQFont();
    EXPECT_EQ(qfont.family(), "Liberation Serif");
    EXPECT_EQ(qfont.pixelSize(), 14);
    EXPECT_TRUE(qfont.bold() && qfont.italic() && qfont.underline() && qfont.strikeOut());

    // Adding fsBold and then excluding it gives an empty set made another way, which must clear
    // all four attributes.
    font.SetStyle(TFontStyles{fsBold}.Exclude(fsBold));
    qfont = font.ToQFont();
    EXPECT_FALSE(qfont.bold() || qfont.italic() || qfont.underline() || qfont.strikeOut());

    font.SetHeight(14);  // a positive height draws at the same pixel size
    EXPECT_EQ(font.ToQFont().pixelSize(), 14);
    font.SetHeight(0);  // zero asks for the default
    // The default is the same 11 pixels a new font has.
    EXPECT_EQ(font.ToQFont().pixelSize(), 11);
}

// Counts notifications and remembers what the font looked like at the last one.
class FontChange : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler reads the font it is given, so FSeenHeight records what Height() returned
        // while being notified.
        FFont.SetOnChange([this](TFont& font) {
            ++FCount;
            FSeenHeight = font.Height();
        });
    }
    TFont FFont;
    int FCount = 0;
    int FSeenHeight = 0;
};

TEST_F(FontChange, FiresForRealChangesOnly) {
    struct Case {
        const char* Name;
        std::function<void(TFont&)> Change;
        int Notifications;
    };
    const Case cases[] = {
        {"SameName", [](TFont& f) { f.SetName("Liberation Sans"); }, 0},
        {"OtherName", [](TFont& f) { f.SetName("Liberation Serif"); }, 1},
        {"SameHeight", [](TFont& f) { f.SetHeight(-11); }, 0},
        {"SizeGivingTheSameHeight", [](TFont& f) { f.SetSize(8); }, 0},
        {"OtherSize", [](TFont& f) { f.SetSize(10); }, 1},
        {"SameStyle", [](TFont& f) { f.SetStyle({}); }, 0},
        {"OtherStyle", [](TFont& f) { f.SetStyle({fsBold}); }, 1},
        {"SameColor", [](TFont& f) { f.SetColor(clWindowText); }, 0},
        {"OtherColor", [](TFont& f) { f.SetColor(clRed); }, 1},
    };
    // Each case starts from a fresh font assigned over FFont, and the count is reset after Assign
    // so only the case's own change counts. SizeGivingTheSameHeight: size 8 maps to height −11,
    // the fresh value, so it is no change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFont fresh;
        FFont.Assign(fresh);
        FCount = 0;
        c.Change(FFont);
        EXPECT_EQ(FCount, c.Notifications);
    }
    // The handler must see −20, so the new height is already in place when it is called.
    FFont.SetHeight(-20);
    EXPECT_EQ(FSeenHeight, -20) << "notified before the change was made";
}

TEST_F(FontChange, AssignCopiesEveryAttributeWithOneNotification) {
    int sourceCount = 0;
    TFont source;
    source.SetOnChange([&](TFont&) { ++sourceCount; });
    source.SetName("Liberation Mono");
    source.SetHeight(-16);
    source.SetStyle({fsItalic});
    source.SetColor(clNavy);
    // Reset after setup, so any count seen later comes from Assign touching the source.
    sourceCount = 0;

    FFont.Assign(source);
    EXPECT_EQ(FCount, 1);
    EXPECT_EQ(FFont.Name(), "Liberation Mono");
    EXPECT_EQ(FFont.Height(), -16);
    EXPECT_EQ(FFont.Style(), TFontStyles{fsItalic});
    EXPECT_EQ(FFont.Color(), clNavy);

    FFont.Assign(source);
    EXPECT_EQ(FCount, 1) << "assigning an equal font is no change";
    FFont.SetColor(clRed);
    EXPECT_EQ(FCount, 2) << "Assign must keep the target's own OnChange";
    EXPECT_EQ(sourceCount, 0);
}

TEST(Canvas, FillRectPaintsExactlyTheRectUnlessTheBrushIsClear) {
    const TRect rect{2, 3, 7, 9};
    for (TBrushStyle style : {bsSolid, bsClear}) {
        SCOPED_TRACE(style == bsSolid ? "Solid" : "Clear");
        // A white RGB32 background, so any pixel outside the rect that is not white counts as
        // painted.
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(painter);
        canvas.Brush().SetColor(clRed);
        canvas.Brush().SetStyle(style);
        canvas.FillRect(rect);
        // Ends painting before the pixels are read back.
        painter.end();
        int redInside = 0;
        int paintedOutside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Inside the rect only red pixels are counted, outside only pixels that are not
                // white; with bsClear nothing anywhere may change.
                if (rect.ToQRect().contains(x, y))
                    redInside += pixel == QColor(Qt::red);
                else
                    paintedOutside += pixel != QColor(Qt::white);
            }
        EXPECT_EQ(redInside, style == bsSolid ? rect.Width() * rect.Height() : 0);
        EXPECT_EQ(paintedOutside, 0);
    }
}

TEST(Rect, OffsetRectMovesAllFourEdges) {
    TRect rect{1, 2, 11, 22};
    // Left and right move by +3, top and bottom by −4.
    EXPECT_TRUE(OffsetRect(rect, 3, -4));
    EXPECT_EQ(rect, (TRect{4, -2, 14, 18}));
}

}  // namespace
