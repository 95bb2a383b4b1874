// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Linked captions that log each message they react to, and a form fixture that makes and names
// them, with the chain described in words for comparing with a table.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "PCBButton.h"
#include "TestControls.h"

// Logs (id, msg) when it reacts, that is after everything below it in the chain has handled the
// message: a chain of A then B reports the control, then A, then B.
template <class TCaption>
class TTraced : public TCaption {
public:
    TTraced(TComponent* owner, Trace* trace, int id) : TCaption(owner), FTrace(trace), FId(id) {}

    // Components whose end this caption was told of.
    std::vector<TComponent*> Notified;
    // Runs after each reaction, for looking at the window at that very moment.
    std::function<void(const TMessage&)> AfterReaction;

protected:
    void HookWndProc(TMessage& message) override {
        TCaption::HookWndProc(message);
        if (FTrace) FTrace->push_back({FId, message.Msg});
        if (AfterReaction) AfterReaction(message);
    }
    void Notification(TComponent* component, TOperation operation) override {
        TCaption::Notification(component, operation);
        if (operation == opRemove) Notified.push_back(component);
    }

private:
    Trace* FTrace;
    int FId;
};
using TTracedLabel = TTraced<TPCBLabel>;
using TTracedButton = TTraced<TPCBButton>;

class CaptionFixture : public FormFixture {
protected:
    // A control at the given place, named and logging under `id`.
    TTracedControl* Edit(const char* name, int id, TRect bounds = {100, 50, 220, 71}) {
        auto* control = Add<TTracedControl>(&seen, id);
        control->SetName(name);
        control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        return control;
    }
    template <class TCaption>
    TTraced<TCaption>* Caption(const char* name, int id) {
        auto* caption = Add<TTraced<TCaption>>(&seen, id);
        caption->SetName(name);
        return caption;
    }
    TTracedLabel* Label(const char* name, int id) { return Caption<TPCBLabel>(name, id); }
    TTracedButton* Button(const char* name, int id) { return Caption<TPCBButton>(name, id); }

    static WNDPROC ProcOf(HWND window) {
        return reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
    }
    // What a message that no caption reacts to meets on its way through the control's chain.
    Trace Probe(TWinControl* control) {
        seen.clear();
        SendMessageA(control->Handle(), WM_USER, 0, 0);
        return std::exchange(seen, {});
    }

    // "A: on E, next B, prev -, passes to E" — components by name, procedures by whose they are
    // (a caption's entry or a control's own), '-' for none.
    template <class TCaption>
    std::string Links(const TLinkedCaption<TCaption>* caption) const {
        auto name = [](const TComponent* c) { return c ? c->Name().toStdString() : "-"; };
        return name(caption) + ": on " + name(caption->Control()) + ", next " +
               name(caption->NextHook()) + ", prev " + name(caption->PrevHook()) + ", passes to " +
               WhoseProc(caption->PrevWndProc());
    }
    std::string WhoseProc(WNDPROC proc) const {
        if (!proc) return "-";
        for (int i = 0; i < Form->ComponentCount(); ++i) {
            TComponent* c = Form->Components(i);
            auto* label = dynamic_cast<TPCBLabel*>(c);
            auto* button = dynamic_cast<TPCBButton*>(c);
            auto* control = dynamic_cast<TWinControl*>(c);
            if ((label && label->HookInstance() == proc) ||
                (button && button->HookInstance() == proc) ||
                (!button && control && control->DefWndProc() == proc))
                return c->Name().toStdString();
        }
        return "?";
    }
    std::string WindowProcOf(TWinControl* control) const {
        return WhoseProc(ProcOf(control->Handle()));
    }
};

// Controls E and F; labels A and B; button C. Ids in the traces: E 0, F 9, A 1, B 2, C 3.
class CaptionScene : public CaptionFixture {
public:  // the rows of the tables reach in
    TTracedControl* E = Edit("E", 0);
    TTracedControl* F = Edit("F", 9, {300, 50, 340, 71});
    TTracedLabel* A = Label("A", 1);
    TTracedLabel* B = Label("B", 2);
    TTracedButton* C = Button("C", 3);
};
