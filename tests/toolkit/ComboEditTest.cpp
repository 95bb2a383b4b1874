// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "ComboEdit.h"
#include "TestControls.h"

namespace {

// The copy button of a page list: its handler copies the sender's selection.
class ComboEdit : public FormFixture {
protected:
    // "1,2,3,4" is seven characters, the count the selection checks expect. The clipboard starts
    // as "before", so a test can tell whether anything was copied.
    ComboEdit() {
        other->SetBounds(10, 10, 121, 21);
        edit->SetBounds(10, 40, 200, 21);
        edit->SetText("1,2,3,4");
        // The handler counts presses and copies the sender's selection, so the clipboard shows
        // what was selected when the button was pressed.
        edit->OnButtonClick = [this](TComponent* sender) {
            ++presses;
            static_cast<TCustomEdit*>(sender)->CopyToClipboard();
        };
        QGuiApplication::clipboard()->setText("before");
    }
    QLineEdit* View() const { return static_cast<QLineEdit*>(edit->View()); }
    QToolButton* Button() const { return View()->findChild<QToolButton*>(); }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }

    TEdit* other = Add<TEdit>();  // first in tab order: it has the focus when the form shows
    TComboEdit* edit = Add<TComboEdit>();
    int presses = 0;
};

TEST_F(ComboEdit, APressFocusesTheEditAndOnlyAPressOnTheButtonSelectsAllFirst) {
    struct Row {
        const char* name;
        std::function<void()> press;
        int selected;
        QString clipboard;
    };
    // A press on the button focuses the edit and selects all seven characters before the handler
    // copies them. A click into the text at x 5 focuses the edit without selecting anything or
    // raising the handler, so the clipboard keeps "before".
    const Row rows[] = {
        {"on the button", [this] { QTest::mouseClick(Button(), Qt::LeftButton); }, 7, "1,2,3,4"},
        {"into the text",
         [this] {
             QTest::mouseClick(View(), Qt::LeftButton, {}, {5, 10});
         },
         0, "before"},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts with the focus on the other edit and nothing selected.
        other->SetFocus();
        edit->ClearSelection();
        QGuiApplication::clipboard()->setText("before");
        row.press();
        EXPECT_TRUE(edit->Focused());
        EXPECT_EQ(QApplication::focusWidget(), View());
        EXPECT_EQ(edit->SelLength(), row.selected);
        EXPECT_EQ(Clipboard(), row.clipboard);
    }
    // Only the row that pressed the button raised the handler.
    EXPECT_EQ(presses, 1);
}

TEST_F(ComboEdit, PressingTheButtonOfTheFocusedEditWithNothingSelectedCopiesNothing) {
    ShowActive();
    edit->SetFocus();
    // The caret is placed with nothing selected. The edit already has the focus, so the press
    // selects nothing and the copy leaves the clipboard alone.
    edit->SetSelStart(2);
    QTest::mouseClick(Button(), Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(edit->SelLength(), 0);  // the press does not select anew
    EXPECT_EQ(Clipboard(), "before");
}

TEST_F(ComboEdit, AltDownInTheEditPressesTheButton) {
    ShowActive();
    edit->SetFocus();
    QTest::keyClick(View(), Qt::Key_Down);
    // A plain Down key does not press the button, but Alt+Down does, and the copy takes the whole
    // text.
    EXPECT_EQ(presses, 0);
    QTest::keyClick(View(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Clipboard(), "1,2,3,4");
}

TEST_F(ComboEdit, TheButtonTakesNoFocusAndTheTextStopsShortOfIt) {
    edit->SetButtonHint("Копировать");
    // One hundred characters overflow the 200-pixel edit, so End scrolls the text, and the caret
    // must stay left of the button.
    edit->SetText(QString(100, u'8'));
    ShowActive();
    edit->SetFocus();
    QTest::keyClick(View(), Qt::Key_End);
    View()->grab();  // the line edit scrolls its text as it paints
    EXPECT_EQ(Button()->focusPolicy(), Qt::NoFocus);
    const QRect button = Button()->geometry();
    EXPECT_TRUE(View()->rect().contains(button));
    const QRect caret = View()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_LT(caret.center().x(), button.left());  // the caret after the last character
    edit->SetBounds(10, 40, 300, 21);
    // Widening the edit by 100 pixels moves the button's right edge by the same 100.
    EXPECT_EQ(Button()->geometry().right(), button.right() + 100);  // it keeps to the right end
    // The hint text becomes the button's tooltip only once ShowHint is on.
    EXPECT_EQ(Button()->toolTip(), "");
    edit->SetShowHint(true);
    EXPECT_EQ(Button()->toolTip(), "Копировать");
}

TEST_F(ComboEdit, SelectingAllAndTypingNeedDirectInputAndNoReadOnly) {
    struct Row {
        const char* name;
        bool readOnly, directInput;
        bool typing;
    };
    // Each row gives ReadOnly, DirectInput and whether typing should work. Selecting on entry,
    // SelectAll and typing all follow that last column together.
    const Row rows[] = {
        {"typing allowed", false, true, true},
        {"read-only", true, true, false},
        {"direct input off", false, false, false},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        other->SetFocus();
        edit->SetText("1,2,3,4");
        edit->SetReadOnly(row.readOnly);
        edit->SetDirectInput(row.directInput);
        // With typing allowed all seven characters are selected, otherwise none.
        const int all = row.typing ? 7 : 0;
        QTest::keyClick(other->View(), Qt::Key_Tab);  // auto-select on entry selects all
        EXPECT_EQ(edit->SelLength(), all);
        edit->ClearSelection();
        edit->SelectAll();
        EXPECT_EQ(edit->SelLength(), all);
        QTest::keyClick(View(), Qt::Key_End);
        QTest::keyClicks(View(), ",5");
        EXPECT_EQ(edit->Text(), row.typing ? "1,2,3,4,5" : "1,2,3,4");
        // The button is pressed in every row, so three presses are expected in all.
        QTest::mouseClick(Button(), Qt::LeftButton);  // the button works either way
    }
    EXPECT_EQ(presses, 3);
}

}  // namespace
