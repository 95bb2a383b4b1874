// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestControls.h"

namespace {

using Log = std::vector<std::string>;

// Logs its own destruction and every removal it is told of.
class TWatcher : public TComponent {
public:
    // FLog is a reference, so the log must outlive every watcher that writes to it.
    TWatcher(TComponent* owner, std::string name, Log& log)
        : TComponent(owner), FName(std::move(name)), FLog(log) {}
    TComponent* Watched = nullptr;

protected:
    // The destructor is protected, so the tests free watchers with TComponent::Free rather than
    // delete.
    ~TWatcher() override { FLog.push_back(FName + " destroyed"); }
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // Only the removal of the watched component is logged. Watched is reset so the listener
        // holds no pointer to a freed component.
        if (operation == opRemove && component == Watched) {
            FLog.push_back(FName + " told");
            Watched = nullptr;
        }
    }

private:
    std::string FName;
    Log& FLog;
};

// The owner frees what it owns newest first, b before a, and is destroyed itself last.
TEST(Component, AnOwnerDestroysWhatItOwnsLastMadeFirst) {
    Log log;
    auto* owner = new TWatcher(nullptr, "owner", log);
    new TWatcher(owner, "a", log);
    auto* b = new TWatcher(owner, "b", log);
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(b->Owner(), owner);
    TComponent::Free(owner);
    EXPECT_EQ(log, (Log{"b destroyed", "a destroyed", "owner destroyed"}));
}

TEST(Component, FreeNotificationTellsOnceAndEitherSideMayGoFirst) {
    Log log;
    auto* target = new TWatcher(nullptr, "target", log);
    auto* listener = new TWatcher(nullptr, "listener", log);
    listener->Watched = target;
    listener->FreeNotification(target);
    listener->FreeNotification(target);  // asking twice still tells once
    // The listener is told before the target's destructor runs, and only once, although it
    // registered twice.
    TComponent::Free(target);
    EXPECT_EQ(log, (Log{"listener told", "target destroyed"}));
    EXPECT_EQ(listener->Watched, nullptr);

    log.clear();
    auto* second = new TWatcher(nullptr, "second", log);
    listener->Watched = second;
    listener->FreeNotification(second);
    TComponent::Free(listener);  // the listener goes first: the target must forget it
    TComponent::Free(second);
    // Freeing the second target logs no "told": it must not reach the listener that was already
    // freed.
    EXPECT_EQ(log, (Log{"listener destroyed", "second destroyed"}));
}

// Hears of a windowed control's end and notes whether its window was already gone.
class TWindowWatcher : public TComponent {
public:
    // The watcher registers with the control as it is built. It has no owner, so TOwned frees it.
    TWindowWatcher(TWinControl* control, Trace& trace)
        : TComponent(nullptr), FControl(control), FTrace(trace) {
        FreeNotification(control);
    }
    bool WindowGoneWhenTold = false;
    bool Told = false;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation != opRemove || component != FControl) return;
        Told = true;
        // This is true only if the handle is gone and the last traced step is {0, WM_DESTROY} when
        // the notice arrives.
        WindowGoneWhenTold =
            !FControl->HandleAllocated() && !FTrace.empty() && FTrace.back() == Step{0, WM_DESTROY};
    }

private:
    TWinControl* FControl;
    Trace& FTrace;
};

TEST(Component, AWindowedControlsWindowIsGoneBeforeItsFreeNotificationsGoOut) {
    Trace trace;
    auto* control = new TTracedControl(nullptr, &trace);
    // HandleNeeded creates the window, so there is one to destroy.
    control->HandleNeeded();
    TOwned<TWindowWatcher> watcher(new TWindowWatcher(control, trace));
    TComponent::Free(control);
    EXPECT_TRUE(watcher->Told);
    EXPECT_TRUE(watcher->WindowGoneWhenTold);
}

TEST_F(FormFixture, FreeingAParentTakesItsChildrenAndTheirWindows) {
    // The panel gets id 1. The child gets id 2 and is owned by the form but parented to the panel.
    auto* panel = Add<TTracedControl>(&seen, 1);
    auto* child = new TTracedControl(Form.get(), &seen, 2);
    child->SetParent(panel);
    Form->HandleNeeded();
    // Cleared after the windows exist, so only the destruction steps are compared.
    seen.clear();
    TComponent::Free(panel);
    ExpectTrace(seen, {{1, WM_DESTROY}, {2, WM_DESTROY}});
    // The child leaves the form's components too, though the form owned it, and its window goes
    // after the panel's.
    EXPECT_EQ(Form->ComponentCount(), 0);
    EXPECT_EQ(Form->ControlCount(), 0);
}

}  // namespace
