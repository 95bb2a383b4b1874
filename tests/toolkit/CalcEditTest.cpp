// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "CalcEdit.h"
#include "Calculator.h"
#include "QStringPrinting.h"
#include "TestControls.h"

namespace {

using Texts = std::vector<QString>;

// Set up as the page count of the main window: three characters, whole numbers, 0 to 999.
class CalcEdit : public FormFixture {
protected:
    CalcEdit() {
        other->SetBounds(10, 10, 121, 21);
        calc->SetBounds(10, 40, 121, 21);
        calc->SetMaxLength(3);
        calc->SetDecimalPlaces(0);
        calc->SetMinValue(0);
        calc->SetMaxValue(999);
        // OnChange records the text as it stands when the event fires, so a test can check both
        // how many changes came and what each one saw.
        calc->OnChange = [this](TComponent*) { changes.push_back(calc->Text()); };
    }
    QLineEdit* View() const { return static_cast<QLineEdit*>(calc->View()); }
    void OpenCalculator() {
        // The calculator opens through a click on the edit's tool button, and the popup must exist
        // once the click returns.
        QTest::mouseClick(View()->findChild<QToolButton*>(), Qt::LeftButton);
        ASSERT_NE(calc->CalculatorPopup(), nullptr);
    }

    TEdit* other = Add<TEdit>();  // first in tab order: it has the focus when the form shows
    TRxCalcEdit* calc = Add<TRxCalcEdit>();
    Texts changes;  // the text as each OnChange saw it
};

TEST_F(CalcEdit, KeysThatWouldSpoilTheNumberAreRefusedAndTheOthersTaken) {
    struct Row {
        const char* name;
        int maxLength, decimalPlaces;
        QString start;
        const char* keys;
        QString text;
    };
    // Each row gives the settings, the start text, the typed keys and the text expected
    // afterwards. For example, "a minus sign" types "-5" into empty text: the minus is refused and
    // the 5 taken, so the text is "5" and one change is recorded. Rows that allow decimal places
    // set MaxLength to 0.
    const Row rows[] = {
        {"digits", 3, 0, "", "042", "042"},
        {"a letter", 3, 0, "12", "a", "12"},
        {"a minus sign", 3, 0, "", "-5", "5"},
        {"past MaxLength", 3, 0, "123", "4", "123"},
        {"a separator without decimal places", 3, 0, "1", ".", "1"},
        {"a separator with decimal places", 0, 2, "1", ".5", "1.5"},
        {"a comma as the separator", 0, 2, "1", ",5", "1,5"},
        {"a second separator", 0, 2, "1.5", ".", "1.5"},
        {"a fraction digit past DecimalPlaces", 0, 2, "1.25", "1", "1.25"},
        {"a space", 0, 2, "1", " ", "1"},
    };
    ShowActive();
    calc->SetFocus();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calc->SetMaxLength(row.maxLength);
        calc->SetDecimalPlaces(row.decimalPlaces);
        calc->SetText(row.start);
        // End puts the caret after the start text, so the keys are added at its end.
        QTest::keyClick(View(), Qt::Key_End);
        // Cleared after SetText, so only the typed keys are counted.
        changes.clear();
        QTest::keyClicks(View(), row.keys);
        EXPECT_EQ(calc->Text(), row.text);
        EXPECT_EQ(View()->text(), row.text);
        // One change for each key taken.
        EXPECT_EQ(changes.size(), static_cast<size_t>(row.text.size() - row.start.size()));
    }
}

TEST_F(CalcEdit, OnlyANumberCanBePastedAndItRaisesOnChangeOnce) {
    ShowActive();
    calc->SetFocus();
    // Each refused text breaks one setting: a letter, a minus sign, a separator with no decimal
    // places, or four characters against MaxLength 3. The text stays empty after each paste.
    for (const char* refused : {"12a", "-5", "1.5", "1234"}) {
        QGuiApplication::clipboard()->setText(refused);
        QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(calc->Text(), "") << refused;
    }
    QGuiApplication::clipboard()->setText("42");
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    // Only "42" is recorded: the refused pastes raised nothing, and the accepted paste raised
    // OnChange once, not once for each character.
    EXPECT_EQ(changes, (Texts{"42"}));
}

