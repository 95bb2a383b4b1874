// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <limits>
#include <vector>

#include "Beep.h"
#include "SpinEdit.h"
#include "QStringPrinting.h"
#include "TestControls.h"
#include "Wheel.h"

namespace {

using Texts = std::vector<QString>;

constexpr int Highest = std::numeric_limits<int>::max();
constexpr int Lowest = std::numeric_limits<int>::min();

// Fixture: a form holding a plain edit and the spin edit under test. It records the text at each
// OnChange and counts beeps through the beep handler, so each test can check both against what it
// expects.
class SpinEdit : public FormFixture {
protected:
    SpinEdit() {
        // Only the spin edit's left and top are set, so it keeps its default width and height,
        // which the last test checks as 121 by 22.
        other->SetBounds(10, 10, 121, 21);
        spin->SetLeft(10);
        spin->SetTop(40);
        // The handler checks that the sender is the spin edit and stores the text as it is at that
        // moment, so a test sees the order and value of every change, not just the final text.
        spin->OnChange = [this](TComponent* sender) {
            EXPECT_EQ(sender, spin);
            changes.push_back(spin->Text());
        };
        // Beeps are counted instead of sounded; the destructor sets an empty handler so no later
        // code calls into this destroyed fixture.
        SetBeepHandler([this] { ++beeps; });
    }
    ~SpinEdit() override { SetBeepHandler({}); }

    // The spin edit's widget is a QLineEdit, and its arrow buttons are child tool buttons told
    // apart by arrow type.
    QLineEdit* View() const { return static_cast<QLineEdit*>(spin->View()); }
    // Returns the first child button with the given arrow, or null if there is none.
    QToolButton* Button(Qt::ArrowType arrow) const {
        for (QToolButton* button : View()->findChildren<QToolButton*>())
            if (button->arrowType() == arrow) return button;
        return nullptr;
    }
    QToolButton* UpButton() const { return Button(Qt::UpArrow); }
    QToolButton* DownButton() const { return Button(Qt::DownArrow); }
    // The bounds are set before the text, and the record and beep count are cleared afterwards, so
    // the changes and beeps a test checks come only from the action that follows.
    void SetUp(const QString& text, int min, int max) {
        spin->SetMinValue(min);
        spin->SetMaxValue(max);
        spin->SetText(text);
        changes.clear();
        beeps = 0;
    }
    void Paste(const QString& text) { PasteInto(View(), text); }

