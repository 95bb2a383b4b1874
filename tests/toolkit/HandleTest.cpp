// SPDX-License-Identifier: GPL-3.0-or-later
// Window handles and procedure entry points over their whole life: made once, never confused
// with a newer window, never made again during teardown, and released only once unused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "Teardown.h"
#include "Window.h"

namespace {

TEST(WindowHandles, AReleasedHandleStaysInvalidAndNeverComesBackAsAnotherWindow) {
    // Plain allocators hand a freed block out again at once; a handle that was an address
    // would name the next window. Sanitizers hold freed blocks back, so this shows best without.
    Trace seen;
    std::set<HWND> handed;
    std::vector<HWND> released;
    for (int cycle = 0; cycle < 64; ++cycle) {
        SCOPED_TRACE(cycle);
        TOwned<TTracedControl> control(new TTracedControl(nullptr, &seen, 1));
        const HWND window = control->Handle();
        EXPECT_TRUE(handed.insert(window).second) << "a handle handed out before";
        for (HWND stale : released) {
            EXPECT_FALSE(IsWindow(stale));
            EXPECT_EQ(FindControl(stale), nullptr);
        }
        if (!released.empty()) {
            SetLastError(0);
            EXPECT_EQ(SendMessageA(released.back(), WM_USER, 0, 0), 0);
            EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
            ExpectTrace(seen, {});  // the live window heard nothing meant for the dead one
        }
        if (cycle % 2) control->DestroyHandle();  // the window goes, the control stays
        control.reset();
        EXPECT_FALSE(IsWindow(window));
        released.push_back(window);
        seen.clear();
    }
}

// Asks for the window of the control it watches when told of its end, and sends to it.
class THandleAsker : public TComponent {
public:
    THandleAsker(TComponent* owner, TWinControl* watched, HWND& got)
        : TComponent(owner), FWatched(watched), FGot(got) {
        FreeNotification(watched);
    }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation != opRemove || component != FWatched) return;
        FGot = FWatched->Handle();
        SendMessageA(FGot, WM_USER, 0, 0);
    }

private:
    TWinControl* FWatched;
    HWND& FGot;
};

TEST_F(FormFixture, NoWindowIsMadeForAControlWhoseTeardownHasBegun) {
    struct Row {
        const char* name;
        bool watchTheForm;  // else the control; the asker is owned by the form either way
    };
    for (const Row row : {Row{"a control asked for its own window", false},
                          Row{"a form asked by a component it owns", true}}) {
        SCOPED_TRACE(row.name);
        if (!Form) Form.reset(new TForm(nullptr));
        auto* control = Add<TTracedControl>(&seen, 1);
        Form->Show();
        const HWND before = control->Handle();
        HWND got = before;
        new THandleAsker(Form.get(),
                         row.watchTheForm ? static_cast<TWinControl*>(Form.get())
                                          : static_cast<TWinControl*>(control),
                         got);
        seen.clear();
        if (row.watchTheForm)
            Form.reset();
        else
            TComponent::Free(control);
        EXPECT_EQ(got, nullptr);
        EXPECT_FALSE(IsWindow(before));
        SetLastError(0);
        EXPECT_EQ(SendMessageA(got, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        ExpectTrace(seen, {{1, WM_DESTROY}});  // the last message the control heard
    }
}

TEST_F(FormFixture, AChangeOfParentMovesOrDropsAViewMadeBefore) {
    struct Row {
        const char* name;
        bool parentShownFirst;
    };
    for (const Row row : {Row{"parent shown after", false}, Row{"parent shown before", true}}) {
        SCOPED_TRACE(row.name);
        if (row.parentShownFirst) Form->Show();
        TOwned<TTracedControl> control(new TTracedControl(nullptr, &seen));
        control->HandleNeeded();  // no parent yet: the view stands alone
        control->SetParent(Form.get());
        Form->Show();
        ASSERT_NE(control->View(), nullptr);
        EXPECT_FALSE(control->View()->isWindow());
        EXPECT_EQ(control->View()->parentWidget(), Form->View());
        EXPECT_TRUE(control->View()->isVisible());

        control->SetParent(nullptr);
        EXPECT_EQ(control->View(), nullptr) << "a control without a parent shows nothing";
        EXPECT_TRUE(control->HandleAllocated()) << "the window itself stays";
        Form->Hide();
    }
}

TEST_F(FormFixture, WMDestroyIsTheLastMessageAHookHearsFromItsWindow) {
    auto* control = Add<TTracedControl>(&seen, 1);
    const HWND window = control->Handle();
    Recorder hook(window, 2, seen);
    // A hook that changes the control while it hears of the window's end.
    WNDPROC previous = nullptr;
    WNDPROC changer = MakeObjectInstance([&](TMessage& m) {
        m.Result = CallWindowProcA(previous, window, m.Msg, m.WParam, m.LParam);
        if (m.Msg != WM_DESTROY) return;
        control->SetEnabled(false);
        control->SetBounds(5, 5, 10, 10);
        control->Hide();
        EXPECT_EQ(control->Handle(), window) << "the window still exists";
    });
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(changer)));
    seen.clear();
    TComponent::Free(control);
    ExpectTrace(seen, {{2, WM_DESTROY}, {1, WM_DESTROY}});
    FreeObjectInstance(changer);
}

// Notes its own destruction, and whether the entry holding it was still running then.
struct TEntryProbe {
    int& Running;  // calls of the entry under way
    bool& FreedWhileRunning;
    bool& Freed;
    ~TEntryProbe() {
        FreedWhileRunning = FreedWhileRunning || Running > 0;
        Freed = true;
    }
};

TEST(EntryPoints, AnEntryFreedDuringItsOwnCallIsReleasedWhenTheOutermostSendReturns) {
    Trace seen;
    TOwned<TTracedControl> control(new TTracedControl(nullptr, &seen));
    const HWND window = control->Handle();
    int running = 0;
    bool freedWhileRunning = false, freed = false;
    WNDPROC previous = nullptr;
    WNDPROC entry = nullptr;
    // Leaves the chain and frees itself during a message sent from inside another one, then
    // still passes that message on, as the last member of a chain may do.
    entry = MakeObjectInstance(
        [&, id = 5,
         probe = std::make_shared<TEntryProbe>(running, freedWhileRunning, freed)](TMessage& m) {
            ++running;
            if (m.Msg == WM_ENABLE) {
                SendMessageA(window, WM_USER, 0, 0);
                EXPECT_FALSE(probe->Freed) << "released with the outer send still running";
            } else {
                SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
                FreeObjectInstance(entry);
            }
            seen.push_back({id, m.Msg});
            m.Result = CallWindowProcA(previous, window, m.Msg, m.WParam, m.LParam);
            --running;
        });
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(entry)));
    SendMessageA(window, WM_ENABLE, 1, 0);
    EXPECT_FALSE(freedWhileRunning);
    EXPECT_TRUE(freed) << "released once the outermost send returned";
    ExpectTrace(seen, {{5, WM_USER}, {0, WM_USER}, {5, WM_ENABLE}, {0, WM_ENABLE}});
    SendMessageA(window, WM_ENABLE, 1, 0);
    ExpectTrace(seen, {{0, WM_ENABLE}});
}

}  // namespace
