// SPDX-License-Identifier: GPL-3.0-or-later
// Exceptions at the layer's boundaries: none goes on into Qt or out of a teardown; each one is
// handed to the application object, and the focus is left consistent after one.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Button.h"
#include "CalcEdit.h"
#include "Edit.h"
#include "Errors.h"
#include "SpinEdit.h"
#include "Teardown.h"

namespace {

// One call of OnException, recorded as its sender and message. The defaulted == lets whole vectors
// of reports be compared, and operator<< prints them when an expectation fails.
struct TReport {
    const TComponent* Sender;
    std::string Message;
    bool operator==(const TReport&) const = default;
};
using Reports = std::vector<TReport>;

std::ostream& operator<<(std::ostream& out, const TReport& report) {
    return out << "{" << report.Sender << ", " << report.Message << "}";
}

// Every refusing handler throws this same error, so the expected message refused is built once
// from an identical error.
[[noreturn]] void Refuse() { throw EOSError(ERROR_ACCESS_DENIED); }
const std::string refused = EOSError(ERROR_ACCESS_DENIED).what();

// Runs `act` from inside a running event loop, as every handler of the program runs.
void InEventLoop(const std::function<void()>& act) {
    // A zero-delay timer starts act once the local loop is running, so act runs inside event
    // processing; quit after act ends exec.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        act();
        loop.quit();
    });
    loop.exec();
}

// The first QToolButton under the edit's view: the button of a combo edit or a calc edit.
QToolButton* EditButton(TWinControl* edit) { return edit->View()->findChild<QToolButton*>(); }

// Makes a T on `form` whose event `event` refuses, as its handler throws.
template <class T, class Base, class... Args>
std::function<TWinControl*(TForm*)> Refusing(TNotifyEvent Base::*event, Args... args) {
    // The extra arguments are captured by value, so the maker can be called later on whichever
    // form the test passes; the refusing handler is assigned through the member pointer.
    return [=](TForm* form) {
        auto* control = new T(form, args...);
        control->*event = [](TComponent*) { Refuse(); };
        return control;
    };
}

class ErrorBoundary : public FormFixture {
protected:
    // Every exception handed to the application is recorded with its sender, so tests compare the
    // full list of reports.
    ErrorBoundary() {
        application->OnException = [this](TComponent* sender, const std::exception& error) {
            reports.push_back({sender, error.what()});
        };
    }

    // Held by unique_ptr so that a row can reset it and run with no application object at all.
    std::unique_ptr<TApplication> application = std::make_unique<TApplication>();
    Reports reports;
};

TEST_F(ErrorBoundary, AnExceptionFromAHandlerGoesToOnExceptionInsteadOfIntoQt) {
    struct Row {
        const char* name;
        std::function<TWinControl*(TForm* form)> make;  // a control whose handler refuses
        std::function<void(TWinControl* control)> act;
    };
    const Row rows[] = {
        {"OnClick of a button, from a Qt signal", Refusing<TButton>(&TControl::OnClick),
         [](TWinControl* button) { QTest::mouseClick(button->View(), Qt::LeftButton); }},
        {"OnEnter, from a Qt focus event",
         Refusing<TTracedControl>(&TWinControl::OnEnter, static_cast<Trace*>(nullptr)),
         [](TWinControl* control) { QTest::mouseClick(control->View(), Qt::LeftButton); }},
        {"OnChange while the user types", Refusing<TEdit>(&TCustomEdit::OnChange),
         [](TWinControl* edit) {
             edit->SetFocus();
             QTest::keyClick(edit->View(), Qt::Key_X);
         }},
        {"OnButtonClick of an edit's button", Refusing<TComboEdit>(&TComboEdit::OnButtonClick),
         [](TWinControl* edit) { QTest::mouseClick(EditButton(edit), Qt::LeftButton); }},
        {"OnChange from the calculator's result", Refusing<TRxCalcEdit>(&TCustomEdit::OnChange),
         [](TWinControl* edit) {
             QTest::mouseClick(EditButton(edit), Qt::LeftButton);
             QWidget* calculator = static_cast<TRxCalcEdit*>(edit)->CalculatorPopup();
             ASSERT_NE(calculator, nullptr);
             QTest::keyClick(calculator, Qt::Key_7);
             QTest::keyClick(calculator, Qt::Key_Return);
         }},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row makes its control fresh on the shown form and frees it at the end, so one row's
        // control cannot take the next row's events.
        TWinControl* control = row.make(Form.get());
        control->SetBounds(10, 40, 120, 25);
        control->SetParent(Form.get());
        // No exception may get out of the event loop, and exactly one report must arrive, with the
        // control as its sender.
        EXPECT_NO_THROW(InEventLoop([&] { row.act(control); }));
        EXPECT_EQ(reports, (Reports{{control, refused}}));
        reports.clear();
        TComponent::Free(control);
    }
}

