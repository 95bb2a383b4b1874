// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TracedCaptions.h"

namespace {

// A short alias keeps the expected traces in the rows below readable.
constexpr UINT CL = CM_CAPTIONLINKED;

class Chain : public CaptionScene {
public:
    // Gives the link strings of A, B and C in that order, so one row can state the whole link
    // state of all three captions at once.
    std::vector<std::string> AllLinks() const { return {Links(A), Links(B), Links(C)}; }
};

// In the expected traces E is 0, A is 1, B is 2, C is 3 and F is 9, so {2, CL} means B received
// CM_CAPTIONLINKED.
TEST_F(Chain, MembersLinkBothWaysAndMessagesReachTheOldestFirstAfterTheControl) {
    struct Row {
        const char* name;
        std::function<void(Chain&)> setup;
        // Setup runs before seen is cleared, so only the messages sent during this step count
        // toward acted.
        std::function<void(Chain&)> act;  // the step whose messages are checked
        Trace acted;
        Trace probe;             // a message to E afterwards
        std::string windowProc;  // whose procedure E's window has
        std::vector<std::string> links;
    };
    // Example: in "a label then a button" B stays unbound, so the acted trace skips 2 and runs E,
    // A, then C. In "rebinding to another control" only F and A are told, and E hears nothing.
    // Binding the same control again, or binding the button to itself, sends nothing and changes
    // no link.
    const Row rows[] = {
        {"A then B",
         [](Chain& t) { t.A->SetControl(t.E); },
         [](Chain& t) { t.B->SetControl(t.E); },
         {{0, CL}, {1, CL}, {2, CL}},
         {{0, WM_USER}, {1, WM_USER}, {2, WM_USER}},
         "B",
         {"A: on E, next B, prev -, passes to E", "B: on E, next -, prev A, passes to A",
          "C: on -, next -, prev -, passes to -"}},
        {"unbinding A",
         [](Chain& t) { t.A->SetControl(t.E), t.B->SetControl(t.E); },
         [](Chain& t) { t.A->SetControl(nullptr); },
         {},
         {{0, WM_USER}, {2, WM_USER}},
         "B",
         {"A: on -, next -, prev -, passes to -", "B: on E, next -, prev -, passes to E",
          "C: on -, next -, prev -, passes to -"}},
        {"unbinding B",
         [](Chain& t) { t.A->SetControl(t.E), t.B->SetControl(t.E); },
         [](Chain& t) { t.B->SetControl(nullptr); },
         {},
         {{0, WM_USER}, {1, WM_USER}},
         "A",
         {"A: on E, next -, prev -, passes to E", "B: on -, next -, prev -, passes to -",
          "C: on -, next -, prev -, passes to -"}},
        {"a label then a button",
         [](Chain& t) { t.A->SetControl(t.E); },
         [](Chain& t) { t.C->SetControl(t.E); },
         {{0, CL}, {1, CL}, {3, CL}},
         {{0, WM_USER}, {1, WM_USER}, {3, WM_USER}},
         "C",
         {"A: on E, next C, prev -, passes to E", "B: on -, next -, prev -, passes to -",
          "C: on E, next -, prev A, passes to A"}},
        {"a middle member leaving",
         [](Chain& t) { t.A->SetControl(t.E), t.B->SetControl(t.E), t.C->SetControl(t.E); },
         [](Chain& t) { t.B->SetControl(nullptr); },
         {},
         {{0, WM_USER}, {1, WM_USER}, {3, WM_USER}},
         "C",
         {"A: on E, next C, prev -, passes to E", "B: on -, next -, prev -, passes to -",
          "C: on E, next -, prev A, passes to A"}},
        {"rebinding to another control",
         [](Chain& t) { t.A->SetControl(t.E), t.B->SetControl(t.E); },
         [](Chain& t) { t.A->SetControl(t.F); },
         {{9, CL}, {1, CL}},
         {{0, WM_USER}, {2, WM_USER}},
         "B",
         {"A: on F, next -, prev -, passes to F", "B: on E, next -, prev -, passes to E",
          "C: on -, next -, prev -, passes to -"}},
        {"binding the bound control again",
         [](Chain& t) { t.A->SetControl(t.E), t.B->SetControl(t.E); },
         [](Chain& t) { t.B->SetControl(t.E); },
         {},
         {{0, WM_USER}, {1, WM_USER}, {2, WM_USER}},
         "B",
         {"A: on E, next B, prev -, passes to E", "B: on E, next -, prev A, passes to A",
          "C: on -, next -, prev -, passes to -"}},
        {"the button bound to itself",
         [](Chain& t) { t.A->SetControl(t.E), t.C->SetControl(t.E); },
         [](Chain& t) { t.C->SetControl(t.C); },
         {},
         {{0, WM_USER}, {1, WM_USER}, {3, WM_USER}},
         "C",
         {"A: on E, next C, prev -, passes to E", "B: on -, next -, prev -, passes to -",
          "C: on E, next -, prev A, passes to A"}},
    };
    // Each row must start with every caption unbound. The end of the loop ensures this and asserts
    // that E and F have their own procedures back, so a bad restore stops the run instead of
    // spoiling later rows.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.setup(*this);
        seen.clear();
        row.act(*this);
        ExpectTrace(seen, row.acted);
        EXPECT_EQ(Probe(E), row.probe);
        EXPECT_EQ(WindowProcOf(E), row.windowProc);
        EXPECT_EQ(AllLinks(), row.links);
        for (auto* caption : {A, B}) caption->SetControl(nullptr);
        C->SetControl(nullptr);
        ASSERT_EQ(WindowProcOf(E), "E");
        ASSERT_EQ(WindowProcOf(F), "F");
    }
}

