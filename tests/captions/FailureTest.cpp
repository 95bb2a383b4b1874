// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Errors.h"
#include "TracedCaptions.h"
#include "Window.h"

namespace {

// Hears of `watched`'s end and runs `onEnd` then.
class TBinder : public TComponent {
public:
    // FreeNotification asks to be told when watched is freed, and that notice is what triggers
    // onEnd.
    TBinder(TComponent* owner, TComponent* watched, std::function<void()> onEnd)
        : TComponent(owner), FOnEnd(std::move(onEnd)) {
        FreeNotification(watched);
    }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // Exchanging the callback for null before calling it means it runs on the first opRemove
        // notice only, even if more notices arrive while it runs.
        if (operation == opRemove && FOnEnd) std::exchange(FOnEnd, nullptr)();
    }

private:
    std::function<void()> FOnEnd;
};

class Failure : public CaptionScene {
public:
    // Makes the window refuse any new procedure. Passing refuse = false lifts that.
    void Refuse(TWinControl* control, bool refuse = true) {
        SetWindowRefusesNewProc(control->Handle(), refuse);
    }
    template <class TCaption>
    static void ExpectRefused(TLinkedCaption<TCaption>* caption, TWinControl* control) {
        try {
            caption->SetControl(control);
            ADD_FAILURE() << "no error";
        } catch (const EOSError& error) {
            EXPECT_EQ(error.ErrorCode(), ERROR_ACCESS_DENIED);
        }
    }
    template <class TCaption>
    static bool WasNotified(const TTraced<TCaption>* caption, TComponent* component) {
        return std::count(caption->Notified.begin(), caption->Notified.end(), component) > 0;
    }
};

