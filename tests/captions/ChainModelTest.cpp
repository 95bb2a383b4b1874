// SPDX-License-Identifier: GPL-3.0-or-later
// Random sequences of binding, unbinding, destroying and messaging over three controls and five
// captions, each step checked against a small model of the chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "TracedCaptions.h"

namespace {

constexpr int ControlCount = 3;
constexpr int CaptionCount = 5;
constexpr int ControlIdBase = 100;  // trace id of control k is ControlIdBase + k

using TAnyCaption = std::variant<TTracedLabel*, TTracedButton*>;

// What should be: which window each control has, and which captions hooked each window in what
// order. A window stays listed after it is destroyed while labels still hold on to its chain.
struct TModel {
    struct TCaption {
        int Id = 0;  // in the trace
        bool Button = false;
        int Control = -1;  // slot, or -1 when unbound
        int Window = -1;   // the window whose chain it is in, or -1
    };
    std::vector<TCaption> Captions;
    std::vector<int> WindowOf;               // per control slot
    std::map<int, std::vector<int>> Chains;  // window -> caption slots, oldest first
    int NextWindow = 0;

    void Leave(int c) {
        TCaption& caption = Captions[c];
        if (caption.Window < 0) return;
        std::erase(Chains[caption.Window], c);
        caption.Window = -1;
    }
    void Bind(int c, int k) {
        if (Captions[c].Control == k) return;
        Leave(c);
        Captions[c].Control = k;
        if (k < 0) return;
        Captions[c].Window = WindowOf[k];
        Chains[WindowOf[k]].push_back(c);
    }
    // WM_DESTROY: the buttons leave, the labels stay in the dead chain.
    void DestroyWindow(int k) {
        for (int c : std::vector<int>(Chains[WindowOf[k]]))
            if (Captions[c].Button) Leave(c);
        WindowOf[k] = -1;
    }
    void DestroyControl(int k) {
        DestroyWindow(k);
        for (int c = 0; c < CaptionCount; ++c)
            if (Captions[c].Control == k) Bind(c, -1);
    }
};

class ChainModel : public FormFixture {
protected:
    void Run(unsigned seed, int steps) {
        FRandom.seed(seed);
        for (TTracedControl*& control : FControls)
            TComponent::Free(std::exchange(control, nullptr));
        for (const TAnyCaption& caption : FCaptions)
            std::visit([](auto* c) { TComponent::Free(c); }, caption);
        FModel = {};
        FWindowOfHandle.clear();
        FHandleReused = false;
        FModel.WindowOf.resize(ControlCount);
        FModel.Captions.resize(CaptionCount);
        for (int k = 0; k < ControlCount; ++k) MakeControl(k);
        for (int c = 0; c < CaptionCount; ++c) MakeCaption(c);
        for (int step = 0; step < steps; ++step) {
            const std::string done = Step();
            if (FHandleReused)
                GTEST_SKIP() << "seed " << seed << ", step " << step << " (" << done
                             << "): this build gave a control's new window the handle of a "
                                "destroyed one that labels still name";
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", step " << step << ": " << done);
            Check();
            if (HasFailure()) return;
        }
    }

private:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(FRandom); }

    void MakeControl(int k) {
        FControls[k] = Add<TTracedControl>(&seen, ControlIdBase + k);
        MakeWindow(k);
    }
    void MakeWindow(int k) {
        const int window = FModel.NextWindow++;
        const auto [was, fresh] = FWindowOfHandle.insert({FControls[k]->Handle(), window});
        if (!fresh) {
            FHandleReused |= !FModel.Chains[was->second].empty();
            was->second = window;
        }
        FModel.WindowOf[k] = window;
    }
    void MakeCaption(int c) {
        const bool button = Pick(2) == 1;
        const int id = ++FSerial;
        if (button)
            FCaptions[c] = Add<TTracedButton>(&seen, id);
        else
            FCaptions[c] = Add<TTracedLabel>(&seen, id);
        FModel.Captions[c] = {id, button, -1, -1};
    }
    TComponent* Component(int c) const {
        return std::visit([](auto* caption) -> TComponent* { return caption; }, FCaptions[c]);
    }

    std::string Step() {
        std::ostringstream done;
        const int c = Pick(CaptionCount), k = Pick(ControlCount);
        const int kind = Pick(100);
        if (kind < 40) {
            done << "bind caption " << c << " to control " << k;
            std::visit([&](auto* caption) { caption->SetControl(FControls[k]); }, FCaptions[c]);
            FModel.Bind(c, k);
        } else if (kind < 55) {
            done << "unbind caption " << c;
            std::visit([](auto* caption) { caption->SetControl(nullptr); }, FCaptions[c]);
            FModel.Bind(c, -1);
        } else if (kind < 70) {
            done << "destroy caption " << c;
            TComponent::Free(Component(c));
            FModel.Leave(c);
            MakeCaption(c);
        } else if (kind < 78) {
            done << "destroy control " << k;
            TComponent::Free(FControls[k]);
            FModel.DestroyControl(k);
            MakeControl(k);
        } else if (kind < 90) {
            done << "destroy and remake the window of control " << k;
            FControls[k]->DestroyHandle();
            FModel.DestroyWindow(k);
            MakeWindow(k);
        } else {
            done << "send a message to control " << k;  // every control is probed below
        }
        return done.str();
    }

    void Check() {
        for (int k = 0; k < ControlCount; ++k) {
            SCOPED_TRACE(testing::Message() << "control " << k);
            const std::vector<int>& chain = FModel.Chains[FModel.WindowOf[k]];
            const WNDPROC newest = chain.empty() ? FControls[k]->DefWndProc() : Entry(chain.back());
            EXPECT_EQ(
                reinterpret_cast<WNDPROC>(GetWindowLongA(FControls[k]->Handle(), GWL_WNDPROC)),
                newest);
            Trace expected{{ControlIdBase + k, WM_USER + 7}};
            for (int c : chain) expected.push_back({FModel.Captions[c].Id, WM_USER + 7});
            seen.clear();
            SendMessageA(FControls[k]->Handle(), WM_USER + 7, 0, 0);
            EXPECT_EQ(seen, expected);
        }
        for (int c = 0; c < CaptionCount; ++c) {
            SCOPED_TRACE(testing::Message() << "caption " << c);
            const TModel::TCaption& model = FModel.Captions[c];
            TComponent* next = nullptr;
            TComponent* prev = nullptr;
            WNDPROC prevProc = nullptr;
            if (model.Window >= 0) {
                const std::vector<int>& chain = FModel.Chains[model.Window];
                const auto at = std::find(chain.begin(), chain.end(), c) - chain.begin();
                const auto size = static_cast<std::ptrdiff_t>(chain.size());
                if (at + 1 < size) next = Component(chain[at + 1]);
                if (at > 0) prev = Component(chain[at - 1]);
                prevProc = at > 0 ? Entry(chain[at - 1]) : FControls[model.Control]->DefWndProc();
            }
            std::visit(
                [&](auto* caption) {
                    EXPECT_EQ(caption->Control(),
                              model.Control < 0 ? nullptr : FControls[model.Control]);
                    EXPECT_EQ(caption->NextHook(), next);
                    EXPECT_EQ(caption->PrevHook(), prev);
                    EXPECT_EQ(caption->PrevWndProc(), prevProc);
                },
                FCaptions[c]);
        }
    }
    WNDPROC Entry(int c) const {
        return std::visit([](auto* caption) { return caption->HookInstance(); }, FCaptions[c]);
    }

    std::mt19937 FRandom;
    TModel FModel;
    TTracedControl* FControls[ControlCount] = {};
    TAnyCaption FCaptions[CaptionCount];
    int FSerial = 0;
    // The window each handle was last given to. Captions tell the window they hooked from a
    // later one by its handle: a handle given again while labels still hold on to the chain of
    // the window that had it makes the model's answer wrong.
    std::map<HWND, int> FWindowOfHandle;
    bool FHandleReused = false;
};

TEST_F(ChainModel, RandomBindingsDestructionsAndMessagesKeepEveryChainAsTheModelSays) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        Run(seed, 1500);
        if (HasFailure() || IsSkipped()) return;
    }
}

}  // namespace