    TEdit* other = Add<TEdit>();  // first in tab order: it has the focus when the form shows
    // Added after the other edit, so a Tab from the other edit reaches it.
    TSpinEdit* spin = Add<TSpinEdit>();
    Texts changes;  // the text as each OnChange saw it
    int beeps = 0;
};

// Value is expected to accept only an optional sign and ASCII digits that fit in 32 bits, and to
// give MinValue for anything else; a number that parses is returned even outside the bounds. For
// example, "12a" with bounds 1 to 9 reads as 1, while "50" with bounds 0 to 10 reads as 50.
TEST_F(SpinEdit, ValueReadsAWholeNumberAndAnythingElseAsMinValue) {
    struct Row {
        const char* name;
        QString text;
        int min, max;
        int value;
    };
    const Row rows[] = {
        {"plain", "42", 0, 0, 42},
        {"plus sign", "+7", 0, 0, 7},
        {"minus sign", "-7", 0, 0, -7},
        {"leading zeros", "007", 0, 0, 7},
        {"highest", "2147483647", 0, 0, Highest},
        {"lowest", "-2147483648", 0, 0, Lowest},
        {"above the bound, not held", "50", 0, 10, 50},
        {"below the bound, not held", "-5", 0, 10, -5},
        {"empty", "", 3, 9, 3},
        {"a lone minus", "-", -4, 4, -4},
        {"a lone plus", "+", 2, 2, 2},
        {"two signs", "+-1", 5, 9, 5},
        {"letters", "12a", 1, 9, 1},
        {"a decimal separator", "1,5", 1, 9, 1},
        {"a space", " 5", 1, 9, 1},
        {"hexadecimal", "0x10", 1, 9, 1},
        {"other digits", "٥", 1, 9, 1},
        {"above 32 bits", "2147483648", 6, 6, 6},
        {"below 32 bits", "-2147483649", 6, 6, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp(row.text, row.min, row.max);
        EXPECT_EQ(spin->Value(), row.value);
    }
}

// SetValue clamps only when the bounds differ, so equal bounds mean no limit and -100 is kept with
// both at 3. With MinValue 10 above MaxValue 5, the value 7 comes out as 10, so the lower bound is
// expected to win.
TEST_F(SpinEdit, SetValueHoldsToTheBoundsOnlyWhileTheyDiffer) {
    struct Row {
        const char* name;
        int min, max;
        int value;
        QString text;
    };
    const Row rows[] = {
        {"inside", 0, 10, 5, "5"},
        {"above", 0, 10, 11, "10"},
        {"below", 0, 10, -1, "0"},
        {"equal bounds", 3, 3, -100, "-100"},
        {"MinValue above MaxValue", 10, 5, 7, "10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp("", row.min, row.max);
        spin->SetValue(row.value);
        EXPECT_EQ(spin->Text(), row.text);
    }
}

// Changing the bounds neither clamps the text nor raises OnChange: "50" stays even after MaxValue
// becomes 10.
TEST_F(SpinEdit, SettingTheBoundsLeavesTheText) {
    SetUp("50", 0, 0);
    spin->SetMaxValue(10);
    spin->SetMinValue(-10);
    EXPECT_EQ(spin->Text(), "50");
    EXPECT_EQ(changes, Texts{});
}

// Every row is run through each of the three ways. A step adds or subtracts one and clamps the
// result when the bounds differ, so up from "50" with bounds 0 to 10 gives 51, held to 10. It also
// stops at the ends of the int range instead of wrapping. A non-number reads as MinValue 0, so up
// gives 1.
TEST_F(SpinEdit, ButtonsArrowKeysAndTheWheelStepWithinTheBoundsAndThe32BitRangeUnlessReadOnly) {
    struct Row {
        const char* name;
        QString text;
        int min, max;
        bool up;
        QString stepped;
    };
    const Row rows[] = {
        {"up inside", "5", 0, 10, true, "6"},
        {"down inside", "5", 0, 10, false, "4"},
        {"up at the upper bound", "10", 0, 10, true, "10"},
        {"down at the lower bound", "0", 0, 10, false, "0"},
        {"up from above the bounds", "50", 0, 10, true, "10"},
        {"down from below the bounds", "-5", 0, 10, false, "0"},
        {"up past 0 with equal bounds", "0", 0, 0, true, "1"},
        {"down past 0 with equal bounds", "0", 0, 0, false, "-1"},
        {"up from a non-number", "abc", 0, 0, true, "1"},
        {"up at the highest", "2147483647", 0, 0, true, "2147483647"},
        {"down at the lowest", "-2147483648", 0, 0, false, "-2147483648"},
        {"up at the highest as the bound", "2147483647", 0, Highest, true, "2147483647"},
        {"down at the lowest as the bound", "-2147483648", Lowest, 0, false, "-2147483648"},
    };
    // Each way performs one step in the given direction through a different input path; a wheel
    // notch is turned as 120, positive for up.
    struct Way {
        const char* name;
        std::function<void(bool up)> step;
    };
    const Way ways[] = {
        {"arrow key", [this](bool up) { QTest::keyClick(View(), up ? Qt::Key_Up : Qt::Key_Down); }},
        {"button",
         [this](bool up) { QTest::mouseClick(up ? UpButton() : DownButton(), Qt::LeftButton); }},
        {"wheel notch", [this](bool up) { TurnWheel(View(), up ? 120 : -120); }},
    };
    // The form must be shown and active, and the spin edit focused, for key clicks to reach it.
    ShowActive();
    spin->SetFocus();
    for (const Way& way : ways) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(way.name) + ", " + row.name);
            SetUp(row.text, row.min, row.max);
            way.step(row.up);
            EXPECT_EQ(spin->Text(), row.stepped);
            EXPECT_EQ(View()->text(), row.stepped);
            // OnChange fires once with the new text only when the step changes it; a step held at
            // a bound records nothing.
            EXPECT_EQ(changes, row.stepped == row.text ? Texts{} : Texts{row.stepped});
            EXPECT_EQ(beeps, 0);
        }
    }
    // With ReadOnly set, each of the three ways is refused with a beep and the text is left alone,
    // so exactly three beeps.
    SetUp("5", 0, 10);
    spin->SetReadOnly(true);
    QTest::keyClick(View(), Qt::Key_Up);
    QTest::mouseClick(DownButton(), Qt::LeftButton);
    TurnWheel(View(), 120);
    EXPECT_EQ(spin->Text(), "5");
    EXPECT_EQ(beeps, 3);
}

