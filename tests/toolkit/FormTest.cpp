// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "Button.h"
#include "TestControls.h"

namespace {

// A result that neither of the dialog's buttons sets (they give mrOk and mrCancel), so ShowModal
// returning it means the 5-second timer ended the loop, not the row's own action.
constexpr TModalResult mrTimedOut = -1;

// Sends what the window frame's close box sends.
void PressCloseBox(TCustomForm* form) {
    // QApplication::sendEvent delivers synchronously, so the form's close handling has run by the
    // time this returns.
    QCloseEvent event;
    QApplication::sendEvent(form->View(), &event);
}

// A main form (the fixture's) with a cancel button, behind a dialog with buttons of its own.
class Forms : public FormFixture {
protected:
    Forms() {
        behind->SetBounds(10, 10, 75, 25);
        behind->SetCancel(true);  // Esc in the dialog must still not reach it
        behind->OnClick = [this](TComponent*) { ++behindClicks; };
        dialog->SetClientSize(200, 100);
        // The buttons are created with the dialog as owner, but only SetParent puts their views
        // inside the dialog's window.
        ok->SetParent(dialog.get());
        ok->SetBounds(10, 10, 75, 25);
        // Clicking ok sets the dialog's ModalResult to mrOk; the row "a button's ModalResult"
        // relies on this to end ShowModal.
        ok->SetModalResult(mrOk);
        cancel->SetParent(dialog.get());
        cancel->SetBounds(10, 40, 75, 25);
        // Both the dialog's cancel and the main form's behind have Cancel set, so Esc in the
        // dialog must reach this button only, giving mrCancel and leaving behindClicks at 0.
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
    }
    // Shows the dialog modally and runs `act` once it is up and active; a loop that `act`
    // does not end is ended after a while with mrTimedOut. Afterwards the form behind, if
    // shown, must get the activation back.
    TModalResult ShowModal(const std::function<void()>& act) {
        // Context object for both timers: when it is destroyed at return, a singleShot that has
        // not fired yet is dropped, so a pending mrTimedOut cannot hit a later showing.
        QObject scope;
        // A zero interval fires only once an event loop runs, which is the modal loop inside
        // dialog->ShowModal below, so act runs while the dialog is modal.
        QTimer::singleShot(0, &scope, [&] {
            EXPECT_TRUE(dialog->Modal());
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog->View()));
            act();
        });
        QTimer::singleShot(5000, &scope, [&] { dialog->SetModalResult(mrTimedOut); });
        const TModalResult result = dialog->ShowModal();
        // Only checked when the main form is shown; the centring test never calls ShowActive, so
        // there is nothing to reactivate.
        if (Form->Showing()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(Form->View()))
                << "the form behind is active again";
        }
        return result;
    }
    // A real click, as the window system delivers it, so that a blocked window drops it.
    static void ClickThroughWindow(TControl* control) {
        // The click goes to the top-level QWindow at the control's point (5, 5) mapped into that
        // window, so Qt's blocking of windows under a modal one applies as it would to a real
        // click.
        QWindow* window = control->View()->window()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {},
                          control->View()->mapTo(control->View()->window(), QPoint(5, 5)));
    }

    TButton* behind = Add<TButton>();
    TOwned<TForm> dialog{new TForm(nullptr)};
    TButton* ok = new TButton(dialog.get());
    TButton* cancel = new TButton(dialog.get());
    // Counts behind's OnClick; the tests compare it to see whether a click or Esc reached the form
    // behind the dialog.
    int behindClicks = 0;
};

TEST_F(Forms, ShowModalEndsWithTheResultAndLeavesTheFormHidden) {
    struct Row {
        const char* name;
        std::function<void()> act;
        TModalResult result;
    };
    const Row rows[] = {
        {"Close", [this] { dialog->Close(); }, mrCancel},
        {"the close box", [this] { PressCloseBox(dialog.get()); }, mrCancel},
        {"a ModalResult set", [this] { dialog->SetModalResult(mrOk); }, mrOk},
        {"a button's ModalResult", [this] { QTest::mouseClick(ok->View(), Qt::LeftButton); }, mrOk},
        {"Esc", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, mrCancel},
    };
    ShowActive();
    const QWidget* view = nullptr;
    // The same dialog serves every row, so each row also checks that the previous ending left it
    // reusable.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShowModal(row.act), row.result);
        EXPECT_EQ(behindClicks, 0);
        EXPECT_FALSE(dialog->Modal());
        EXPECT_FALSE(dialog->Visible());
        EXPECT_FALSE(dialog->View()->isVisible());
        // The first row records the view; every later row must find the same QWidget.
        if (!view) view = dialog->View();
        EXPECT_EQ(dialog->View(), view) << "hidden, not made anew";
        // The modality set for ShowModal must be undone, or a later plain Show would still block
        // the other windows.
        EXPECT_EQ(dialog->View()->windowModality(), Qt::NonModal);
    }
}

TEST_F(Forms, WhileADialogIsModalTheOtherFormTakesNoInput) {
    ShowActive();
    // Baseline: with no dialog up, a real click reaches behind.
    ClickThroughWindow(behind);
    ASSERT_EQ(behindClicks, 1);
    ShowModal([this] {
        EXPECT_EQ(QApplication::activeModalWidget(), dialog->View());
        // Qt drops input to a window blocked by the active modal widget, so behindClicks must stay
        // at 1.
        ClickThroughWindow(behind);
        EXPECT_EQ(behindClicks, 1);
        PressCloseBox(Form.get());
        EXPECT_TRUE(Form->Visible()) << "its close box does nothing either";
        dialog->Close();
    });
    // Once the loop has ended the form is no longer blocked and the click counts again.
    ClickThroughWindow(behind);
    EXPECT_EQ(behindClicks, 2);
}

