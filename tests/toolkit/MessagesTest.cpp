// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "Errors.h"
#include "MessageTrace.h"
#include "TestControls.h"
#include "Window.h"

namespace {

// Adds the message number and both parameters, so each caller can check which procedure answered
// from the sum: 10 + 20 + 30 = 60 here, 5 + 1 + 1 = 7 once it is the control's procedure.
LRESULT Answer(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    return static_cast<LRESULT>(msg + wParam + static_cast<WPARAM>(lParam));
}

// A plain entry hands back the function's return value, and a bound entry hands back the
// TMessage's Result after its handler runs: 21 * 2 = 42.
TEST(WindowProc, EntriesHandBackTheResultOfPlainAndBoundProcedures) {
    WNDPROC plain = MakeProcInstance(Answer);
    WNDPROC bound = MakeObjectInstance([](TMessage& m) { m.Result = m.LParam * 2; });
    EXPECT_EQ(CallWindowProcA(plain, nullptr, 10, 20, 30), 60);
    EXPECT_EQ(CallWindowProcA(bound, nullptr, 0, 0, 21), 42);
    // Calling through a null procedure is expected to give 0.
    EXPECT_EQ(CallWindowProcA(nullptr, nullptr, 1, 2, 3), 0);
    FreeObjectInstance(plain);
    FreeObjectInstance(bound);
}

TEST(WindowProc, ReplacingReturnsThePreviousProcedureOrFailsWithTheLastError) {
    Trace trace;
    TOwned<TTracedControl> control(new TTracedControl(nullptr, &trace));
    HWND window = control->Handle();
    WNDPROC mine = MakeProcInstance(Answer);

    // Swapping the procedure with GWL_WNDPROC is expected to hand back the one in place, here the
    // control's DefWndProc, so that it can be restored later.
    LONG_PTR previous = SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(mine));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(previous), control->DefWndProc());
    EXPECT_EQ(SendMessageA(window, 5, 1, 1), 7) << "the new procedure answers";

    // While the window refuses, the swap returns 0 and sets ERROR_ACCESS_DENIED; clearing the last
    // error first keeps an older error from passing the check.
    SetWindowRefusesNewProc(window, true);
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(window, GWL_WNDPROC, previous), 0);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // RaiseLastWin32Error is expected to turn the last error into an EOSError that carries the
    // same code.
    try {
        RaiseLastWin32Error();
        ADD_FAILURE() << "no exception";
    } catch (const EOSError& error) {
        EXPECT_EQ(error.ErrorCode(), ERROR_ACCESS_DENIED);
    }
    SetWindowRefusesNewProc(window, false);
    // Getting `mine` back shows that the refused swap left it in place.
    EXPECT_EQ(SetWindowLongA(window, GWL_WNDPROC, previous), reinterpret_cast<LONG_PTR>(mine));

    // With the handle gone, the swap fails with ERROR_INVALID_WINDOW_HANDLE and a send answers 0.
    control->DestroyHandle();
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(window, GWL_WNDPROC, previous), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessageA(window, WM_ENABLE, 1, 0), 0);
    FreeObjectInstance(mine);
}

