// SPDX-License-Identifier: GPL-3.0-or-later
// Modal showing: a form that goes during its own modal loop, and the showings it refuses.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <functional>

#include "Button.h"
#include "Errors.h"
#include "Teardown.h"

namespace {

// Each test reads timedOut after ShowModal to tell a loop that ended as asked from one that was
// cut off.
class Modal : public testing::Test {
protected:
    // Shows `form` modally and runs `act` once the loop is up. A loop nobody ends is ended
    // after a while, so that a fault fails the test instead of hanging it; that ends every
    // loop, a modal loop shown inside another one too.
    TModalResult ShowModal(TCustomForm* form, const std::function<void()>& act) {
        // The timers are tied to `scope`, so they are dropped once ShowModal returns or throws,
        // and a pending 5000 ms timer never ends a later loop.
        QObject scope;
        // A 0 ms timer fires only once ShowModal's loop processes events, so `act` runs inside the
        // loop.
        QTimer::singleShot(0, &scope, act);
        QTimer::singleShot(5000, &scope, [this] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        return form->ShowModal();
    }

    bool timedOut = false;
};

// Each row ends the loop by getting rid of the form; the counter is expected to reach exactly 1,
// so the form is destroyed once and ShowModal still returns its result.
TEST_F(Modal, AFormThatGoesDuringItsModalLoopEndsItAndIsNotTouchedAfter) {
    struct Row {
        const char* name;
        std::function<void(TCustomForm* form, TButton* ok)> act;
        TModalResult result;
    };
    const Row rows[] = {
        {"freed from a timer", [](TCustomForm* form, TButton*) { TComponent::Free(form); },
         mrCancel},
        {"released from a timer", [](TCustomForm* form, TButton*) { form->Release(); }, mrCancel},
        {"released by its button after the button set the result",
         [](TCustomForm*, TButton* ok) { QTest::mouseClick(ok->View(), Qt::LeftButton); }, mrOk},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        timedOut = false;
        int destroyed = 0;
        auto* form = new TCounted<TForm>(nullptr, &destroyed);
        form->SetClientSize(200, 100);
        auto* ok = new TButton(form);
        ok->SetParent(form);
        ok->SetModalResult(mrOk);
        // The button's ModalResult of mrOk is expected to be taken before this handler releases
        // the form, which is why that row expects mrOk.
        ok->OnClick = [form](TComponent*) { form->Release(); };

        const TModalResult result = ShowModal(form, [&] { row.act(form, ok); });
        // Deferred deletes run before the counter is checked, so the rows that release the form
        // count its destruction too.
        RunDeferredDeletes();
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(destroyed, 1);
        // A form that was never destroyed is freed so that it does not outlive its row.
        if (!destroyed) TComponent::Free(form);
    }
}

// After each row the form is expected to be hidden and no longer modal, and a second showing ends
// with the result it was given.
TEST_F(Modal, HidingAModalFormEndsItsLoopWithCancelUnlessAResultWasSet) {
    struct Row {
        const char* name;
        std::function<void(TCustomForm* form, TButton* hider)> act;
        TModalResult result;
    };
    const Row rows[] = {
        {"hidden from a timer", [](TCustomForm* form, TButton*) { form->Hide(); }, mrCancel},
        {"hidden by its button's OnClick",
         [](TCustomForm*, TButton* hider) { QTest::mouseClick(hider->View(), Qt::LeftButton); },
         mrCancel},
        {"hidden after a result was set",
         [](TCustomForm* form, TButton*) {
             form->SetModalResult(mrOk);
             // The result is set before hiding, so the hide keeps mrOk instead of giving mrCancel.
             form->SetVisible(false);
         },
         mrOk},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        timedOut = false;
        TOwned<TForm> form(new TForm(nullptr));
        auto* hider = new TButton(form.get());
        hider->SetParent(form.get());
        // The lambda captures the TOwned by reference, so it reaches the form this row owns.
        hider->OnClick = [&form](TComponent*) { form->Hide(); };

        EXPECT_EQ(ShowModal(form.get(), [&] { row.act(form.get(), hider); }), row.result);
        EXPECT_FALSE(timedOut);
        EXPECT_FALSE(form->Modal());
        EXPECT_FALSE(form->Visible());

        // The next showing is modal again, and ends as asked.
        EXPECT_EQ(ShowModal(form.get(), [&] { form->SetModalResult(mrOk); }), mrOk);
        EXPECT_FALSE(timedOut);
    }
}

// The refusal throws before any loop runs, and the timer scope is dropped during unwinding, so
// neither timer fires and the form stays shown and non-modal.
TEST_F(Modal, ShowModalRefusesAFormAlreadyShown) {
    TOwned<TForm> form(new TForm(nullptr));
    form->Show();
    EXPECT_THROW(ShowModal(form.get(), [] {}), EInvalidOperation);
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(form->Modal());
    EXPECT_TRUE(form->View()->isVisible());
    EXPECT_EQ(form->View()->windowModality(), Qt::NonModal);
}

TEST_F(Modal, ShowModalRefusesAFormAlreadyInItsModalLoopWhichStillEndsAsAsked) {
    struct Row {
        const char* name;
        bool hiddenMeanwhile;
    };
    TOwned<TForm> form(new TForm(nullptr));
    // One form is shown modally twice, once per row, so the second showing also checks that the
    // first left no modal state behind.
    for (const Row row : {Row{"still shown", false}, Row{"hidden meanwhile", true}}) {
        SCOPED_TRACE(row.name);
        timedOut = false;
        const TModalResult result = ShowModal(form.get(), [&] {
            if (row.hiddenMeanwhile) form->Hide();
            // The nested call throws and leaves the outer loop running and modal; SetModalResult
            // then ends it with mrOk in both rows.
            EXPECT_THROW(form->ShowModal(), EInvalidOperation);
            EXPECT_TRUE(form->Modal());
            form->SetModalResult(mrOk);
        });
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(result, mrOk);
        EXPECT_FALSE(form->Modal());
        EXPECT_FALSE(form->Visible());
    }
}

TEST_F(Modal, AWindowMadeAgainDuringTheLoopIsModalAndTheNextShowingIsNot) {
    TOwned<TForm> form(new TForm(nullptr));
    Qt::WindowModality remade = Qt::NonModal;
    ShowModal(form.get(), [&] {
        form->DestroyHandle();
        form->HandleNeeded();
        // A null view leaves `remade` as NonModal, so the check below fails instead of
        // dereferencing null.
        remade = form->View() ? form->View()->windowModality() : Qt::NonModal;
        form->SetModalResult(mrOk);
    });
    EXPECT_FALSE(timedOut);
    // The handle made again during the loop is expected to take the application modality, and the
    // Show after the loop is expected to clear it.
    EXPECT_EQ(remade, Qt::ApplicationModal);
    form->Show();
    EXPECT_EQ(form->View()->windowModality(), Qt::NonModal);
}

}  // namespace
