// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Errors.h"
#include "TestControls.h"

namespace {

// Three traced controls, added in this order, which the tests rely on as the tab order; each
// writes the messages it gets into the shared trace under its id.
class WinControl : public FormFixture {
protected:
    TTracedControl* a = Add<TTracedControl>(&seen, 1);
    TTracedControl* b = Add<TTracedControl>(&seen, 2);
    TTracedControl* c = Add<TTracedControl>(&seen, 3);
};

// Nothing is sent before a handle exists, or when a value stays the same. SetLeft, Hide, SetTop
// and Show each send one WM_WINDOWPOSCHANGED, and a repeated SetEnabled(false) sends a single
// WM_ENABLE.
TEST_F(WinControl, GeometryMessagesFollowEveryRealChangeOnceTheWindowExists) {
    a->SetBounds(1, 2, 30, 40);
    ExpectTrace(seen, {});  // no window yet
    a->HandleNeeded();
    a->SetBounds(1, 2, 30, 40);
    ExpectTrace(seen, {});  // nothing changed
    a->SetLeft(5);
    a->Hide();
    a->SetTop(9);  // hidden controls still report moves
    a->Show();
    a->SetEnabled(false);
    a->SetEnabled(false);
    ExpectTrace(seen, {{1, WM_WINDOWPOSCHANGED},
                       {1, WM_WINDOWPOSCHANGED},
                       {1, WM_WINDOWPOSCHANGED},
                       {1, WM_WINDOWPOSCHANGED},
                       {1, WM_ENABLE}});
    EXPECT_EQ(a->View(), nullptr) << "a hidden form's controls have no widgets yet";
    // The widget is made only now and takes the geometry and enabled state set earlier.
    Form->ViewNeeded();
    EXPECT_EQ(a->View()->geometry(), QRect(5, 9, 30, 40));
    EXPECT_FALSE(a->View()->isEnabled());
}

TEST_F(WinControl, FocusMovesSendExitToTheLoserThenEnterToTheGainer) {
    Form->Show();
    ExpectTrace(seen, {{1, CM_ENTER}});  // the first in tab order gets the focus on showing
    c->SetFocus();
    ExpectTrace(seen, {{1, CM_EXIT}, {3, CM_ENTER}});
    // Setting the focus on the control that already has it sends nothing.
    c->SetFocus();
    ExpectTrace(seen, {});
    EXPECT_TRUE(c->Focused());
    EXPECT_EQ(Form->ActiveControl(), c);
}

TEST_F(WinControl, ControlsThatCannotTakeTheFocusAreSkippedAndRefuseIt) {
    Form->Show();
    // Cleared twice: first the entry from showing, then the WM_ENABLE from disabling b.
    seen.clear();
    b->SetEnabled(false);
    seen.clear();
    b->SetFocus();
    EXPECT_FALSE(b->Focused());
    // Tab skips the disabled b in both directions and wraps from the last control to the first.
    QTest::keyClick(a->View(), Qt::Key_Tab);
    ExpectTrace(seen, {{1, CM_EXIT}, {3, CM_ENTER}});
    QTest::keyClick(c->View(), Qt::Key_Tab);
    ExpectTrace(seen, {{3, CM_EXIT}, {1, CM_ENTER}});  // wraps round
    QTest::keyClick(a->View(), Qt::Key_Backtab);
    ExpectTrace(seen, {{1, CM_EXIT}, {3, CM_ENTER}});
}

// SetTabOrder moves the control to the given index, holding values outside the list to either end,
// and shifts the others to close up.
TEST_F(WinControl, TabOrderIsAnIndexHeldWithinTheListAndTheOthersCloseUp) {
    struct Row {
        const char* name;
        TTracedControl* control;
        int order;
        std::vector<TTracedControl*> list;
    };
    const Row rows[] = {
        {"to the front", c, 0, {c, a, b}},
        {"beyond the end is held at the end", c, 99, {a, b, c}},
        {"below zero is held at the front", b, -5, {b, a, c}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        a->SetTabOrder(0), b->SetTabOrder(1), c->SetTabOrder(2);
        row.control->SetTabOrder(row.order);
        std::vector<TTracedControl*> list;
        for (TWinControl* w : Form->TabList()) list.push_back(static_cast<TTracedControl*>(w));
        EXPECT_EQ(list, row.list);
    }
    // The tab list decides which control gets the focus on showing, so c, moved to the front, gets
    // CM_ENTER.
    c->SetTabOrder(0);
    Form->Show();
    ExpectTrace(seen, {{3, CM_ENTER}});
}

TEST_F(WinControl, AMouseClickFocusesTheControlItself) {
    ShowActive();
    seen.clear();
    QTest::mouseClick(b->View(), Qt::LeftButton);
    ExpectTrace(seen, {{1, CM_EXIT}, {2, CM_ENTER}});
}

TEST_F(WinControl, ResizingTheFormFromOutsideIsReportedAndRealigns) {
    // The band has no trace; it shows that a top-aligned control is stretched to the new client
    // width.
    TTracedControl* band = Add<TTracedControl>(nullptr, 9);
    band->SetAlign(alTop);
    Form->Show();
    Trace formTrace;
    // The form's own messages are recorded under id 4 and unhooked at the end.
    Recorder formHook(Form->Handle(), 4, formTrace);
    Form->View()->resize(400, 250);
    EXPECT_EQ(Form->ClientWidth(), 400);
    EXPECT_EQ(band->Width(), 400);
    ExpectTrace(formTrace, {{4, WM_WINDOWPOSCHANGED}});
    formHook.Unhook();
}

// Placing a under itself or under any of its descendants throws EInvalidOperation and leaves the
// parents, child counts and trace unchanged, even after a handle exists.
TEST_F(WinControl, AControlPlacedInsideItselfIsRefusedAndStaysWhereItWas) {
    b->SetParent(a);
    c->SetParent(b);
    a->HandleNeeded();
    struct Row {
        const char* name;
        TWinControl* parent;
    };
    for (const Row row : {Row{"itself", a}, Row{"its child", b}, Row{"its grandchild", c}}) {
        SCOPED_TRACE(row.name);
        seen.clear();
        EXPECT_THROW(a->SetParent(row.parent), EInvalidOperation);
        EXPECT_EQ(a->Parent(), Form.get());
        EXPECT_EQ(b->Parent(), a);
        EXPECT_EQ(c->Parent(), b);
        EXPECT_EQ(Form->ControlCount(), 1);
        EXPECT_EQ(a->ControlCount(), 1);
        ExpectTrace(seen, {});
    }
    EXPECT_EQ(a->ParentForm(), Form.get());
}

}  // namespace