// Pressing the up button steps once, to 1. The timer event is then sent by hand, so the first
// repeat runs without waiting; its OnChange throws at 2.
TEST_F(ErrorBoundary, AStepOfTheSpinEditsAutoRepeatThatThrowsGoesToOnException) {
    auto* spin = Add<TSpinEdit>();
    spin->OnChange = [spin](TComponent*) {
        if (spin->Value() == 2) Refuse();  // the first repeat; the press itself gave 1
    };
    ShowActive();
    QToolButton* up = nullptr;
    for (QToolButton* button : spin->View()->findChildren<QToolButton*>())
        if (button->arrowType() == Qt::UpArrow) up = button;
    ASSERT_NE(up, nullptr);
    auto* timer = spin->View()->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_NO_THROW(InEventLoop([&] {
        QTimerEvent due(timer->timerId());  // the repeat's time has come
        QCoreApplication::sendEvent(timer, &due);
    }));
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_EQ(reports, (Reports{{spin, refused}}));
    // The value set by the step that threw is kept.
    EXPECT_EQ(spin->Value(), 2);
}

TEST_F(ErrorBoundary, AFocusMoveThatQtAsksForAndThatThrowsGoesToOnException) {
    // A push button moves the focus with its arrow keys itself, through the form's window.
    auto* button = Add<TButton>();
    // The traced control is added after the button, so the Right arrow moves the focus to it.
    auto* next = Add<TTracedControl>(&seen, 2);
    next->SetBounds(0, 40, 40, 20);
    next->OnEnter = [](TComponent*) { Refuse(); };
    ShowActive();
    button->SetFocus();
    EXPECT_NO_THROW(InEventLoop([&] { QTest::keyClick(button->View(), Qt::Key_Right); }));
    // The report names the form, not the control, because the move runs through the form's window.
    EXPECT_EQ(reports, (Reports{{Form.get(), refused}}));
    EXPECT_EQ(Form->FocusedControl(), next) << "a refused entry has moved the focus all the same";
}

// Each row breaks the route to a handler in another way. Every click is done twice, so the second
// round shows the program still works after the first; three rows times two rounds make six
// clicks.
TEST_F(ErrorBoundary, WhereNoHandlerTakesItTheMessageGoesToStandardErrorAndTheProgramGoesOn) {
    struct Row {
        const char* name;
        std::function<void(std::unique_ptr<TApplication>&)> setUp;
        std::string written;
    };
    const Row rows[] = {
        {"an application without OnException",
         [](std::unique_ptr<TApplication>& application) { application->OnException = nullptr; },
         refused},
        {"an OnException that throws itself",
         [](std::unique_ptr<TApplication>& application) {
             application->OnException = [](TComponent*, const std::exception&) {
                 throw std::runtime_error("no log to write to");
             };
         },
         "no log to write to"},
        {"no application object",
         [](std::unique_ptr<TApplication>& application) { application.reset(); }, refused},
    };
    auto* button = Add<TButton>();
    int clicks = 0;
    button->OnClick = [&](TComponent*) {
        ++clicks;
        Refuse();
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.setUp(application);
        for (int round = 1; round <= 2; ++round) {
            // Standard error is captured for each round separately, and that round's message must
            // appear in it.
            testing::internal::CaptureStderr();
            EXPECT_NO_THROW(
                InEventLoop([&] { QTest::mouseClick(button->View(), Qt::LeftButton); }));
            EXPECT_NE(testing::internal::GetCapturedStderr().find(row.written), std::string::npos);
        }
    }
    EXPECT_EQ(clicks, 6);
}

// Hears of a component's end, and may refuse to.
class TListener : public TComponent {
public:
    // The listener has no owner and asks to be notified when watched is removed.
    TListener(TComponent* watched, bool refuses) : TComponent(nullptr), FRefuses(refuses) {
        FreeNotification(watched);
    }
    bool Told = false;

protected:
    // The base class is called first. Only opRemove counts, and a refusing listener throws from
    // inside the teardown.
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation != opRemove) return;
        Told = true;
        if (FRefuses) Refuse();
    }

private:
    bool FRefuses;
};