// The expectations show that the label stays in the chain of the destroyed window, while the
// button leaves during WM_DESTROY.
TEST_F(Chain, TheButtonLeavesOnWMDestroyWhileTheWindowStillExistsAndTheLabelStays) {
    A->SetControl(E);
    C->SetControl(E);
    HWND window = E->Handle();
    std::string procAfterButtonLeft;
    // This runs after C has reacted to the message. Reading the window's procedure then shows that
    // C had already unhooked itself while the window still existed.
    C->AfterReaction = [&](const TMessage& message) {
        if (message.Msg == WM_DESTROY) procAfterButtonLeft = WhoseProc(ProcOf(window));
    };
    seen.clear();
    E->DestroyHandle();
    // WM_DESTROY reaches the control first, then the captions in the order they joined.
    ExpectTrace(seen, {{0, WM_DESTROY}, {1, WM_DESTROY}, {3, WM_DESTROY}});
    EXPECT_EQ(procAfterButtonLeft, "A");
    // C still names E as its control but passes to nothing. A keeps passing to E, because its
    // chain was never unwound.
    EXPECT_EQ(AllLinks(), (std::vector<std::string>{"A: on E, next -, prev -, passes to E",
                                                    "B: on -, next -, prev -, passes to -",
                                                    "C: on E, next -, prev -, passes to -"}));

    // Neither hooks the window the control makes next.
    EXPECT_EQ(Probe(E), (Trace{{0, WM_USER}}));
    // The new window has E's own procedure, even though the label still names E.
    EXPECT_EQ(WindowProcOf(E), "E");
}

// The button's leave on WM_DESTROY and its second leave on unbinding: in between, the labels
// that were its neighbours have rejoined the control's new window in the other order.
TEST_F(Chain, AButtonThatLeftOnWMDestroyLeavesAChainJoinedLaterAlone) {
    // The chain is A, C, B. The button C leaves on WM_DESTROY, but its stale record still names A
    // and B as neighbours.
    A->SetControl(E);
    C->SetControl(E);
    B->SetControl(E);
    E->DestroyHandle();
    B->SetControl(nullptr);
    A->SetControl(nullptr);
    B->SetControl(E);
    A->SetControl(E);
    // Once B and A rejoin in that order, the new chain is B then A, the reverse of their old
    // order.
    const std::vector<std::string> rejoined = AllLinks();
    ASSERT_EQ(rejoined, (std::vector<std::string>{"A: on E, next -, prev B, passes to B",
                                                  "B: on E, next A, prev -, passes to E",
                                                  "C: on E, next -, prev -, passes to -"}));

    // C leaving a second time must not relink B and A from its old notes. The link asserts below
    // catch that before a probe could loop forever.
    C->SetControl(nullptr);
    ASSERT_EQ(AllLinks()[0], rejoined[0]);  // a loop in the chain would never return from a probe
    ASSERT_EQ(AllLinks()[1], rejoined[1]);
    EXPECT_EQ(WindowProcOf(E), "A");
    // Messages reach E, then B (2), then A (1): the oldest member first.
    EXPECT_EQ(Probe(E), (Trace{{0, WM_USER}, {2, WM_USER}, {1, WM_USER}}));
}

TEST_F(Chain, ACaptionLeavingLeavesAWindowMadeAfterItsOwnUntouched) {
    HWND first = E->Handle();
    A->SetControl(E);
    E->DestroyHandle();
    HWND second = E->Handle();
    // When the handle is reused, a caption cannot tell its old window from the new one, so the
    // check below would mean nothing.
    if (second == first)
        GTEST_SKIP() << "this build reuses the handle of a destroyed window for the next one";
    EXPECT_EQ(Probe(E), (Trace{{0, WM_USER}})) << "the new window is not hooked";
    B->SetControl(E);
    // A still belongs to the first window's chain, so its leaving must not unhook B from the
    // second window.
    A->SetControl(nullptr);
    EXPECT_EQ(WindowProcOf(E), "B");
    EXPECT_EQ(Links(B), "B: on E, next -, prev -, passes to E");
    EXPECT_EQ(Probe(E), (Trace{{0, WM_USER}, {2, WM_USER}}));
}

