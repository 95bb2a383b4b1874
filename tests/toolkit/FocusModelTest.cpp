// SPDX-License-Identifier: GPL-3.0-or-later
// One focus model for the whole form: every move of the focus follows the tab order, and the
// focus notifications come after the control's own message about the change that caused them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <functional>
#include <initializer_list>

#include "Button.h"
#include "Edit.h"
#include "TestControls.h"

namespace {

// A push button that logs what reaches its own window procedure.
class TTracedButton : public TButton {
public:
    TTracedButton(TComponent* owner, Trace* trace, int id)
        : TButton(owner), FTrace(trace), FId(id) {}

protected:
    void WndProc(TMessage& message) override {
        FTrace->push_back({FId, message.Msg});
        TButton::WndProc(message);
    }

private:
    Trace* FTrace;
    int FId;
};

// The reason Qt gave with the last focus that came to a widget.
class TFocusReasonRecorder : public QObject {
public:
    explicit TFocusReasonRecorder(QWidget* widget) { widget->installEventFilter(this); }
    Qt::FocusReason Last() const { return FLast; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) FLast = static_cast<QFocusEvent*>(event)->reason();
        return false;
    }

private:
    Qt::FocusReason FLast = Qt::NoFocusReason;
};

// Three controls made in tab order and a button made last but placed second in tab order, as
// a button that stands beside its control places itself: the tab order is a, d, b, c.
class FocusModel : public FormFixture {
protected:
    FocusModel() {
        int left = 10;
        for (TWinControl* control : std::initializer_list<TWinControl*>{a, b, c, d}) {
            control->SetBounds(left, 10, 40, 20);
            left += 50;
        }
        d->SetTabOrder(1);
    }
    void ExpectQtFocusOn(const TWinControl* control,
                         std::source_location where = std::source_location::current()) {
        SCOPED_TRACE(testing::Message() << "Qt focus checked at line " << where.line());
        EXPECT_EQ(QApplication::focusWidget(), control->View());
    }

    TTracedControl* a = Add<TTracedControl>(&seen, 1);
    TTracedControl* b = Add<TTracedControl>(&seen, 2);
    TTracedControl* c = Add<TTracedControl>(&seen, 3);
    TTracedButton* d = Add<TTracedButton>(&seen, 4);
};

TEST_F(FocusModel, AFocusedControlThatIsHiddenOrDisabledHearsOfItFirstThenPassesTheFocusOn) {
    struct Row {
        const char* name;
        std::function<void(TWinControl*, bool)> set;
        UINT own;  // the control's own message about the change
    };
    const Row rows[] = {
        {"hidden", [](TWinControl* x, bool on) { x->SetVisible(on); }, WM_WINDOWPOSCHANGED},
        {"disabled", [](TWinControl* x, bool on) { x->SetEnabled(on); }, WM_ENABLE},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        a->SetFocus();
        seen.clear();
        row.set(a, false);
        ExpectTrace(seen, {{1, row.own}, {1, CM_EXIT}, {4, CM_ENTER}});
        EXPECT_TRUE(d->Focused());
        ExpectQtFocusOn(d);
        row.set(a, true);
    }
    // The focus may be inside what is hidden; the next in tab order comes after all of it.
    auto* panel = Add<TTracedControl>(&seen, 5);
    panel->SetBounds(10, 40, 100, 50);
    auto* inner = new TTracedControl(Form.get(), &seen, 6);
    inner->SetParent(panel);
    inner->SetFocus();
    seen.clear();
    panel->Hide();
    ExpectTrace(seen, {{5, WM_WINDOWPOSCHANGED}, {6, CM_EXIT}, {1, CM_ENTER}});
    ExpectQtFocusOn(a);

    // With nothing else to take it the focus just leaves.
    for (TWinControl* other : std::initializer_list<TWinControl*>{b, c, d})
        other->SetEnabled(false);
    a->SetFocus();
    seen.clear();
    a->Hide();
    ExpectTrace(seen, {{1, WM_WINDOWPOSCHANGED}, {1, CM_EXIT}});
    EXPECT_EQ(Form->FocusedControl(), nullptr);
}

