// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QObject>
#include <QTest>
#include <functional>

#include "Label.h"
#include "Pixels.h"
#include "TracedCaptions.h"

namespace {

// Scans every pixel and stops at the first exact match, alpha included; an image with no pixels
// gives false. The tests use it to ask whether a colour appears anywhere in a grab, not where.
bool Has(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) return true;
    return false;
}

// Counts the paint events a view receives.
class TPaintCounter : public QObject {
public:
    // The filter is installed on construction, so from then on every paint the view receives
    // counts, including paints queued earlier; callers therefore flush pending events before
    // making one.
    explicit TPaintCounter(QWidget* view) { view->installEventFilter(this); }
    int Paints = 0;

protected:
    // Returns false so the paint still reaches the view and is drawn; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

// On a lime form: X, which has the focus when the form shows, and E, which the label L names.
// L paints red on navy, and marks E in blue on yellow.
class FocusMark : public CaptionFixture {
public:  // the rows of the tables reach in
    // L is styled and bound before ShowActive, so the first grab in any test already sees the
    // label beside E in its normal look. The normal and focused colours all differ, so a grab
    // tells which look is drawn: navy or yellow background, red or blue text.
    FocusMark() {
        Form->SetColor(clLime);
        // With auto size off the label keeps a box wider than its short caption, so its
        // bottom-right corner pixel shows background, which the tables read as the fill colour.
        L->SetAutoSize(false);
        L->SetBounds(0, 0, 120, 17);
        L->SetColor(clNavy);
        L->Font().SetColor(clRed);
        L->SetCaption("Шаг");
        L->SetFocusedColor(clYellow);
        TFont focused;
        focused.SetColor(clBlue);
        L->SetFocusedFont(focused);
        L->SetControl(E);
        ShowActive();
    }
    // Grabs the form's view over the control's bounds rather than the control's own view, so
    // whatever shows through a transparent label, here the lime form, is in the image.
    QImage Shot(const TControl* control) const {
        return Form->View()->grab(control->BoundsRect().ToQRect()).toImage();
    }