// The token counts the entry's copy: 2 while the entry lives, 1 once it is freed, whether the
// window goes after the handover or had gone before it.
TEST(WindowProc, AnEntryLeftWithAWindowIsFreedWhenTheWindowGoesAndNotBefore) {
    struct Row {
        const char* name;
        bool windowAlive;  // when the entry is handed over
    };
    const Row rows[] = {{"window alive", true}, {"window gone already", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TOwned<TTracedControl> control(new TTracedControl(nullptr, nullptr));
        HWND window = control->Handle();
        // The entry's own copy of the token goes when the entry is freed.
        auto token = std::make_shared<int>();
        // The lambda captures the token by value, so the entry holds the second count.
        WNDPROC entry = MakeObjectInstance([token](TMessage&) {});
        if (!row.windowAlive) control->DestroyHandle();
        FreeObjectInstanceWithWindow(window, entry);
        if (row.windowAlive) {
            EXPECT_EQ(token.use_count(), 2) << "kept while the window lives";
            control->DestroyHandle();
        }
        EXPECT_EQ(token.use_count(), 1);
    }
}

// Members are initialised in declaration order, so `seen` exists before the control traces into it
// and the control exists before Handle is called. Tag 0 in the trace is the control's own
// procedure.
class HookChain : public testing::Test {
protected:
    Trace seen;
    TOwned<TTracedControl> control{new TTracedControl(nullptr, &seen)};
    HWND window = control->Handle();
};

TEST_F(HookChain, NewestHookSeesTheMessageFirstAndForwards) {
    // b is hooked after a, so it heads the chain: 2, then 1, then the control.
    Recorder a(window, 1, seen), b(window, 2, seen);
    SendMessageA(window, WM_ENABLE, 1, 0);
    ExpectTrace(seen, {{2, WM_ENABLE}, {1, WM_ENABLE}, {0, WM_ENABLE}});
    b.Unhook();
    a.Unhook();
    SendMessageA(window, WM_ENABLE, 1, 0);
    ExpectTrace(seen, {{0, WM_ENABLE}});
}

// Each layer call reaches the window as a message through the hook: SetEnabled as WM_ENABLE, and
// SetBounds and Hide as one WM_WINDOWPOSCHANGED each.
TEST_F(HookChain, LayerMessagesTravelTheWholeChain) {
    Recorder a(window, 1, seen);
    control->SetEnabled(false);
    control->SetBounds(5, 5, 40, 20);
    control->Hide();
    ExpectTrace(seen, {{1, WM_ENABLE},
                       {0, WM_ENABLE},
                       {1, WM_WINDOWPOSCHANGED},
                       {0, WM_WINDOWPOSCHANGED},
                       {1, WM_WINDOWPOSCHANGED},
                       {0, WM_WINDOWPOSCHANGED}});
    a.Unhook();
}

TEST_F(HookChain, SendNestedInsideAHandlerRunsTheWholeChainBeforeTheOuterReturns) {
    bool nested = false;
    WNDPROC previous = nullptr;
    WNDPROC nester = MakeObjectInstance([&](TMessage& m) {
        seen.push_back({9, m.Msg});
        // The flag limits the nested send to the first WM_ENABLE.
        if (m.Msg == WM_ENABLE && !nested) {
            nested = true;
            SendMessageA(window, WM_USER, 0, 0);
        }
        // Forwarding lets the control's own procedure see the message as tag 0.
        m.Result = CallWindowProcA(previous, window, m.Msg, m.WParam, m.LParam);
    });
    // `previous` is captured by reference, so the handler reads the value set here when it runs.
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(nester)));
    SendMessageA(window, WM_ENABLE, 1, 0);
    ExpectTrace(seen, {{9, WM_ENABLE}, {9, WM_USER}, {0, WM_USER}, {0, WM_ENABLE}});
    // The control's procedure is put back before the entry is freed.
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    FreeObjectInstance(nester);
}

// The hook puts back `previous` inside its own handler and still forwards, so the first message
// reaches the control and the second skips the hook.
TEST_F(HookChain, AHookThatRemovesItselfDuringAMessageStillForwardsIt) {
    WNDPROC previous = nullptr;
    WNDPROC once = MakeObjectInstance([&](TMessage& m) {
        seen.push_back({7, m.Msg});
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        m.Result = CallWindowProcA(previous, window, m.Msg, m.WParam, m.LParam);
    });
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(once)));
    SendMessageA(window, WM_ENABLE, 1, 0);
    SendMessageA(window, WM_ENABLE, 1, 0);
    ExpectTrace(seen, {{7, WM_ENABLE}, {0, WM_ENABLE}, {0, WM_ENABLE}});
    FreeObjectInstance(once);
}

TEST_F(HookChain, DestroyingTheTargetSendsDestroyThroughTheChainThenTheNewWindowIsUnhooked) {
    Recorder a(window, 1, seen);
    control->DestroyHandle();
    ExpectTrace(seen, {{1, WM_DESTROY}, {0, WM_DESTROY}});
    EXPECT_FALSE(control->HandleAllocated());
    EXPECT_FALSE(IsWindow(window));

    HWND fresh = control->Handle();
    // The new handle starts with the control's DefWndProc and no hook.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongA(fresh, GWL_WNDPROC)), control->DefWndProc());
    control->SetEnabled(false);
    ExpectTrace(seen, {{0, WM_ENABLE}});
}

}  // namespace
