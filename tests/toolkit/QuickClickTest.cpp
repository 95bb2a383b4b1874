// SPDX-License-Identifier: GPL-3.0-or-later
// A quick second click is still a click: Qt delivers it as a double-click event in place of the
// press, and it must move the focus as any click does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "ComboEdit.h"
#include "Edit.h"
#include "Label.h"
#include "TestControls.h"

namespace {

// A combo edit, an edit after it in tab order, and a sentence whose click focuses the combo
// edit, as the step sentences of the main window do.
class QuickClick : public FormFixture {
protected:
    QuickClick() {
        combo->SetBounds(10, 10, 121, 21);
        combo->SetText("1,2,3");
        combo->OnButtonClick = [this](TComponent*) { focusedAtButtonClick = combo->Focused(); };
        other->SetBounds(10, 40, 121, 21);
        sentence->SetBounds(10, 70, 80, 17);
        sentence->SetCaption("Копируйте");
        sentence->OnClick = [this](TComponent*) { combo->SetFocus(); };
    }
    QWidget* ComboButton() const { return combo->View()->findChild<QToolButton*>(); }
    // The second click of a double click, as Qt hands it to a widget: the double-click event
    // stands where the press would, and the release follows.
    static void SecondClick(QWidget* widget, QPoint at) {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }

    TComboEdit* combo = Add<TComboEdit>();
    TEdit* other = Add<TEdit>();
    TLabel* sentence = Add<TLabel>();
    bool focusedAtButtonClick = false;
};

TEST_F(QuickClick, ASecondClickSoonAfterTheFirstMovesTheFocusBack) {
    struct Row {
        const char* name;
        std::function<QWidget*()> target;
        QPoint at;
    };
    const Row rows[] = {
        {"into the combo edit's text", [this] { return combo->View(); }, {10, 10}},
        {"on the combo edit's button", [this] { return ComboButton(); }, {5, 5}},
        {"on a sentence that focuses the combo edit", [this] { return sentence->View(); }, {5, 5}},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* target = row.target();
        QTest::mouseClick(target, Qt::LeftButton, {}, row.at);
        ASSERT_TRUE(combo->Focused());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(other->Focused());
        focusedAtButtonClick = false;
        SecondClick(target, row.at);
        EXPECT_TRUE(combo->Focused());
        EXPECT_EQ(QApplication::focusWidget(), combo->View());
        if (target == ComboButton()) {
            EXPECT_TRUE(focusedAtButtonClick) << "the edit is focused before the button acts";
        }
    }
}

}  // namespace