    // Default member initialisers run before the constructor body, so X, E and L already exist
    // when it styles and binds them; X is set apart from E's default place.
    TTracedControl* X = Edit("X", 9, {10, 150, 130, 171});
    TTracedControl* E = Edit("E", 0);
    TTracedLabel* L = Label("L", 1);
};

TEST_F(FocusMark, WhileTheControlHasTheFocusTheLabelShowsTheFocusedColourAndFont) {
    struct Row {
        const char* name;
        bool mark;
        bool transparent;
        bool looksMarked;
        TColor background;  // while E has the focus
    };
    // Transparent drops the yellow fill, so the corner shows the form's lime while the blue font
    // still marks; unmarked, the focused grab keeps navy and red and must equal the normal one
    // pixel for pixel.
    const Row rows[] = {
        {"marked", true, false, true, clYellow},
        {"marked, transparent: the font alone", true, true, true, clLime},
        {"not marked", false, false, false, clNavy},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        L->SetMarkFocusedControl(row.mark);
        L->SetTransparent(row.transparent);
        // Taken per row, after that row's settings, so the comparison once the focus moves back is
        // against the same settings.
        const QImage normal = Shot(L);
        E->SetFocus();
        EXPECT_TRUE(L->ControlFocused());
        const QImage focused = Shot(L);
        EXPECT_EQ(focused.pixel(focused.width() - 1, focused.height() - 1), Rgb(row.background));
        EXPECT_EQ(Has(focused, Rgb(clBlue)), row.looksMarked);
        // Blue and red never both appear: the focused font's colour replaces the normal one rather
        // than adding to it.
        EXPECT_EQ(Has(focused, Rgb(clRed)), !row.looksMarked);
        if (!row.looksMarked) {
            EXPECT_EQ(focused, normal);
        }
        // Moving the focus to X also leaves the start state for the next row.
        X->SetFocus();
        EXPECT_FALSE(L->ControlFocused());
        EXPECT_EQ(Shot(L), normal) << "back to the normal look";
    }
}

TEST_F(FocusMark, TheFocusChangesRepaintTheMarkedLabelAtOnceAndTheSettersDoNot) {
    struct Row {
        const char* name;
        std::function<void(FocusMark&)> setup;
        std::function<void(FocusMark&)> act;
        bool paintedAtOnce;
        TColor background;  // at the next repaint
    };
    // Rows cover the focus entering and leaving and each setter, with and without marking. A new
    // colour with marking on and E unfocused still paints at once, yet shows navy; the last two
    // rows paint nothing until the grab, which then shows yellow.
    const Row rows[] = {
        {"the focus enters", {}, [](FocusMark& t) { t.E->SetFocus(); }, true, clYellow},
        {"the focus leaves", [](FocusMark& t) { t.E->SetFocus(); },
         [](FocusMark& t) { t.X->SetFocus(); }, true, clNavy},
        {"the focus enters, not marking", [](FocusMark& t) { t.L->SetMarkFocusedControl(false); },
         [](FocusMark& t) { t.E->SetFocus(); }, false, clNavy},
        {"a new focused colour, marking", [](FocusMark& t) { t.E->SetFocus(); },
         [](FocusMark& t) { t.L->SetFocusedColor(clAqua); }, true, clAqua},
        {"a new focused colour while unfocused, marking",
         {},
         [](FocusMark& t) { t.L->SetFocusedColor(clAqua); },
         true,
         clNavy},
        {"a new focused colour, not marking",
         [](FocusMark& t) { t.L->SetMarkFocusedControl(false), t.E->SetFocus(); },
         [](FocusMark& t) { t.L->SetFocusedColor(clAqua); }, false, clNavy},
        {"marking switched on while focused",
         [](FocusMark& t) { t.L->SetMarkFocusedControl(false), t.E->SetFocus(); },
         [](FocusMark& t) { t.L->SetMarkFocusedControl(true); }, false, clYellow},
        {"a new focused font while marked", [](FocusMark& t) { t.E->SetFocus(); },
         [](FocusMark& t) {
             TFont font;
             font.SetColor(clWhite);
             t.L->SetFocusedFont(font);
         },
         false, clYellow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Resets what earlier rows changed, namely E's focus, marking and the aqua colour, before
        // the row's own setup runs.
        X->SetFocus();
        L->SetMarkFocusedControl(true);
        L->SetFocusedColor(clYellow);
        if (row.setup) row.setup(*this);
        // Flushes paints queued by the reset and the setup, so the counter made just after sees
        // only what act causes.
        QCoreApplication::processEvents();
        TPaintCounter counter(L->View());
        row.act(*this);
        // Paints counted here were delivered during act itself, not queued for later.
        EXPECT_EQ(counter.Paints > 0, row.paintedAtOnce);
        if (!row.paintedAtOnce) {
            // Running the queue once more and still counting none shows that no deferred update
            // was queued either.
            QCoreApplication::processEvents();
            EXPECT_EQ(counter.Paints, 0) << "not even asked for later";
        }
        // grab renders the label afresh, so the look is checked even in rows where nothing was
        // painted.
        const QImage next = Shot(L);
        EXPECT_EQ(next.pixel(next.width() - 1, next.height() - 1), Rgb(row.background));
    }
}

TEST_F(FocusMark, TheControlHandlesTheFocusBeforeTheLabelMarksIt) {
    // Starts true so the test fails if OnEnter never runs. Inside OnEnter the label must not yet
    // report the control focused, because a caption reacts only after what lies below it in the
    // chain has handled the message.
    bool markedAlready = true;
    E->OnEnter = [&](TComponent*) { markedAlready = L->ControlFocused(); };
    E->SetFocus();
    EXPECT_FALSE(markedAlready);
    EXPECT_TRUE(L->ControlFocused());
}

// S stands left of E with margin 2 and has a 20-pixel bold focused font, so its width is expected
// to be the caption's advance in whichever font is current. It grows leftward, keeping its right
// edge at E's left minus 2 (98 for E at 100) and its top at E's top.
TEST_F(FocusMark, TheMarkedLabelIsMeasuredInTheFocusedFontAndStaysFlushAgainstTheControl) {
    TTracedLabel* side = Label("S", 2);
    side->SetCaption("Шаг 1.");
    side->SetPositionAlign(paLeftTop);
    side->SetPCBAdjustSize(false);
    side->SetMargin(2);
    TFont big;
    big.SetHeight(-20);
    big.SetStyle({fsBold});
    side->SetFocusedFont(big);
    side->SetControl(E);
    const int normalWidth = QFontMetrics(side->Font().ToQFont()).horizontalAdvance("Шаг 1.");
    const int bigWidth = QFontMetrics(big.ToQFont()).horizontalAdvance("Шаг 1.");
    // Guards that the two fonts really differ in width; otherwise the width checks below could not
    // tell the fonts apart.
    ASSERT_GT(bigWidth, normalWidth);
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "focused" : "unfocused again");
        (focused ? E : X)->SetFocus();
        EXPECT_EQ(side->Width(), focused ? bigWidth : normalWidth);
        EXPECT_EQ(side->BoundsRect().Right, E->Left() - 2);
        EXPECT_EQ(side->Top(), E->Top());
    }
}

