// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Beep.h"
#include "Button.h"
#include "CalcEdit.h"
#include "Edit.h"
#include "SpinEdit.h"
#include "QStringPrinting.h"
#include "TestControls.h"

namespace {

using Texts = std::vector<QString>;

// A form with two edits, of which only the second is tested. Each OnChange of the tested edit
// appends the text it saw to changes, so a test can compare the whole sequence in one expectation.
class Edit : public FormFixture {
protected:
    Edit() {
        // The bounds keep the two views apart, so a mouse click at a point of the tested edit
        // reaches that edit and not the other one.
        other->SetBounds(10, 10, 121, 21);
        edit->SetBounds(10, 40, 121, 21);
        // The handler also checks the sender, so an OnChange raised with another control as sender
        // fails the test.
        edit->OnChange = [this](TComponent* sender) {
            EXPECT_EQ(sender, edit);
            changes.push_back(edit->Text());
        };
    }
    // The view is cast to a QLineEdit for the Qt-level checks and as the target of QTest events.
    QLineEdit* View() const { return static_cast<QLineEdit*>(edit->View()); }
    void Paste(const QString& text) { PasteInto(View(), text); }

    TEdit* other = Add<TEdit>();  // first in tab order: it has the focus when the form shows
    TEdit* edit = Add<TEdit>();
    Texts changes;  // the text as each OnChange saw it
};

// Typing "ab" raises two changes and the paste a third with "abcd". SetText("abcd") raises none
// because the text is equal, SetText("x") raises one, and Delete raises the fifth, which empties
// the text.
TEST_F(Edit, EveryChangeOfTheTextRaisesOnChangeOnceAndAnEqualTextNone) {
    ShowActive();
    edit->SetFocus();
    QTest::keyClicks(View(), "ab");
    Paste("cd");
    edit->SetText("abcd");
    edit->SetText("x");
    QTest::keyClick(View(), Qt::Key_Delete);  // the caret stands before the text that was set
    EXPECT_EQ(changes, (Texts{"a", "ab", "abcd", "x", ""}));
    EXPECT_EQ(View()->text(), "");
}

// With a maximum of 3, the fourth key and the paste are both dropped, so only three changes are
// raised; SetText afterwards is not cut.
TEST_F(Edit, MaxLengthBoundsWhatTheUserDoesButNotWhatCodeSets) {
    ShowActive();
    edit->SetMaxLength(3);
    edit->SetFocus();
    QTest::keyClicks(View(), "abcd");
    Paste("z");
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_EQ(changes, (Texts{"a", "ab", "abc"}));
    edit->SetText("longer than three");
    EXPECT_EQ(View()->text(), "longer than three");
}

// The first half uses an edit with no parent and so no view, which means the selection is held by
// the control itself. Replacing "ell" (start 1, length 3) with "EY" leaves the caret at 1 + 2 = 3
// with nothing selected.
TEST_F(Edit, SelectionIsHeldWithoutAViewAndFollowsTheUserWithOne) {
    TOwned<TEdit> loose(new TEdit(nullptr));
    loose->SetText("hello");
    loose->SetSelStart(1);
    loose->SetSelLength(3);
    EXPECT_EQ(loose->SelText(), "ell");
    loose->SetSelText("EY");
    EXPECT_EQ(loose->Text(), "hEYo");
    EXPECT_EQ(loose->SelStart(), 3);
    EXPECT_EQ(loose->SelLength(), 0);
    // From position 3 in "hEYo" one character is left, so a length of 99 is held to 1 and the
    // selection is "o".
    loose->SetSelLength(99);  // held within the text
    EXPECT_EQ(loose->SelText(), "o");

    ShowActive();
    edit->SetText("hello");
    edit->SetFocus();
    // Home and then Right put the caret at 1, and two Shift+Right select "el". Typing X replaces
    // them, giving "hXlo" with the caret after the X at 2.
    QTest::keyClick(View(), Qt::Key_Home);
    QTest::keyClick(View(), Qt::Key_Right);
    QTest::keyClick(View(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(View(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelText(), "el");
    QTest::keyClicks(View(), "X");
    EXPECT_EQ(edit->Text(), "hXlo");
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(Edit, SettingTheTextLeavesNothingSelected) {
    ShowActive();
    edit->SetText("1,2,3");
    edit->SetFocus();  // auto-selects
    // The focus selected the whole five-character text; this is the test's precondition, so the
    // test stops if it does not hold.
    ASSERT_EQ(edit->SelLength(), 5);
    // Replacing the text must clear both the control's selection and the selection the view shows.
    edit->SetText("4,5,6");
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_FALSE(View()->hasSelectedText());
}

// Each row enters the edit a different way. The value selected is the selection length expected
// both while OnEnter runs and after it: a click places the caret and leaves nothing selected.
TEST_F(Edit, TheWholeTextIsSelectedOnEntryUnlessByAMouseClickIntoTheEdit) {
    struct Row {
        const char* name;
        bool autoSelect;
        std::function<void()> enter;
        int selected;
    };
    const auto tab = [this] { QTest::keyClick(other->View(), Qt::Key_Tab); };
    // The point (5, 10) lies inside the edit's 121 by 21 bounds, near its left end.
    const auto click = [this] { QTest::mouseClick(View(), Qt::LeftButton, {}, {5, 10}); };
    const Row rows[] = {
        {"Tab", true, tab, 5},
        {"SetFocus", true, [this] { edit->SetFocus(); }, 5},
        {"mouse click", true, click, 0},
        {"Tab without AutoSelect", false, tab, 0},
    };
    edit->SetText("hello");
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts with the focus on the other edit and the selection cleared, so a
        // selection left by an earlier row cannot pass for this row's.
        other->SetFocus();
        edit->ClearSelection();
        edit->SetAutoSelect(row.autoSelect);
        bool selectedBeforeOnEnter = false;
        // OnEnter records whether the selection was already made when it ran, not only after entry
        // ended.
        edit->OnEnter = [&](TComponent*) {
            selectedBeforeOnEnter = edit->SelLength() == row.selected;
        };
        row.enter();
        EXPECT_TRUE(edit->Focused());
        EXPECT_TRUE(selectedBeforeOnEnter);
        EXPECT_EQ(edit->SelLength(), row.selected);
        EXPECT_EQ(View()->selectedText().size(), row.selected);
    }
}

// The form is never shown, so copying works from the selection held by the control.
TEST_F(Edit, CopyPutsTheSelectionOnTheClipboardAndNothingWhenNoneIsSelected) {
    struct Row {
        const char* name;
        int start, length;
        QString clipboard;
    };
    const Row rows[] = {
        {"nothing selected", 2, 0, "before"},
        {"a part", 2, 3, "2,3"},
        {"all", 0, 7, "1,2,3,4"},
    };
    edit->SetText("1,2,3,4");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The clipboard first gets a known text, so the row with nothing selected can show that
        // copying left the clipboard untouched.
        QGuiApplication::clipboard()->setText("before");
        edit->SetSelStart(row.start);
        edit->SetSelLength(row.length);
        edit->CopyToClipboard();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), row.clipboard);
    }
}

TEST_F(Edit, TheSelectionOutlivesTheFocusAndIsCopiedFromAnUnfocusedEdit) {
    ShowActive();
    edit->SetText("1,2,3");
    QTest::keyClick(other->View(), Qt::Key_Tab);
    // This Tab leaves the edit; with only two controls in the tab order, the focus goes back to
    // the other edit.
    QTest::keyClick(View(), Qt::Key_Tab);
    ASSERT_TRUE(other->Focused());
    EXPECT_EQ(edit->SelLength(), 5);
    EXPECT_FALSE(View()->hasSelectedText()) << "kept, but not shown while unfocused";
    // Clearing the clipboard first means any text found afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    edit->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,2,3");
}

// Hears the keys that the focused control leaves to its form.
class TKeyListener : public TWinControl {
public:
    explicit TKeyListener(TComponent* owner) : TWinControl(owner) {}
    bool Heard(int key) const { return std::count(FHeard.begin(), FHeard.end(), key) > 0; }
    void Forget() { FHeard.clear(); }

protected:
    // Records every key it is offered and returns false, so the key stays untaken and a button's
    // mnemonic can still act on it.
    bool DialogKey(int key, Qt::KeyboardModifiers) override {
        FHeard.push_back(key);
        return false;
    }

private:
    std::vector<int> FHeard;
};

// The edit and every kind made on it, with a control that hears what the form hears.
class EditKinds : public FormFixture {};

// For every kind of edit and every key row: Alt combinations type nothing and are left to the
// form, or click the button whose mnemonic they match. AltGr combinations type, except where a
// digits-only edit refuses the character.
TEST_F(EditKinds, AltWithAKeyTypesNothingInAnyEditAndGoesToTheFormWhileAltGrTypes) {
    struct Kind {
        const char* name;
        TCustomEdit* edit;
        bool digitsOnly;
    };
    const Kind kinds[] = {
        {"edit", Add<TEdit>(), false},
        {"combo edit", Add<TComboEdit>(), false},
        {"calc edit", Add<TRxCalcEdit>(), true},
        {"spin edit", Add<TSpinEdit>(), true},
    };
    // The listener and the button are on the same form as the edits, so they see what the focused
    // edit leaves to its form.
    auto* listener = Add<TKeyListener>();
    auto* button = Add<TButton>();
    button->SetCaption("&Mnemonic");
    int clicks = 0;
    button->OnClick = [&](TComponent*) { ++clicks; };
    struct Row {
        const char* name;
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool types;  // as typing does: a digits-only edit refuses what is not a digit
        bool clicks;
    };
    // AltGr, the third level of a layout, reaches Qt as the group switch or, on some systems,
    // as Ctrl+Alt.
    const auto euro = static_cast<Qt::Key>(0x20AC);
    const Row rows[] = {
        {"Alt and a letter", Qt::Key_D, "d", Qt::AltModifier, false, false},
        {"Alt, Shift and a letter", Qt::Key_D, "D", Qt::AltModifier | Qt::ShiftModifier, false,
         false},
        {"Alt and a digit", Qt::Key_7, "7", Qt::AltModifier, false, false},
        {"Alt and a button's mnemonic", Qt::Key_M, "m", Qt::AltModifier, false, true},
        {"AltGr as the group switch", euro, "€", Qt::GroupSwitchModifier, true,
         false},
        {"AltGr as Ctrl+Alt", euro, "€", Qt::ControlModifier | Qt::AltModifier, true,
         false},
        {"AltGr and a digit", Qt::Key_5, "5", Qt::GroupSwitchModifier, true, false},
    };
    // A no-op handler replaces the beep for this loop, and passing nullptr at the end restores the
    // default.
    SetBeepHandler([] {});
    ShowActive();
    for (const Kind& kind : kinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
            kind.edit->SetText("");
            kind.edit->SetFocus();
            listener->Forget();
            clicks = 0;
            // The key is sent to whichever widget Qt reports as focused.
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), row.key, row.text,
                                row.modifiers);
            // For a calc edit with "AltGr as the group switch", the row types but "€" is not a
            // digit, so nothing is typed. With "AltGr and a digit", "5" is typed in every kind of
            // edit.
            const bool typed = row.types && (!kind.digitsOnly || row.text.front().isDigit());
            EXPECT_EQ(kind.edit->Text(), typed ? row.text : QString());
            // The form hears the key only when the edit does not type it and no button takes it as
            // a mnemonic.
            EXPECT_EQ(listener->Heard(row.key), !row.types && !row.clicks) << "left to the form";
            // A button pressed by its mnemonic shows itself pressed for a moment first.
            const bool clicked = QTest::qWaitFor([&] { return clicks > 0; }, row.clicks ? 2000 : 0);
            EXPECT_EQ(clicked, row.clicks);
            EXPECT_EQ(clicks, row.clicks ? 1 : 0);
        }
    }
    SetBeepHandler(nullptr);
}

}  // namespace