// Wheel turns are summed: each full 120 steps once in the turn's direction, and a remainder waits
// until it completes a notch or is cancelled. With 60, 50 and then -110 the sum goes back to zero
// without reaching 120, so nothing changes.
TEST_F(SpinEdit, TheWheelStepsOncePerNotchAndAddsUpSmallerTurnsToNotches) {
    struct Row {
        const char* name;
        std::function<void()> turn;
        Texts changes;  // from "5", bounds 0 and 7; every row turns whole notches in all
    };
    // A touchpad reports pixels as well, and angles in small steps.
    const auto turn = [this](std::vector<int> angles, bool touchpad = false) {
        // The returned lambda copies the angles and the flag so it can run later from the row
        // table; for a touchpad the pixel delta is a quarter of the angle.
        return [this, angles, touchpad] {
            for (int angle : angles) TurnWheel(View(), angle, touchpad ? angle / 4 : 0);
        };
    };
    const Row rows[] = {
        {"one notch away", turn({120}), {"6"}},
        {"one notch towards", turn({-120}), {"4"}},
        {"two notches at once", turn({240}), {"6", "7"}},
        {"past the bound", turn({480}), {"6", "7"}},
        {"a touchpad's small turns, a notch in all", turn({30, 30, 30, 30}, true), {"6"}},
        {"small turns short of a notch, and back", turn({60, 50, -110}, true), {}},
        {"over the up button", [this] { TurnWheel(UpButton(), 120); }, {"6"}},
        {"disabled",
         [this] {
             // A disabled control takes no wheel step; enabling it again restores it for the next
             // row.
             spin->SetEnabled(false);
             TurnWheel(View(), 120);
             spin->SetEnabled(true);
         },
         {}},
    };
    // Because each row's turns add up to whole notches, no leftover part of a notch carries into
    // the next row.
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp("5", 0, 7);
        row.turn();
        EXPECT_EQ(changes, row.changes);
        EXPECT_EQ(beeps, 0);
    }
}

// Typing is not clamped. Only when the focus leaves is a number outside differing bounds held to
// them, raising OnChange once. A text that does not parse, such as "-" or "", stays as typed
// rather than being replaced with MinValue.
TEST_F(SpinEdit, ATypedNumberIsHeldToTheBoundsOnlyWhenTheFocusLeaves) {
    struct Row {
        const char* name;
        int min, max;
        const char* typed;
        QString left;
    };
    const Row rows[] = {
        {"above the upper bound", 0, 10, "50", "10"},
        {"below the lower bound", 0, 10, "-5", "0"},
        {"inside", 0, 10, "7", "7"},
        {"equal bounds", 0, 0, "-5", "-5"},
        {"equal bounds other than 0", 5, 5, "99", "99"},
        {"not a number", 1, 10, "-", "-"},
        {"empty", 1, 10, "", ""},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The focus is put back on the spin edit on each row because the previous row's Tab moved
        // it to the other edit.
        spin->SetFocus();
        SetUp("", row.min, row.max);
        QTest::keyClicks(View(), row.typed);
        EXPECT_EQ(spin->Text(), row.typed);
        // The changes from typing are dropped so that only the change made on leaving is checked.
        changes.clear();
        QTest::keyClick(View(), Qt::Key_Tab);
        // If the Tab did not move the focus, the leave-time clamp never ran, so the row's
        // remaining checks would mean nothing.
        ASSERT_TRUE(other->Focused());
        EXPECT_EQ(spin->Text(), row.left);
        EXPECT_EQ(View()->text(), row.left);
        EXPECT_EQ(changes, row.left == row.typed ? Texts{} : Texts{row.left});
    }
}