TEST_F(ErrorBoundary, AnExceptionDuringTeardownIsHandedOverAndTheTeardownCompletes) {
    struct Row {
        const char* name;
        bool hookRefuses;    // else a free-notification listener does
        bool throughTOwned;  // else TComponent::Free
    };
    const Row rows[] = {
        {"a hook refuses WM_DESTROY", true, false},
        {"a hook refuses WM_DESTROY, freed through TOwned", true, true},
        {"a free-notification listener refuses", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int destroyed = 0;
        TOwned<TCounted<TTracedControl>> control(
            new TCounted<TTracedControl>(nullptr, &destroyed, &seen, 1));
        const TComponent* sender = control.get();
        // Asking for the handle makes the window now, so the hook can wrap its window procedure.
        const HWND window = control->Handle();
        WNDPROC previous = nullptr;
        // The hook calls the previous procedure first, so WM_DESTROY is handled normally before
        // the hook throws.
        WNDPROC hook = MakeObjectInstance([&](TMessage& m) {
            m.Result = CallWindowProcA(previous, window, m.Msg, m.WParam, m.LParam);
            if (m.Msg == WM_DESTROY && row.hookRefuses) Refuse();
        });
        // previous is set as the hook is installed; the hook calls through it for every message it
        // gets.
        previous = reinterpret_cast<WNDPROC>(
            SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hook)));
        TOwned<TListener> calm(new TListener(control.get(), false));
        TOwned<TListener> refusing(new TListener(control.get(), !row.hookRefuses));  // told first
        // Cleared after the setup, so only messages from the teardown are traced.
        seen.clear();

        if (row.throughTOwned)
            control.reset();
        else
            EXPECT_NO_THROW(TComponent::Free(control.release()));
        // Whichever part refused, there is exactly one report. The teardown still completes: one
        // WM_DESTROY, one destruction and no window left. The calm listener is told even though
        // the refusing one, told before it, threw.
        EXPECT_EQ(reports, (Reports{{sender, refused}}));
        reports.clear();
        ExpectTrace(seen, {{1, WM_DESTROY}});
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_TRUE(calm->Told);
        EXPECT_TRUE(refusing->Told);
        // The hook is freed only after its window is gone.
        FreeObjectInstance(hook);
    }
}

TEST_F(ErrorBoundary, AFocusMoveThatThrowsLeavesTheFocusWhereTheLayerSaysItIs) {
    struct Row {
        const char* name;
        bool exitRefuses;  // else the enter
        bool byClick;      // else by code, whose caller gets the exception
        int focused;       // the control focused afterwards, by id
        Trace heard;
    };
    const Row rows[] = {
        {"OnExit refuses a move made by code", true, false, 1, {{1, CM_EXIT}}},
        {"OnExit refuses a move by a click", true, true, 1, {{1, CM_EXIT}}},
        {"OnEnter refuses a move made by code", false, false, 2, {{1, CM_EXIT}, {2, CM_ENTER}}},
    };
    auto* a = Add<TTracedControl>(&seen, 1);
    auto* b = Add<TTracedControl>(&seen, 2);
    b->SetBounds(0, 40, 40, 20);
    bool armed = false;
    // std::exchange clears armed, so the handler throws only once after each arming and the
    // SetFocus at the end of the row succeeds.
    const auto refuseOnce = [&](TComponent*) {
        if (std::exchange(armed, false)) Refuse();
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        a->SetFocus();
        a->OnExit = row.exitRefuses ? TNotifyEvent(refuseOnce) : nullptr;
        b->OnEnter = row.exitRefuses ? nullptr : TNotifyEvent(refuseOnce);
        armed = true;
        seen.clear();
        if (row.byClick) {
            InEventLoop([&] { QTest::mouseClick(b->View(), Qt::LeftButton); });
            EXPECT_EQ(reports, (Reports{{b, refused}}));  // its view had the event
        } else {
            // A move made by code lets the exception reach its caller, so the application gets no
            // report.
            EXPECT_THROW(b->SetFocus(), EOSError);
            EXPECT_TRUE(reports.empty());
        }
        reports.clear();
        ExpectTrace(seen, row.heard);
        // When OnExit refuses, the focus stays on a. When OnEnter refuses, the move had already
        // been made, so b is focused.
        TWinControl* focused = row.focused == 1 ? a : b;
        EXPECT_EQ(Form->FocusedControl(), focused);
        EXPECT_EQ(Form->ActiveControl(), focused);
        EXPECT_EQ(QApplication::focusWidget(), focused->View());

        b->SetFocus();  // nothing refuses any more
        EXPECT_EQ(Form->FocusedControl(), b);
        // If the focus stayed on a, this move traces an exit and an enter; if it is already on b,
        // nothing is traced.
        ExpectTrace(seen, row.focused == 1 ? Trace{{1, CM_EXIT}, {2, CM_ENTER}} : Trace{});
    }
}

TEST_F(ErrorBoundary, AFocusedControlWhoseOnExitThrowsAsItLeavesTheFormLeavesAllTheSame) {
    auto* a = Add<TTracedControl>(&seen, 1);
    auto* b = Add<TTracedControl>(&seen, 2);
    b->SetBounds(0, 40, 40, 20);
    ShowActive();
    a->SetFocus();
    a->OnExit = [](TComponent*) { Refuse(); };
    seen.clear();
    // SetParent throws from OnExit, yet a is still taken off the form and the focus passes to b.
    EXPECT_THROW(a->SetParent(nullptr), EOSError);
    EXPECT_EQ(a->Parent(), nullptr);
    ExpectTrace(seen, {{1, CM_EXIT}, {2, CM_ENTER}});
    EXPECT_EQ(Form->FocusedControl(), b);
    EXPECT_EQ(Form->ActiveControl(), b);
    EXPECT_EQ(QApplication::focusWidget(), b->View());
}

}  // namespace