TEST_F(FocusMark, ClickingTheLabelFocusesTheControlIfItCanTakeTheFocus) {
    struct Row {
        const char* name;
        std::function<void(FocusMark&)> prepare;
        bool focused;
    };
    // The label follows its control's state; these put it back by hand to reach the click.
    const Row rows[] = {
        {"the control can take the focus", {}, true},
        {"the control disabled",
         [](FocusMark& t) { t.E->SetEnabled(false), t.L->SetEnabled(true); }, false},
        {"the control hidden", [](FocusMark& t) { t.E->Hide(), t.L->Show(); }, false},
    };
    int clicks = 0;
    L->OnClick = [&](TComponent*) { ++clicks; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Restores E at the start of each row, because the previous row may have left it hidden or
        // disabled, and the label followed it.
        E->Show(), E->SetEnabled(true);
        X->SetFocus();
        if (row.prepare) row.prepare(*this);
        // With no position given, QTest clicks at the centre of the view.
        QTest::mouseClick(L->View(), Qt::LeftButton);
        EXPECT_EQ(E->Focused(), row.focused);
        EXPECT_EQ(X->Focused(), !row.focused);
    }
    // Counted across all rows: the click is only handed on as focus.
    EXPECT_EQ(clicks, 0) << "the label raises no click of its own";
}

TEST_F(FocusMark, ClickingTheButtonDoesNotHandTheFocusToItsControl) {
    TTracedButton* button = Button("C", 3);
    button->SetControl(E);
    int clicks = 0;
    button->OnClick = [&](TComponent*) { ++clicks; };
    seen.clear();
    // seen is cleared just before the click, so the checks below see only the messages the click
    // caused.
    QTest::mouseClick(button->View(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(E->Focused());
    // No logged step, from any control or caption, may carry CM_ENTER.
    for (const Step& step : seen) EXPECT_NE(step.Msg, CM_ENTER) << "for " << step.Proc;
}

TEST_F(FocusMark, TheButtonKeepsItsLookWhenTheControlGainsOrLosesTheFocus) {
    TTracedButton* button = Button("C", 3);
    button->SetControl(E);
    // Each later grab is compared with this one, so any focused look on the button would show as a
    // difference.
    const QImage normal = Shot(button);
    E->SetFocus();
    EXPECT_EQ(Shot(button), normal);
    X->SetFocus();
    EXPECT_EQ(Shot(button), normal);
}

TEST_F(FocusMark, DisablingTheControlEmbossesTheLabelAsAnyDisabledLabel) {
    // A plain TLabel is given L's size, colours and caption and placed elsewhere. The assertion
    // first proves that both render alike, so any later match is due to the disabled drawing.
    auto* plain = new TLabel(Form.get());
    plain->SetParent(Form.get());
    plain->SetAutoSize(false);
    plain->SetBounds(150, 150, L->Width(), L->Height());
    plain->SetColor(clNavy);
    plain->Font().SetColor(clRed);
    plain->SetCaption("Шаг");
    ASSERT_EQ(Shot(L), Shot(plain));

    E->SetEnabled(false);
    plain->SetEnabled(false);
    // L is never disabled directly; it follows E.
    EXPECT_FALSE(L->Enabled());
    EXPECT_EQ(Shot(L), Shot(plain));
    E->SetEnabled(true);
    EXPECT_TRUE(L->Enabled());
}

}  // namespace