// Trace: the typed "1" replaces the selected "0", then "12". The pastes append "3" and then "a b",
// unfiltered. Select all and cut leave "". Up reads "" as MinValue 0 and gives "1". SetText("1")
// and SetValue(1) match the text and raise nothing, and MaxValue 10 leaves it. Typing "5" at the
// end gives "15", and Tab clamps it to "10".
TEST_F(SpinEdit, EveryRealChangeOfTheTextRaisesOnChangeOnceAndAnEqualTextNone) {
    ShowActive();
    SetUp("0", 0, 0);
    spin->SetFocus();                // selects the whole text
    QTest::keyClicks(View(), "12");  // typed over the selection
    Paste("3");                      // pasted
    Paste("a b");                    // a pasted text is not tested
    QTest::keyClick(View(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(View(), Qt::Key_X, Qt::ControlModifier);  // cut
    QTest::keyClick(View(), Qt::Key_Up);                      // stepped from "" read as 0
    spin->SetText("1");
    spin->SetValue(1);
    spin->SetMaxValue(10);
    QTest::keyClick(View(), Qt::Key_End);
    QTest::keyClicks(View(), "5");
    QTest::keyClick(View(), Qt::Key_Tab);  // bounded on leaving
    EXPECT_EQ(changes, (Texts{"1", "12", "123", "123a b", "", "1", "15", "10"}));
    EXPECT_EQ(beeps, 0);
}

// Only digits, signs and the current locale's decimal separator are let through. Other characters,
// Enter, and input-method commits of refused characters each beep once and leave the text;
// Backspace and Escape are not refused.
TEST_F(SpinEdit, KeysThatAreNotPartOfANumberAreRefusedWithABeep) {
    struct Row {
        const char* name;
        std::function<void()> press;
        QString text;  // from "12", with the caret at the end
        int beeps;
    };
    // The key code is unknown and only the text is set, so the filter must judge by the text
    // rather than by the key.
    const auto type = [this](const QString& text) {
        return [this, text] {
            QTest::sendKeyEvent(QTest::Click, View(), Qt::Key_unknown, text, Qt::NoModifier);
        };
    };
    const auto key = [this](Qt::Key key) { return [this, key] { QTest::keyClick(View(), key); }; };
    // Delivers text the way an input method commits it, without key events, so the same filter is
    // checked on that path.
    const auto commit = [this](const QString& text) {
        return [this, text] {
            QInputMethodEvent event;
            event.setCommitString(text);
            QCoreApplication::sendEvent(View(), &event);
        };
    };
    const Row rows[] = {
        {"a digit", type("3"), "123", 0},
        {"a plus", type("+"), "12+", 0},
        {"a minus", type("-"), "12-", 0},
        {"the locale's decimal separator", type(","), "12,", 0},
        {"another decimal separator", type("."), "12", 1},
        {"a letter", type("a"), "12", 1},
        {"a Cyrillic letter", type("ж"), "12", 1},
        {"a space", type(" "), "12", 1},
        {"a character beyond 16 bits", type("😀"), "12", 1},
        {"Enter", key(Qt::Key_Return), "12", 1},
        {"Enter on the keypad", key(Qt::Key_Enter), "12", 1},
        {"Backspace", key(Qt::Key_Backspace), "1", 0},
        {"Escape", key(Qt::Key_Escape), "12", 0},
        {"a digit from an input method", commit("3"), "123", 0},
        {"a letter from an input method", commit("x"), "12", 1},
    };
    // The default locale is saved and switched to Russian so that "," is the decimal separator and
    // "." is not; it is restored after the loop.
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ShowActive();
    spin->SetFocus();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp("12", 0, 0);
        QTest::keyClick(View(), Qt::Key_End);
        row.press();
        EXPECT_EQ(spin->Text(), row.text);
        EXPECT_EQ(View()->text(), row.text);
        EXPECT_EQ(beeps, row.beeps);
        // The focus stays on the spin edit even after Enter or Escape.
        EXPECT_TRUE(spin->Focused());
    }
    QLocale::setDefault(locale);
}

// Focus gained by Tab, by SetFocus or by pressing an arrow button selects all five characters
// before OnEnter runs; a click into the text leaves nothing selected.
TEST_F(SpinEdit, EntrySelectsTheWholeTextUnlessByAClickIntoTheText) {
    struct Row {
        const char* name;
        std::function<void()> enter;
        int selected;  // as OnEnter sees it
    };
    const Row rows[] = {
        {"Tab", [this] { QTest::keyClick(other->View(), Qt::Key_Tab); }, 5},
        {"SetFocus", [this] { spin->SetFocus(); }, 5},
        {"click into the text",
         [this] {
             QTest::mouseClick(View(), Qt::LeftButton, {}, {5, 10});
         },
         0},
        {"press on a button", [this] { QTest::mouseClick(UpButton(), Qt::LeftButton); }, 5},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The focus is moved away first so each row's action is a real entry, and ClearSelection
        // makes any selection of 5 come from the entry, not from SetText.
        other->SetFocus();
        SetUp("12345", 0, 0);
        spin->ClearSelection();
        // -1 shows that OnEnter never ran.
        int selected = -1;
        spin->OnEnter = [&](TComponent*) { selected = spin->SelLength(); };
        row.enter();
        EXPECT_TRUE(spin->Focused());
        EXPECT_EQ(QApplication::focusWidget(), View());
        EXPECT_EQ(selected, row.selected);
    }
}

// A press steps at once and starts the widget's timer at 400 ms. Each firing steps again and sets
// 100 ms, and a release stops the timer.
TEST_F(SpinEdit, HoldingAButtonRepeatsTheStepAfter400msThenEvery100ms) {
    ShowActive();
    SetUp("0", 0, 0);
    QTimer* timer = View()->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // QTimer treats a timer event carrying its own id as expiry, so sending one directly stands in
    // for waiting and keeps the test independent of real time.
    const auto tick = [timer] {  // the timer's time has come
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
    };
    QTest::mousePress(UpButton(), Qt::LeftButton);
    EXPECT_EQ(changes, Texts{"1"});  // at once on the press
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 400);
    tick();
    EXPECT_EQ(timer->interval(), 100);
    tick();
    QTest::mouseRelease(UpButton(), Qt::LeftButton);
    EXPECT_FALSE(timer->isActive());
    // One step from the press and one from each of the two ticks.
    EXPECT_EQ(changes, (Texts{"1", "2", "3"}));

    QTest::mousePress(DownButton(), Qt::LeftButton);
    tick();
    // Once the button is no longer down, the next firing stops the timer without stepping: the
    // first tick steps from 2 to 1, and the second only stops.
    DownButton()->setDown(false);  // as when the pointer leaves the button held down
    tick();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(changes, (Texts{"1", "2", "3", "2", "1"}));
    QTest::mouseRelease(DownButton(), Qt::LeftButton);
}