TEST_F(FocusModel, AFocusedControlThatLeavesItsFormPassesTheFocusOnAndOneMovedWithinItKeepsIt) {
    // A panel second in tab order holds a control (tab order a, holder, inner, d, b, c); the
    // rest are places to go to: another form, a panel on no form, panels of this form.
    auto* holder = Add<TTracedControl>(&seen, 5);
    holder->SetBounds(10, 40, 100, 50);
    holder->SetTabOrder(1);
    auto* inner = new TTracedControl(Form.get(), &seen, 6);
    inner->SetParent(holder);
    auto* panel = Add<TTracedControl>(nullptr);
    panel->SetBounds(120, 40, 100, 50);
    auto* hiddenPanel = Add<TTracedControl>(nullptr);
    hiddenPanel->Hide();
    TOwned<TForm> other(new TForm(nullptr));
    TOwned<TTracedControl> loose(new TTracedControl(nullptr, nullptr));
    struct Row {
        const char* name;
        TWinControl* focus;
        TWinControl* mover;  // the focused control, or a parent of it
        TWinControl* target;
        Trace trace;
        TWinControl* focusedAfter;
    };
    const Row rows[] = {
        {"leaves for no parent", b, b, nullptr, {{2, CM_EXIT}, {3, CM_ENTER}}, c},
        {"leaves for another form", b, b, other.get(), {{2, CM_EXIT}, {3, CM_ENTER}}, c},
        {"leaves for a parent on no form", b, b, loose.get(), {{2, CM_EXIT}, {3, CM_ENTER}}, c},
        {"moves into a hidden panel", b, b, hiddenPanel, {{2, CM_EXIT}, {3, CM_ENTER}}, c},
        {"moves into a panel", b, b, panel, {}, b},
        // The next in tab order comes after all of what leaves.
        {"its panel leaves", inner, holder, nullptr, {{6, CM_EXIT}, {4, CM_ENTER}}, d},
        {"its panel moves into another", inner, holder, panel, {}, inner},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.focus->SetFocus();
        const int order = row.mover->TabOrder();
        seen.clear();
        row.mover->SetParent(row.target);
        ExpectTrace(seen, row.trace);
        EXPECT_EQ(Form->FocusedControl(), row.focusedAfter);
        EXPECT_EQ(row.focus->Focused(), row.focus == row.focusedAfter);
        ExpectQtFocusOn(row.focusedAfter);
        row.mover->SetParent(Form.get());
        row.mover->SetTabOrder(order);
    }

    // With nothing else to take it the focus just leaves.
    for (TWinControl* control : std::initializer_list<TWinControl*>{holder, panel, b, c, d})
        control->SetEnabled(false);
    a->SetFocus();
    seen.clear();
    a->SetParent(nullptr);
    ExpectTrace(seen, {{1, CM_EXIT}});
    EXPECT_EQ(Form->FocusedControl(), nullptr);
    EXPECT_EQ(Form->ActiveControl(), nullptr);
}

TEST_F(FocusModel, AnActiveControlThatLeavesAHiddenFormIsForgottenAndOneMovedWithinItIsKept) {
    auto* holder = Add<TTracedControl>(&seen, 5);
    holder->SetBounds(10, 40, 100, 50);
    auto* inner = new TTracedControl(Form.get(), &seen, 6);
    inner->SetParent(holder);
    auto* panel = Add<TTracedControl>(nullptr);
    panel->SetBounds(120, 40, 100, 50);
    // Shown, so that a control that went there could take the focus.
    TOwned<TForm> other(new TForm(nullptr));
    other->Show();
    struct Row {
        const char* name;
        TWinControl* active;
        TWinControl* mover;  // the active control, or a parent of it
        TWinControl* target;
        TWinControl* activeAfter;
        int entered;  // the control the showing focuses
    };
    const Row rows[] = {
        {"leaves for no parent", b, b, nullptr, nullptr, 1},
        {"leaves for a shown form", b, b, other.get(), nullptr, 1},
        {"its panel leaves", inner, holder, nullptr, nullptr, 1},
        {"moves into a panel", b, b, panel, b, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Form->SetActiveControl(row.active);
        const int order = row.mover->TabOrder();
        row.mover->SetParent(row.target);
        EXPECT_EQ(Form->ActiveControl(), row.activeAfter);
        seen.clear();
        ShowActive();
        ExpectTrace(seen, {{row.entered, CM_ENTER}});
        Form->Hide();
        row.mover->SetParent(Form.get());
        row.mover->SetTabOrder(order);
    }
}

TEST_F(FocusModel, AHiddenFormExitsItsFocusedControlAndEntersItAgainWhenShownAgain) {
    ShowActive();
    b->SetFocus();
    seen.clear();
    Form->Hide();
    ExpectTrace(seen, {{2, CM_EXIT}});
    EXPECT_FALSE(b->Focused());
    EXPECT_EQ(Form->ActiveControl(), b);
    ShowActive();
    ExpectTrace(seen, {{2, CM_ENTER}});
    EXPECT_TRUE(b->Focused());
    ExpectQtFocusOn(b);
}

TEST_F(FocusModel, AVisibleFormWhoseWindowIsMadeAgainShowsAgainAndAHiddenOneWaits) {
    // Losing its window is to a form's focus what hiding is; a window made again for a visible
    // form shows as showing does, whatever asked for it.
    struct Row {
        const char* name;
        bool visible;
        void (*remake)(TWinControl* form, TWinControl* control);
    };
    const auto byTheForm = [](TWinControl* form, TWinControl*) { form->HandleNeeded(); };
    const auto byAControl = [](TWinControl*, TWinControl* control) { control->Handle(); };
    const Row rows[] = {
        {"visible, made again by HandleNeeded", true, byTheForm},
        {"visible, made again by a control's Handle", true, byAControl},
        {"hidden, made again by HandleNeeded", false, byTheForm},
        {"hidden, made again by a control's Handle", false, byAControl},
    };
    int activations = 0;
    Form->OnActivate = [&](TComponent*) { ++activations; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowActive();
        b->SetFocus();
        if (!row.visible) Form->Hide();
        seen.clear();
        Form->DestroyHandle();
        Trace gone = {{1, WM_DESTROY}, {2, WM_DESTROY}, {3, WM_DESTROY}, {4, WM_DESTROY}};
        if (row.visible) gone.insert(gone.begin(), {2, CM_EXIT});
        ExpectTrace(seen, gone);
        EXPECT_EQ(Form->FocusedControl(), nullptr) << "no control whose view went";
        EXPECT_EQ(Form->ActiveControl(), b);

        activations = 0;
        row.remake(Form.get(), c);
        if (!row.visible) {
            EXPECT_EQ(Form->View(), nullptr) << "a hidden form makes no widgets";
            EXPECT_EQ(c->View(), nullptr);
            ExpectTrace(seen, {});
            continue;
        }
        ASSERT_NE(Form->View(), nullptr);
        EXPECT_TRUE(Form->View()->isVisible());
        EXPECT_TRUE(c->View()->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form->View()));
        EXPECT_EQ(activations, 1);
        ExpectTrace(seen, {{2, CM_ENTER}});
        EXPECT_TRUE(b->Focused());
        ExpectQtFocusOn(b);
    }
}