TEST_F(Failure, ARefusedHookFailsTheBindingAndLeavesTheCaptionUnboundAndUnplaced) {
    struct Row {
        const char* name;
        bool button;
        bool boundToFFirst;
    };
    const Row rows[] = {
        {"label", false, false},
        {"button", true, false},
        {"label leaving another control first", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row uses its own fresh E2 with trace id 0, so the refusal of one row never reaches
        // the next.
        TTracedControl* e = Edit("E2", 0);
        TTracedLabel* label = row.button ? nullptr : Label("L", 1);
        TTracedButton* button = row.button ? Button("B2", 3) : nullptr;
        TControl* caption = label ? static_cast<TControl*>(label) : button;
        // Only the label row sets boundToFFirst, since this dereferences label.
        if (row.boundToFFirst) label->SetControl(F);
        // Left 5, top 5, width 40 and height 13 give the rect {5, 5, 45, 18} checked below.
        caption->SetBounds(5, 5, 40, 13);
        Refuse(e);
        label ? ExpectRefused(label, e) : ExpectRefused(button, e);
        EXPECT_EQ(label ? label->Control() : button->Control(), nullptr);
        EXPECT_EQ(WindowProcOf(e), "E2");
        EXPECT_EQ(WindowProcOf(F), "F") << "the control bound before was left all the same";
        EXPECT_EQ(caption->BoundsRect(), (TRect{5, 5, 45, 18})) << "not placed";
        if (label) {
            // The label gives up F's chain, yet its focus control stays F.
            EXPECT_EQ(label->FocusControl(), row.boundToFFirst ? F : nullptr);
        }
        TComponent::Free(e);
        // Freeing e must not notify the caption, since the failed binding never registered for a
        // free notification.
        EXPECT_FALSE(label ? WasNotified(label, e) : WasNotified(button, e))
            << "no free-notification was asked for";

        // A control with the same name, made after the refusal, binds normally. Its window then
        // runs the caption's procedure.
        TTracedControl* again = Edit("E2", 0);
        label ? label->SetControl(again) : button->SetControl(again);
        EXPECT_EQ(WindowProcOf(again), caption->Name().toStdString()) << "binds once allowed";
        TComponent::Free(caption);
        TComponent::Free(again);
    }
}

TEST_F(Failure, ARefusedRestoreOnUnbindingFailsAndKeepsTheCaptionInTheChain) {
    struct Row {
        const char* name;
        TWinControl* (*next)(Failure&);  // what A is assigned
    };
    const Row rows[] = {
        {"unbinding", [](Failure&) -> TWinControl* { return nullptr; }},
        {"rebinding", [](Failure& t) -> TWinControl* { return t.F; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The chain is B then A, so A owns E's procedure and leaving needs a restore that E
        // refuses.
        B->SetControl(E);
        A->SetControl(E);
        const std::vector<std::string> before = {Links(A), Links(B)};
        Refuse(E);
        ExpectRefused(A, row.next(*this));
        EXPECT_EQ((std::vector<std::string>{Links(A), Links(B)}), before);
        EXPECT_EQ(WindowProcOf(E), "A");
        EXPECT_EQ(WindowProcOf(F), "F");
        // The chain still works: E, then B (2), then A (1).
        EXPECT_EQ(Probe(E), (Trace{{0, WM_USER}, {2, WM_USER}, {1, WM_USER}}));

        // A member that does not own the window's procedure leaves without touching it.
        B->SetControl(nullptr);
        // A is alone now and passes straight to E.
        EXPECT_EQ(Links(A), "A: on E, next -, prev -, passes to E");
        // Lifting the refusal lets A put E's own procedure back.
        Refuse(E, false);
        A->SetControl(nullptr);
        EXPECT_EQ(WindowProcOf(E), "E");
    }
}

TEST_F(Failure, TheControlGoingWhileItsWindowRefusesUnbindsWithoutAnError) {
    A->SetControl(E);
    B->SetControl(E);
    C->SetControl(E);
    Refuse(E);
    // Freeing a refusing control must neither throw nor leave either kind of caption bound.
    EXPECT_NO_THROW(TComponent::Free(E));
    for (auto* label : {A, B}) EXPECT_EQ(label->Control(), nullptr);
    EXPECT_EQ(C->Control(), nullptr);
}

TEST_F(Failure, AButtonRefusedOnWMDestroyLeavesItsEntryToTheWindowAndCanBindAgain) {
    A->SetControl(E);
    C->SetControl(E);
    const WNDPROC entry = C->HookInstance();
    Refuse(E);
    // The button cannot unhook on WM_DESTROY here. Its entry stays with the window, and the button
    // gets a fresh one.
    EXPECT_NO_THROW(E->DestroyHandle());
    EXPECT_EQ(Links(A), "A: on E, next -, prev -, passes to E");
    EXPECT_EQ(Links(C), "C: on E, next -, prev -, passes to -");
    EXPECT_NE(C->HookInstance(), entry) << "the old one went with the window";
    EXPECT_NE(C->HookInstance(), nullptr);

    C->SetControl(nullptr);
    // The fresh entry lets C bind again and become E's only hook.
    C->SetControl(E);
    EXPECT_EQ(WindowProcOf(E), "C");
    EXPECT_EQ(Probe(E), (Trace{{0, WM_USER}, {3, WM_USER}}));
}

TEST_F(Failure, ACaptionDestroyedWhileRefusedLeavesAPassThroughUntilTheWindowGoes) {
    struct Row {
        const char* name;
        bool button;
    };
    const Row rows[] = {{"label", false}, {"button", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTracedControl* e = Edit("E2", 0);
        A->SetControl(e);
        TComponent* last = row.button ? static_cast<TComponent*>(Button("L", 3))
                                      : static_cast<TComponent*>(Label("L", 3));
        auto* button = dynamic_cast<TPCBButton*>(last);
        auto* label = dynamic_cast<TPCBLabel*>(last);
        button ? button->SetControl(e) : label->SetControl(e);
        const WNDPROC entry = button ? button->HookInstance() : label->HookInstance();
        Refuse(e);
        // A caption freed while unhooking is refused does not throw. Its entry stays installed and
        // passes messages on.
        EXPECT_NO_THROW(TComponent::Free(last));
        EXPECT_EQ(ProcOf(e->Handle()), entry) << "still installed";
        EXPECT_EQ(Links(A), "A: on E2, next -, prev -, passes to E2");
        EXPECT_EQ(Probe(e), (Trace{{0, WM_USER}, {1, WM_USER}})) << "and passes everything on";

        // A caption joining later hooks over it; the chain still works through it.
        Refuse(e, false);
        B->SetControl(e);
        // B passes to the entry left behind, which Links cannot name, so it prints "?".
        EXPECT_EQ(Links(B), "B: on E2, next -, prev A, passes to ?");
        EXPECT_EQ(Probe(e), (Trace{{0, WM_USER}, {1, WM_USER}, {2, WM_USER}}));
        // A leaving must relink the chain through the left-behind entry, so messages still reach
        // B.
        A->SetControl(nullptr);
        EXPECT_EQ(Probe(e), (Trace{{0, WM_USER}, {2, WM_USER}}));
        B->SetControl(nullptr);
        TComponent::Free(e);  // frees the entry left behind
    }
}

TEST_F(Failure, NoCaptionBindsToAControlThatIsGoingNorWhileItIsGoingItself) {
    struct Row {
        const char* name;
        bool button;
        bool captionGoes;  // else the control goes, and the caption is bound from its WM_DESTROY
    };
    const Row rows[] = {
        {"a label bound from the WM_DESTROY of a control being freed", false, false},
        {"a button bound from the WM_DESTROY of a control being freed", true, false},
        {"a label bound as it is being freed", false, true},
        {"a button bound as it is being freed", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTracedControl* e = Edit("E2", 0);
        A->SetControl(e);
        TComponent* caption = row.button ? static_cast<TComponent*>(Button("L", 3))
                                         : static_cast<TComponent*>(Label("L", 3));
        const auto bind = [caption](TWinControl* control) {
            if (auto* button = dynamic_cast<TPCBButton*>(caption))
                button->SetControl(control);
            else
                static_cast<TPCBLabel*>(caption)->SetControl(control);
        };
        const auto bound = [caption] {
            auto* button = dynamic_cast<TPCBButton*>(caption);
            return button ? button->Control() : static_cast<TPCBLabel*>(caption)->Control();
        };
        // Errors raised during teardown go to OnException, so they are counted here instead of
        // caught.
        int errors = 0;  // a failure inside a teardown is reported, not thrown
        TApplication application;
        application.OnException = [&](TComponent*, const std::exception&) { ++errors; };
        if (row.captionGoes) {
            // A component told of the caption's end binds it there and then.
            auto* binder = new TBinder(Form.get(), caption, [&] { bind(e); });
            TComponent::Free(caption);
            TComponent::Free(binder);
            EXPECT_EQ(WindowProcOf(e), "A");
            EXPECT_EQ(Probe(e), (Trace{{0, WM_USER}, {1, WM_USER}}));
            TComponent::Free(e);
        } else {
            // Binds the caption from A's reaction to e's WM_DESTROY while e is being freed. The
            // caption must stay unbound.
            A->AfterReaction = [&](const TMessage& message) {
                if (message.Msg == WM_DESTROY) bind(e);
            };
            TComponent::Free(e);
            A->AfterReaction = nullptr;
            EXPECT_EQ(bound(), nullptr) << "it would never hear of the control's end";
            // Once e is gone, the same caption binds to and unbinds from another control as usual.
            bind(F);
            EXPECT_EQ(WindowProcOf(F), "L") << "binds elsewhere as before";
            bind(nullptr);
            EXPECT_EQ(WindowProcOf(F), "F");
            TComponent::Free(caption);
        }
        // Neither kind of refused binding may report an error, and A must end up unbound.
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(A->Control(), nullptr);
    }
}

TEST_F(Failure, ACaptionRefusesAControlInsideItAndStaysAsItWas) {
    struct Row {
        const char* name;
        bool boundToEFirst;
    };
    for (const Row row : {Row{"unbound", false}, Row{"bound to E", true}}) {
        SCOPED_TRACE(row.name);
        C->SetControl(row.boundToEFirst ? E : nullptr);
        TTracedControl* inner = Edit("I", 4);
        // The control is placed inside the button C, so binding C to it must fail.
        inner->SetParent(C);
        const std::string before = Links(C);
        const TWinControl* parent = C->Parent();
        // The refusal throws EInvalidOperation and changes nothing: the links, both parents, and
        // the procedures of inner and E stay as they were.
        EXPECT_THROW(C->SetControl(inner), EInvalidOperation);
        EXPECT_EQ(Links(C), before);
        EXPECT_EQ(C->Parent(), parent);
        EXPECT_EQ(inner->Parent(), C);
        EXPECT_EQ(WindowProcOf(inner), "I");
        EXPECT_EQ(WindowProcOf(E), row.boundToEFirst ? "C" : "E");
        TComponent::Free(inner);
    }
}

}  // namespace