// With both border styles, the arrow buttons lie inside the line edit, stacked at a shared left
// edge, and the caret at the end of a long text stays to their left. The buttons take no focus,
// and MaxLength stays 0, meaning no limit is set.
TEST_F(SpinEdit, TheButtonsSitInsideTheFrameAtTheRightEndAndTheTextStopsShortOfThem) {
    EXPECT_EQ(spin->Width(), 121);
    EXPECT_EQ(spin->Height(), 22);
    // Forty digits overflow the width, so End scrolls the text and puts the caret at the right
    // end, beside the buttons.
    spin->SetText(QString(40, u'8'));
    ShowActive();
    for (bool ctl3D : {true, false}) {
        SCOPED_TRACE(ctl3D ? "3D border" : "flat border");
        spin->SetCtl3D(ctl3D);
        spin->SetFocus();
        QTest::keyClick(View(), Qt::Key_End);
        View()->grab();  // the line edit scrolls its text as it paints
        const QRect up = UpButton()->geometry();
        const QRect down = DownButton()->geometry();
        EXPECT_TRUE(View()->rect().contains(up));
        EXPECT_TRUE(View()->rect().contains(down));
        EXPECT_EQ(up.left(), down.left());
        // QRect's bottom is inclusive, so adding 1 puts the down button on the row right after the
        // up button ends.
        EXPECT_EQ(up.bottom() + 1, down.top());
        const QRect caret = View()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_LT(caret.center().x(), up.left());
        EXPECT_EQ(UpButton()->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(spin->MaxLength(), 0);
}

}  // namespace
