// SPDX-License-Identifier: GPL-3.0-or-later
// An edit keeps its selection when the focus leaves, but shows it only while it has the focus,
// unless HideSelection is off: the user can always tell which edit the keys go to.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "Edit.h"
#include "TestControls.h"

namespace {

class HideSelection : public FormFixture {
protected:
    HideSelection() {
        int top = 10;
        for (TEdit* edit : edits) {
            edit->SetBounds(10, top, 121, 21);
            top += 30;
        }
        edits[0]->SetText("17");
        edits[1]->SetText("1,2,3");
        edits[2]->SetText("4,5,6,7");
    }
    static QLineEdit* View(TEdit* edit) { return static_cast<QLineEdit*>(edit->View()); }

    std::vector<TEdit*> edits{Add<TEdit>(), Add<TEdit>(), Add<TEdit>()};
};

TEST_F(HideSelection, OnlyTheFocusedEditShowsItsSelectionUnlessTurnedOff) {
    struct Row {
        const char* name;
        bool hide;
    };
    EXPECT_TRUE(edits[0]->HideSelection()) << "on by default";
    ShowActive();
    for (const Row& row : {Row{"HideSelection on", true}, Row{"HideSelection off", false}}) {
        SCOPED_TRACE(row.name);
        for (TEdit* edit : edits) edit->SetHideSelection(row.hide);
        // Once round the form: every edit has been entered, and selected all on entry.
        edits[0]->SetFocus();
        for (int tab = 1; tab <= 3; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (int tab = 1; tab <= 3; ++tab) {
            SCOPED_TRACE(testing::Message() << "after Tab " << tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            for (TEdit* edit : edits) {
                SCOPED_TRACE(edit->Text().toStdString());
                const bool shown = edit->Focused() || !row.hide;
                EXPECT_EQ(edit->SelText(), edit->Text()) << "the selection is kept";
                EXPECT_EQ(View(edit)->selectedText(), shown ? edit->Text() : QString());
            }
        }
    }
}

TEST_F(HideSelection, ASelectionMadeWhileUnfocusedShowsWhenTheFocusComesAndIsCopied) {
    TEdit* edit = edits[1];
    edit->SetAutoSelect(false);
    ShowActive();
    edit->SetSelStart(2);
    edit->SetSelLength(3);
    EXPECT_FALSE(View(edit)->hasSelectedText());
    edit->SetFocus();
    EXPECT_EQ(View(edit)->selectedText(), "2,3");
    QTest::keyClick(View(edit), Qt::Key_Tab);
    EXPECT_FALSE(View(edit)->hasSelectedText());
    QGuiApplication::clipboard()->clear();
    edit->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2,3");
}

}  // namespace
