// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "BitBtn.h"
#include "Edit.h"
#include "TestControls.h"

namespace {

using Clicks = std::vector<std::string>;

// Three buttons and an edit; every click is logged by the button's name.
class Button : public FormFixture {
protected:
    // The fields are made before this body runs, in declaration order, so the controls exist here;
    // they are stacked 30 pixels apart, at tops 10, 40, 70 and 100.
    Button() {
        int top = 10;
        for (auto [control, name] : {std::pair<TWinControl*, const char*>{first, "first"},
                                     {edit, "edit"},
                                     {button, "button"},
                                     {cancel, "cancel"}}) {
            control->SetName(name);
            control->SetBounds(10, top, 75, 25);
            top += 30;
        }
        for (TButton* b : {first, button, cancel})
            b->OnClick = [this](TComponent* sender) {
                clicks.push_back(sender->Name().toStdString());
            };
    }
    // Grabs the control's view as an image, so two looks can be compared pixel for pixel.
    QImage Look(TControl* control) const { return control->View()->grab().toImage(); }

    TButton* first = Add<TButton>();  // first in tab order: it has the focus when the form shows
    TEdit* edit = Add<TEdit>();
    TButton* button = Add<TButton>();
    TButton* cancel = Add<TButton>();
    Clicks clicks;
};

TEST_F(Button, AMouseClickSpaceOrEnterPressesTheButtonOnce) {
    struct Row {
        const char* name;
        std::function<void()> press;
    };
    const Row rows[] = {
        {"mouse", [this] { QTest::mouseClick(button->View(), Qt::LeftButton); }},
        {"Space", [this] { QTest::keyClick(button->View(), Qt::Key_Space); }},
        {"Enter", [this] { QTest::keyClick(button->View(), Qt::Key_Return); }},
        {"keypad Enter",
         [this] { QTest::keyClick(button->View(), Qt::Key_Enter, Qt::KeypadModifier); }},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        button->SetFocus();
        // Focus and log are reset per row, and exactly one entry is expected, so a press delivered
        // twice fails.
        clicks.clear();
        row.press();
        EXPECT_EQ(clicks, Clicks{"button"});
    }
}

TEST_F(Button, EnterPressesOnlyTheFocusedButton) {
    struct Row {
        TWinControl* focus;
        Clicks pressed;
    };
    cancel->SetCancel(true);
    ShowActive();
    // Enter in the edit presses nothing; a focused button, the cancel button included, is pressed
    // itself.
    for (const Row& row : {Row{edit, {}}, Row{first, {"first"}}, Row{cancel, {"cancel"}}}) {
        SCOPED_TRACE(row.focus->Name().toStdString());
        row.focus->SetFocus();
        clicks.clear();
        // The key goes to whichever widget holds the focus, as a user's key would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(clicks, row.pressed);
    }
}

TEST_F(Button, EscFromAnyControlPressesTheCancelButtonAndOnlyIt) {
    cancel->SetCancel(true);
    ShowActive();
    // Esc must reach the cancel button from another button, from the edit and from the cancel
    // button itself.
    for (TWinControl* focus : std::initializer_list<TWinControl*>{first, edit, cancel}) {
        SCOPED_TRACE(focus->Name().toStdString());
        focus->SetFocus();
        clicks.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(clicks, Clicks{"cancel"});
    }
}

TEST_F(Button, EscPressesNoButtonWhenNoneCanBeTheCancelButton) {
    struct Row {
        const char* name;
        std::function<void()> setup;
    };
    const Row rows[] = {
        {"none has Cancel", [this] { cancel->SetCancel(false); }},
        {"the cancel button is disabled", [this] { cancel->SetEnabled(false); }},
        {"the cancel button is hidden", [this] { cancel->Hide(); }},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a Cancel button that is enabled and shown, so one row's setup does
        // not carry into the next.
        cancel->SetCancel(true);
        cancel->SetEnabled(true);
        cancel->Show();
        row.setup();
        edit->SetFocus();
        clicks.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(clicks, Clicks{});
    }
}

TEST_F(Button, ALoneAmpersandShowsNoText) {
    Form->Show();
    button->SetCaption("&");
    cancel->SetCaption("");
    // A caption of just & must look exactly like no caption; the second check proves the
    // comparison can see a caption at all.
    EXPECT_EQ(Look(button), Look(cancel));
    cancel->SetCaption("&x");
    EXPECT_NE(Look(button), Look(cancel)) << "a caption that shows must change the look";
}

TEST_F(Button, ACloseKindButtonShowsItsGlyphAndClosesItsForm) {
    auto* close = Add<TBitBtn>();
    close->SetKind(bkClose);
    close->OnClick = [this](TComponent*) { clicks.push_back("close"); };
    EXPECT_FALSE(close->Glyph().isNull());
    ShowActive();
    EXPECT_FALSE(static_cast<QPushButton*>(close->View())->icon().isNull());

    QTest::mouseClick(close->View(), Qt::LeftButton);
    EXPECT_EQ(clicks, Clicks{"close"});
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(Form->View()->isVisible());

    QObject scope;  // ends the timer with the test, should the loop end another way
    // Runs once the modal loop below is running: Space on the close button must end it with
    // mrCancel.
    QTimer::singleShot(0, &scope, [&] {
        close->SetFocus();
        QTest::keyClick(close->View(), Qt::Key_Space);
    });
    // Sets a result of -1 that the check does not expect, so a loop the button failed to end makes
    // the test fail rather than hang.
    QTimer::singleShot(5000, &scope, [&] { Form->SetModalResult(-1); });  // rather than hang
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_FALSE(Form->Visible());
}

// Whether the outline `inset` pixels inside the edges of `look` is dotted: dark and light by
// turns all the way round.
bool DottedOutline(const QImage& look, int inset) {
    // Walks the outline clockwise, each side stopping short of the next corner so every corner
    // appears once; each point must differ in darkness (grey below 96) from the next, the last
    // from the first, which needs an even count: a 10 by 10 look at inset 2 gives right = bottom =
    // 7 and four sides of 5, 20 points.
    const int right = look.width() - 1 - inset, bottom = look.height() - 1 - inset;
    std::vector<QPoint> round;
    for (int x = inset; x < right; ++x) round.emplace_back(x, inset);
    for (int y = inset; y < bottom; ++y) round.emplace_back(right, y);
    for (int x = right; x > inset; --x) round.emplace_back(x, bottom);
    for (int y = bottom; y > inset; --y) round.emplace_back(inset, y);
    const auto dark = [&](QPoint at) { return qGray(look.pixel(at)) < 96; };
    for (size_t i = 0; i < round.size(); ++i)
        if (dark(round[i]) == dark(round[(i + 1) % round.size()])) return false;
    return true;
}

// A dotted rectangle anywhere from 2 to 5 pixels inside the edges.
bool ShowsDottedRectangle(const QImage& look) {
    // Each inset from 2 to 5 is tried, and any one dotted outline is enough.
    for (int inset = 2; inset <= 5; ++inset)
        if (DottedOutline(look, inset)) return true;
    return false;
}

TEST_F(Button, AFocusedButtonShowsADottedRectangleInsideItsFace) {
    button->SetCaption("Выход");
    auto* glyph = Add<TBitBtn>();
    glyph->SetBounds(100, 10, 43, 28);
    glyph->SetGlyph(StockGlyph(bkAbort));
    // The glyph button shows no text, so only its glyph is drawn inside the outline.
    glyph->SetCaption("&");
    struct Row {
        const char* name;
        TButton* control;
        std::function<void()> focus;
    };
    // Tab from the edit reaches the button added after it; Shift+Tab from first, the first in tab
    // order, wraps back to the glyph button added last.
    const Row rows[] = {
        {"a button focused by Tab", button,
         [this] {
             edit->SetFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
        {"a button focused in code", button, [this] { button->SetFocus(); }},
        {"a glyph without text, focused by Shift+Tab", glyph,
         [this] {
             first->SetFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
         }},
        {"a glyph without text, focused by a click", glyph,
         [glyph] { QTest::mouseClick(glyph->View(), Qt::LeftButton); }},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Focused elsewhere first, the look must show no outline, so the later check sees the
        // outline appear.
        edit->SetFocus();
        EXPECT_FALSE(ShowsDottedRectangle(Look(row.control))) << "unfocused";
        row.focus();
        // ASSERT, so a focus that did not move is not reported as a missing outline.
        ASSERT_TRUE(row.control->Focused());
        EXPECT_TRUE(ShowsDottedRectangle(Look(row.control))) << "focused";
    }
}

// The lower-left pixel (0, 3) is magenta, so every magenta pixel, another corner and an inner one
// included, must become fully transparent while the blue and black pixels stay opaque; converting
// to ARGB32 makes the alpha readable.
TEST(BitBtnGlyph, TheLowerLeftColourIsDrawnTransparent) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    picture.setPixel(1, 1, qRgb(0, 0, 128));
    picture.setPixel(3, 0, qRgb(0, 0, 0));  // another corner: not the key
    TOwned<TBitBtn> button(new TBitBtn(nullptr));
    button->SetGlyph(QPixmap::fromImage(picture));
    const QImage glyph = button->Glyph().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(glyph.pixel(1, 1), qRgb(0, 0, 128));
    EXPECT_EQ(glyph.pixel(3, 0), qRgb(0, 0, 0));
    for (const QPoint p : {QPoint(0, 3), QPoint(0, 0), QPoint(2, 2)})
        EXPECT_EQ(qAlpha(glyph.pixel(p)), 0);
}

}  // namespace