TEST_F(FocusModel, AControlThatPassesTheFocusOnWhenItsFormsWindowGoesNamesTheNextActiveControl) {
    b->OnExit = [this](TComponent*) { c->SetFocus(); };
    ShowActive();
    b->SetFocus();
    seen.clear();
    Form->DestroyHandle();
    EXPECT_EQ(Form->FocusedControl(), nullptr) << "c's view is going as well";
    EXPECT_EQ(Form->ActiveControl(), c);
    b->OnExit = nullptr;
    Form->HandleNeeded();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form->View()));
    EXPECT_TRUE(c->Focused());
    ExpectQtFocusOn(c);
}

TEST_F(FocusModel, AnEditSelectsItsTextOnEntryAtEveryShowingOfItsForm) {
    auto* edit = Add<TEdit>();
    edit->SetText("17");
    Form->SetActiveControl(edit);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        ShowActive();
        EXPECT_EQ(edit->SelLength(), 2);
        edit->ClearSelection();
        Form->Hide();
    }
}

TEST_F(FocusModel, AFormActivatedWithNoFocusedControlFocusesTheFirstInTabOrder) {
    for (TWinControl* control : std::initializer_list<TWinControl*>{a, b, c, d})
        control->SetEnabled(false);
    ShowActive();
    EXPECT_EQ(Form->FocusedControl(), nullptr);
    b->SetEnabled(true);
    d->SetEnabled(true);
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    seen.clear();
    ShowActive();
    ExpectTrace(seen, {{4, CM_ENTER}});
    ExpectQtFocusOn(d);
}

TEST_F(FocusModel, TabShiftTabAndQtsOwnFocusMovesFollowTheTabOrder) {
    struct Row {
        const char* name;
        TWinControl* from;
        int key;
        TWinControl* to;
        Trace trace;
        Qt::FocusReason reason;
    };
    // Qt hears of each move as one made by the keyboard, so that styles mark the focus.
    const Row rows[] = {
        {"Tab", a, Qt::Key_Tab, d, {{1, CM_EXIT}, {4, CM_ENTER}}, Qt::TabFocusReason},
        {"Shift+Tab", b, Qt::Key_Backtab, d, {{2, CM_EXIT}, {4, CM_ENTER}},
         Qt::BacktabFocusReason},
        {"Tab from the button", d, Qt::Key_Tab, b, {{4, CM_EXIT}, {2, CM_ENTER}},
         Qt::TabFocusReason},
        // A push button moves the focus with the arrow keys itself, along Qt's own chain.
        {"Right arrow on the button", d, Qt::Key_Right, b, {{4, CM_EXIT}, {2, CM_ENTER}},
         Qt::TabFocusReason},
        {"Left arrow on the button", d, Qt::Key_Left, a, {{4, CM_EXIT}, {1, CM_ENTER}},
         Qt::BacktabFocusReason},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.from->SetFocus();
        seen.clear();
        // As a window that has seen no move of the focus by the keyboard yet.
        Form->View()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        TFocusReasonRecorder reason(row.to->View());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(row.key));
        ExpectTrace(seen, row.trace);
        ExpectQtFocusOn(row.to);
        EXPECT_EQ(reason.Last(), row.reason);
        EXPECT_TRUE(Form->View()->testAttribute(Qt::WA_KeyboardFocusChange));
    }
}

}  // namespace