TEST_F(Forms, ADialogIsCentredWhenFirstShownAndComesBackWhereItWasClosed) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    dialog->SetPosition(poScreenCenter);
    const QPoint moved = screen.topLeft() + QPoint(30, 40);
    ShowModal([&] {
        // Offset of the frame's centre from the available area's centre; a Manhattan length up to
        // 2 allows for rounding when halving sizes.
        const QPoint offCentre = dialog->View()->frameGeometry().center() - screen.center();
        EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the screen";
        dialog->View()->move(moved);  // the user moves it
        dialog->Close();
    });
    // The second showing must not centre again: the position the dialog was moved to stays.
    ShowModal([&] {
        EXPECT_EQ(dialog->View()->pos(), moved);
        dialog->Close();
    });
    dialog->Show();
    EXPECT_EQ(dialog->View()->pos(), moved);
}

TEST_F(Forms, OnActivateIsRaisedAtEveryShowingAndOnTheReturnFromADialog) {
    using Activations = std::vector<const TComponent*>;
    Activations seen;
    for (TCustomForm* form :
         {static_cast<TCustomForm*>(Form.get()), static_cast<TCustomForm*>(dialog.get())})
        form->OnActivate = [&](TComponent* sender) { seen.push_back(sender); };
    ShowActive();
    // Two rounds: ShowActive adds main first, then each round adds the dialog as it shows and main
    // again when it closes, giving main, other, main, other, main.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        ShowModal([this] { dialog->Close(); });
    }
    const TComponent* main = Form.get();
    const TComponent* other = dialog.get();
    EXPECT_EQ(seen, (Activations{main, other, main, other, main}));
}

TEST_F(Forms, AFocusedControlThatIsDestroyedIsForgotten) {
    auto* a = Add<TTracedControl>(&seen, 1);
    auto* b = Add<TTracedControl>(&seen, 2);
    Form->SetActiveControl(a);
    ShowActive();
    // Drops the messages of showing and first focus so the trace starts with the freeing of a.
    seen.clear();
    // The form must forget a at once as both focused and active control, so entering b later sends
    // nothing to the freed control.
    TComponent::Free(a);
    EXPECT_EQ(Form->FocusedControl(), nullptr);
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    b->SetFocus();
    ExpectTrace(seen, {{1, WM_DESTROY}, {2, CM_ENTER}});  // no CM_EXIT to the control gone
}

TEST_F(Forms, TheCloseBoxOfAFormThatIsNotModalHidesIt) {
    ShowActive();
    // The form is not modal, so the close box only hides it, and Show brings the same form back.
    PressCloseBox(Form.get());
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(Form->View()->isVisible());
    Form->Show();
    EXPECT_TRUE(Form->View()->isVisible());
}

TEST_F(Forms, TheActiveControlSetWhileHiddenGetsTheFocusOnShowing) {
    struct Row {
        const char* name;
        bool shownBefore;
    };
    ShowActive();
    // The first row sets ActiveControl before the dialog was ever shown; the second after a
    // showing that left the focus on ok, so the newly set control must win over the focus left
    // from before.
    for (const Row& row : {Row{"first showing", false}, Row{"a later showing", true}}) {
        SCOPED_TRACE(row.name);
        if (row.shownBefore) {
            ShowModal([this] {
                ok->SetFocus();
                dialog->Close();
            });
        }
        dialog->SetActiveControl(cancel);
        ShowModal([this] {
            EXPECT_EQ(dialog->FocusedControl(), cancel);
            EXPECT_EQ(QApplication::focusWidget(), cancel->View());
            dialog->Close();
        });
    }
}

TEST(FormApplication, ClosingTheMainFormEndsTheProgramAndClosingAnotherDoesNot) {
    struct Row {
        const char* name;
        std::function<void(TCustomForm*)> close;
    };
    const Row rows[] = {
        {"Close", [](TCustomForm* form) { form->Close(); }},
        {"the close box", PressCloseBox},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own application with two new forms.
        TApplication application;
        TForm* main = nullptr;
        TForm* other = nullptr;
        application.CreateForm(main);
        application.CreateForm(other);
        bool timedOut = false;
        QObject scope;
        // Runs inside application.Run's loop: closing other must leave Terminated false, then
        // closing main must end the loop.
        QTimer::singleShot(0, &scope, [&] {
            other->Show();
            row.close(other);
            EXPECT_FALSE(application.Terminated());
            row.close(main);
        });
        // Ends the loop with code 1 if closing main did not, so the test fails on timedOut instead
        // of hanging.
        QTimer::singleShot(5000, &scope, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        application.Run();
        EXPECT_FALSE(timedOut);
        EXPECT_TRUE(application.Terminated());
        EXPECT_FALSE(main->Visible());
    }
}

TEST(FormApplication, EndingTheProgramOutsideRunLeavesLaterModalShowingsAlone) {
    {
        TApplication application;
        TForm* main = nullptr;
        application.CreateForm(main);
        main->Show();
        main->Close();  // as a test does that drives the window without running the program
        EXPECT_TRUE(application.Terminated());
    }
    TOwned<TForm> dialog(new TForm(nullptr));
    QObject scope;
    // ShowModal can return mrOk only if its loop runs until this timer fires inside it.
    QTimer::singleShot(0, &scope, [&] { dialog->SetModalResult(mrOk); });
    EXPECT_EQ(dialog->ShowModal(), mrOk) << "the modal loop must run until it is ended";
}

}  // namespace