TEST_F(CalcEdit, ValueReadsTheTextHeldToTheRangeAndNonNumbersAsZero) {
    struct Row {
        QString text;
        double value;
    };
    // Value reads the text against the range 0 to 999 with no decimal places: "1000" gives 999,
    // "-5" gives 0, "12.4" gives 12, "1e2" is read as 100, and text that is no number gives 0.
    const Row rows[] = {
        {"", 0},   {"5", 5},   {"999", 999}, {"007", 7},   {"7.", 7},    {"1000", 999},
        {"-5", 0}, {"abc", 0}, {".", 0},     {"12.4", 12}, {"1e2", 100},
    };
    for (const Row& row : rows) {
        calc->SetText(row.text);
        EXPECT_EQ(calc->Value(), row.value) << "text \"" << row.text.toStdString() << '"';
    }
}

TEST_F(CalcEdit, SetValueShowsTheValueReadBackAndZeroAsNothing) {
    struct Row {
        const char* name;
        int decimalPlaces;
        double value;
        QString text;
    };
    // Zero, and any value that rounds to zero, shows as empty text. A value below the range is
    // held to 0 and also shows as nothing. 2.5 with no decimals shows "3". 1.005 plus 1e-9 sits
    // above the halfway point, so it rounds up to "1.01". With two decimal places, 1.5 shows as
    // "1.5", not "1.50".
    const Row rows[] = {
        {"zero", 0, 0, ""},
        {"whole", 0, 36, "36"},
        {"above the range", 0, 1234, "999"},
        {"below the range", 0, -3, ""},
        {"rounded to no decimals", 0, 2.5, "3"},
        {"rounded to two decimals", 2, 1.005 + 1e-9, "1.01"},
        {"no trailing zeros", 2, 1.5, "1.5"},
        {"rounds to zero", 1, 0.04, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calc->SetDecimalPlaces(row.decimalPlaces);
        calc->SetValue(row.value);
        EXPECT_EQ(calc->Text(), row.text);
    }
}

TEST_F(CalcEdit, RightAlignedExceptWhileItHasTheFocus) {
    ShowActive();
    // Only the horizontal bits are compared, so vertical alignment flags don't affect the check.
    EXPECT_EQ(View()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    calc->SetFocus();
    EXPECT_EQ(View()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Tab moves the focus off the edit, and the alignment goes back to the right.
    QTest::keyClick(View(), Qt::Key_Tab);
    EXPECT_EQ(View()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(CalcEdit, LeavingShowsThePlainNumberWithoutRaisingOnChange) {
    struct Row {
        const char* typed;
        QString shown;
    };
    // On leaving, "007" is shown as "7" and "0" as nothing, the same forms SetValue gives.
    const Row rows[] = {{"007", "7"}, {"0", ""}, {"5", "5"}};
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        calc->SetFocus();
        calc->SetText("");
        QTest::keyClicks(View(), row.typed);
        // Cleared after typing, so only what happens on leaving and coming back is checked.
        changes.clear();
        QTest::keyClick(View(), Qt::Key_Tab);
        ASSERT_TRUE(other->Focused());
        EXPECT_EQ(calc->Text(), row.shown);
        EXPECT_EQ(View()->text(), row.shown);
        // The focus returns before the check, so neither leaving nor entering again may raise
        // OnChange.
        calc->SetFocus();
        EXPECT_EQ(changes, Texts{});
    }
}

TEST_F(CalcEdit, TheCalculatorsResultBecomesTheValueWithOneOnChange) {
    ShowActive();
    OpenCalculator();
    EXPECT_TRUE(calc->Focused());  // the press on the button gave the edit the focus
    // "=" works out 36 inside the popup. Return then closes it and hands the result to the edit.
    QTest::keyClicks(calc->CalculatorPopup(), "12*3=");
    QTest::keyClick(calc->CalculatorPopup(), Qt::Key_Return);
    EXPECT_EQ(calc->CalculatorPopup(), nullptr);
    EXPECT_EQ(calc->Value(), 36);
    EXPECT_EQ(changes, (Texts{"36"}));
}

TEST_F(CalcEdit, TheCalculatorStartsFromTheValueAndItsResultIsHeldToTheSettings) {
    struct Row {
        const char* name;
        QString start;
        const char* keys;
        QString text;
    };
    // The calculator starts from the edit's text. 7/2 is 3.5, which rounds to "4" with no decimal
    // places. 999+1 is held to 999. 5-9 gives -4, which is held to 0 and shown as nothing.
    // Dividing by zero is an error and leaves "5".
    const Row rows[] = {
        {"from the value", "5", "+2", "7"},           {"rounded", "7", "/2", "4"},
        {"above the range", "999", "+1", "999"},      {"below the range", "5", "-9", ""},
        {"an error changes nothing", "5", "/0", "5"},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calc->SetText(row.start);
        OpenCalculator();
        QTest::keyClicks(calc->CalculatorPopup(), row.keys);
        // Keypad Enter is used here, where the previous test used Return, so both keys are shown
        // to accept the result.
        QTest::keyClick(calc->CalculatorPopup(), Qt::Key_Enter);
        EXPECT_EQ(calc->Text(), row.text);
    }
}

TEST_F(CalcEdit, EscapeClosesTheCalculatorAndLeavesTheEditAlone) {
    // The text is set before the form shows, and changes are cleared after the popup opens, so
    // only Escape's effect is checked.
    calc->SetText("5");
    ShowActive();
    OpenCalculator();
    changes.clear();
    QTest::keyClicks(calc->CalculatorPopup(), "9+1");
    QTest::keyClick(calc->CalculatorPopup(), Qt::Key_Escape);
    EXPECT_EQ(calc->CalculatorPopup(), nullptr);
    EXPECT_EQ(calc->Text(), "5");
    EXPECT_EQ(changes, Texts{});
}

// The calculator is tested on its own, with each key fed as one character.
TEST(Calculator, WorksLeftToRightAsAPocketCalculator) {
    struct Row {
        const char* name;
        const char* keys;
        QString display;
    };
    // Operations apply from left to right: "2+3*4=" works out 5 and then 20. In "6*-2=" the minus
    // replaces the *, giving 6-2 = 4. The second point in "1..5" is ignored. B deletes the last
    // digit, and deleting the only digit shows "0". After an error only C clears the "E". ".1+.2="
    // shows "0.3".
    const Row rows[] = {
        {"a product", "12*3=", "36"},
        {"chained from left to right", "2+3*4=", "20"},
        {"a second operation replaces the first", "6*-2=", "4"},
        {"a negative result", "3-5=", "-2"},
        {"a fraction", "1.5+1.25=", "2.75"},
        {"one point only", "1..5", "1.5"},
        {"back space", "123B", "12"},
        {"back space to nothing", "1B", "0"},
        {"leading zeros dropped", "007", "7"},
        {"clear", "12+3C", "0"},
        {"division by zero", "5/0=", "E"},
        {"only clear leaves an error", "5/0=7+1", "E"},
        {"a new number after a result", "2+2=5", "5"},
        {"binary fractions rounded for showing", ".1+.2=", "0.3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TCalculator calculator;
        // Every key in the rows must be accepted by Press.
        for (const char* key = row.keys; *key; ++key) EXPECT_TRUE(calculator.Press(*key));
        EXPECT_EQ(calculator.Display(), row.display);
    }
    // Constructed with a start value, the calculator shows that value. Press returns false for a
    // key it does not know, including the zero character.
    TCalculator calculator(42);
    EXPECT_EQ(calculator.Display(), "42");
    EXPECT_FALSE(calculator.Press('x'));
    EXPECT_FALSE(calculator.Press(0));
}

}  // namespace
