// SPDX-License-Identifier: GPL-3.0-or-later
// A caption freed by something further down the chain while a message passes through it: the
// caption's own entry is still running, and must not react on a caption that is gone.
#include <gtest/gtest.h>

#include <functional>

#include "Teardown.h"
#include "TracedCaptions.h"

namespace {

class FreedMidMessage : public CaptionScene {};

TEST_F(FreedMidMessage, ACaptionFreedFurtherDownTheChainDoesNotReactAndTheChainGoesOn) {
    struct Row {
        const char* name;
        bool button;  // else a label
        // The message on whose way back up A, bound before the caption, frees the caption; 0:
        // the control's own OnEnter frees it instead.
        UINT freedOn;
        std::function<void(FreedMidMessage&)> act;
        Trace probe;  // a message to E afterwards
    };
    const Trace onlyA = {{0, WM_USER}, {1, WM_USER}};
    const Row rows[] = {
        {"a label, by the control's OnEnter as SetFocus moves the focus", false, 0,
         [](FreedMidMessage& t) { t.E->SetFocus(); }, onlyA},
        {"a label, by an older caption on WM_WINDOWPOSCHANGED", false, WM_WINDOWPOSCHANGED,
         [](FreedMidMessage& t) { t.E->SetLeft(t.E->Left() + 5); }, onlyA},
        {"a button, by an older caption on WM_ENABLE", true, WM_ENABLE,
         [](FreedMidMessage& t) { t.E->SetEnabled(false); }, onlyA},
        {"a label, by an older caption on CM_EXIT", false, CM_EXIT,
         [](FreedMidMessage& t) { t.F->SetFocus(); }, onlyA},
        // Last: E's window goes, and A is in the chain of no window after it.
        {"a button, by an older caption on WM_DESTROY", true, WM_DESTROY,
         [](FreedMidMessage& t) { t.E->DestroyHandle(); }, {{0, WM_USER}}},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        E->SetEnabled(true);
        E->SetFocus();
        A->SetControl(E);
        int destroyed = 0;
        TComponent* caption = nullptr;
        if (row.button) {
            auto* button = new TCounted<TPCBButton>(Form.get(), &destroyed);
            button->SetControl(E);
            caption = button;
        } else {
            auto* label = new TCounted<TPCBLabel>(Form.get(), &destroyed);
            label->SetControl(E);
            caption = label;
        }
        if (row.freedOn == 0) {
            F->SetFocus();
            E->OnEnter = [&](TComponent*) { TComponent::Free(caption); };
        } else {
            A->AfterReaction = [&](const TMessage& message) {
                if (message.Msg == row.freedOn && !destroyed) TComponent::Free(caption);
            };
        }

        row.act(*this);
        E->OnEnter = nullptr;
        A->AfterReaction = nullptr;
        EXPECT_EQ(destroyed, 1) << "released once the outermost message returned";
        EXPECT_EQ(Links(A), "A: on E, next -, prev -, passes to E");
        EXPECT_EQ(Probe(E), row.probe);
        A->SetControl(nullptr);
    }
}

}  // namespace