// Freeing E sends WM_DESTROY through the whole chain, A, C, B, then unbinds every caption.
TEST_F(Chain, TheControlGoingFirstUnbindsEveryCaptionThatStaysWhereItWas) {
    A->SetControl(E);
    C->SetControl(E);
    B->SetControl(E);
    const TRect placeA = A->BoundsRect(), placeC = C->BoundsRect();
    seen.clear();
    TComponent::Free(E);
    ExpectTrace(seen, {{0, WM_DESTROY}, {1, WM_DESTROY}, {3, WM_DESTROY}, {2, WM_DESTROY}});
    EXPECT_EQ(AllLinks(), (std::vector<std::string>{"A: on -, next -, prev -, passes to -",
                                                    "B: on -, next -, prev -, passes to -",
                                                    "C: on -, next -, prev -, passes to -"}));
    // Losing their control leaves each caption's bounds exactly where they were.
    EXPECT_EQ(A->BoundsRect(), placeA);
    EXPECT_EQ(C->BoundsRect(), placeC);
}

TEST_F(Chain, CaptionsGoingFirstTakeTheirProceduresOutOfTheChain) {
    A->SetControl(E);
    C->SetControl(E);
    B->SetControl(E);
    // Freeing the middle member joins its neighbours, so A's next becomes B and B's prev becomes
    // A.
    TComponent::Free(C);
    EXPECT_EQ(Links(A), "A: on E, next B, prev -, passes to E");
    EXPECT_EQ(Links(B), "B: on E, next -, prev A, passes to A");
    TComponent::Free(B);
    // With B gone, A is the newest and owns E's procedure again.
    EXPECT_EQ(WindowProcOf(E), "A");
    EXPECT_EQ(Probe(E), (Trace{{0, WM_USER}, {1, WM_USER}}));
    TComponent::Free(A);
    EXPECT_EQ(WindowProcOf(E), "E");
    TComponent::Free(E);  // must not tell the captions that went first
}

// Kind 0 sets the next link, 1 the previous, 2 the procedure passed to, and any other kind changes
// nothing. Every row still expects true, even for kind 3 and for a control.
TEST_F(Chain, SetChainLinkSetsTheLinksOfEitherKindAndLeavesAnythingElseAlone) {
    struct Row {
        const char* name;
        TComponent* (*caption)(Chain&);
        std::uint8_t kind;
        std::string links;  // of A and C afterwards
    };
    const Row rows[] = {
        {"the next of a label", [](Chain& t) -> TComponent* { return t.A; }, 0,
         "A: on -, next B, prev -, passes to - | C: on -, next -, prev -, passes to -"},
        {"the previous of a label", [](Chain& t) -> TComponent* { return t.A; }, 1,
         "A: on -, next -, prev B, passes to - | C: on -, next -, prev -, passes to -"},
        {"the procedure of a button", [](Chain& t) -> TComponent* { return t.C; }, 2,
         "A: on -, next -, prev -, passes to - | C: on -, next -, prev -, passes to B"},
        {"no such link", [](Chain& t) -> TComponent* { return t.C; }, 3,
         "A: on -, next -, prev -, passes to - | C: on -, next -, prev -, passes to -"},
        {"a control", [](Chain& t) -> TComponent* { return t.E; }, 0,
         "A: on -, next -, prev -, passes to - | C: on -, next -, prev -, passes to -"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Procedure links take B's hook entry, which Links prints as "B". The other links take B's
        // component pointer.
        const std::uintptr_t value =
            row.kind == 2 ? reinterpret_cast<std::uintptr_t>(B->HookInstance())
                          : reinterpret_cast<std::uintptr_t>(static_cast<TComponent*>(B));
        EXPECT_TRUE(SetChainLink(row.caption(*this), row.kind, value));
        EXPECT_EQ(Links(A) + " | " + Links(C), row.links);
        // Clears all three link kinds on A and C, so every row starts unlinked.
        for (TComponent* caption : {static_cast<TComponent*>(A), static_cast<TComponent*>(C)})
            for (const std::uint8_t kind : {0, 1, 2}) SetChainLink(caption, kind, 0);
    }
}

// Whether the control is created before or after the captions, destroying the owner must send
// WM_DESTROY to the control, then the label, then the button.
TEST(ChainOwner, TheOwnerDestroysControlAndCaptionsInEitherOrderOfCreation) {
    for (const bool controlFirst : {true, false}) {
        SCOPED_TRACE(controlFirst ? "control made first" : "captions made first");
        Trace seen;
        TOwned<TForm> form(new TForm(nullptr));
        TTracedControl* control = nullptr;
        auto makeControl = [&] {
            control = new TTracedControl(form.get(), &seen, 0);
            control->SetParent(form.get());
        };
        if (controlFirst) makeControl();
        auto* label = new TTracedLabel(form.get(), &seen, 1);
        auto* button = new TTracedButton(form.get(), &seen, 3);
        if (!controlFirst) makeControl();
        label->SetControl(control);
        button->SetControl(control);
        seen.clear();
        // Destroying the form tears down everything it owns. Only the WM_DESTROY trace of that
        // teardown is checked.
        form.reset();
        EXPECT_EQ(seen, (Trace{{0, WM_DESTROY}, {1, WM_DESTROY}, {3, WM_DESTROY}}));
    }
}

}  // namespace
