// SPDX-License-Identifier: GPL-3.0-or-later
// What the linked label and the linked button share: binding, placing, and the hook chain.
#include "Errors.h"
#include "PCBButton.h"
#include "Window.h"

template <class TBase>
struct TLinkedCaption<TBase>::THookCell {
    // Set once the caption has left its entry behind in a window; from then on the entry only
    // passes each message on to Prev.
    bool LeftBehind = false;
    HWND Window = nullptr;
    WNDPROC Prev = nullptr;
};

namespace {

std::uintptr_t LinkValue(const TComponent* caption) {
    return reinterpret_cast<std::uintptr_t>(caption);
}

}  // namespace

template <class TBase>
TLinkedCaption<TBase>::TLinkedCaption(TComponent* owner, TPosAlign position)
    : TBase(owner), FPosition(position) {
    MakeHookInstance();
}

template <class TBase>
void TLinkedCaption<TBase>::MakeHookInstance() {
    auto cell = std::make_shared<THookCell>();
    FHookInstance = MakeObjectInstance([this, cell](TMessage& message) {
        if (!cell->LeftBehind)
            HookWndProc(message);
        else
            message.Result = CallWindowProcA(cell->Prev, cell->Window, message.Msg, message.WParam,
                                             message.LParam);
    });
    FHookCell = std::move(cell);
}

// Leaves the chain without failing, forgets the control and frees the entry, all while the
// caption is whole; then the control kind's own teardown.
template <class TBase>
void TLinkedCaption<TBase>::BeforeDestruction() {
    if (!FReleasing) {
        FReleasing = true;
        RemoveHook(rfLeaveEntry);
        FControl = nullptr;
        if (FHookInstance) FreeObjectInstance(FHookInstance);  // none if left behind
        FHookInstance = nullptr;
        FHookCell.reset();
    }
    TBase::BeforeDestruction();
}

template <class TBase>
void TLinkedCaption<TBase>::Notification(TComponent* component, TOperation operation) {
    TBase::Notification(component, operation);
    if (operation != opRemove || component != FControl) return;
    // The control is on its way out: nothing here may fail.
    RemoveHook(rfLeaveEntry);
    FControl = nullptr;
}

template <class TBase>
void TLinkedCaption<TBase>::SetControl(TWinControl* control) {
    if (control == FControl || static_cast<TComponent*>(control) == this) return;
    // Neither a control that is going nor a caption that is would hear of the other's end.
    if (control && (control->Destroying() || this->Destroying())) return;
    // The caption moves to the control's parent, which must not lie inside the caption.
    if (control && this->Contains(control))
        throw EInvalidOperation("A caption cannot be bound to a control inside it");
    // The messages below may free either of us, or bind the caption elsewhere, from a handler;
    // both stay in memory until the binding is over.
    const TDeliveryScope delivery;
    RemoveHook(rfRaise);
    FControl = control;
    if (!control) return;
    const auto abandoned = [&] {
        if (!this->Destroying() && !control->Destroying() && FControl == control) return false;
        if (FControl == control) {  // the control went without telling us: we had not asked
            RemoveHook(rfLeaveEntry);
            FControl = nullptr;
        }
        return true;
    };
    if (control->Parent() != this->Parent()) this->SetParent(control->Parent());
    if (abandoned()) return;
    try {
        InstallHook();
    } catch (...) {
        // Not hooked and not asked to hear of the control's end: it must not be named either.
        FControl = nullptr;
        throw;
    }
    if (abandoned()) return;
    // From here on the end of either reaches the other.
    this->FreeNotification(control);
    UpdatePosition();
    if (FControl == control && !this->Destroying()) Bound();
}

template <class TBase>
void TLinkedCaption<TBase>::SetPositionAlign(TPosAlign value) {
    if (value == FPosition) return;
    FPosition = value;
    UpdatePosition();
    PositionAlignChanged();
}

template <class TBase>
void TLinkedCaption<TBase>::SetMargin(int value) {
    if (value == FMargin) return;
    FMargin = value;
    UpdatePosition();
}

template <class TBase>
void TLinkedCaption<TBase>::SetPCBAdjustSize(bool value) {
    if (value == FAdjustSize) return;
    FAdjustSize = value;
    UpdatePosition();
}

template <class TBase>
void TLinkedCaption<TBase>::UpdatePosition() {
    if (!FControl) return;
    const int cl = FControl->Left(), ct = FControl->Top();
    const int cw = FControl->Width(), ch = FControl->Height();
    int w = this->Width(), h = this->Height();
    const bool beside = FPosition <= paLeftCenter;
    if (FAdjustSize && beside) h = ch;
    if (FAdjustSize && !beside) w = cw;
    // Division truncates toward zero, also when the caption is the larger of the two.
    const int right = cl + cw + FMargin, left = cl - w - FMargin;
    const int above = ct - h - FMargin, below = ct + ch + FMargin;
    const int alignedRight = cl + cw - w, centredX = cl + (cw - w) / 2;
    const int alignedBottom = ct + ch - h, centredY = ct + (ch - h) / 2;
    int x = 0, y = 0;
    switch (FPosition) {
        case paRightTop: x = right, y = ct; break;
        case paRightBottom: x = right, y = alignedBottom; break;
        case paRightCenter: x = right, y = centredY; break;
        case paLeftTop: x = left, y = ct; break;
        case paLeftBottom: x = left, y = alignedBottom; break;
        case paLeftCenter: x = left, y = centredY; break;
        case paTopLeft: x = cl, y = above; break;
        case paTopRight: x = alignedRight, y = above; break;
        case paTopCenter: x = centredX, y = above; break;
        case paBottomLeft: x = cl, y = below; break;
        case paBottomRight: x = alignedRight, y = below; break;
        case paBottomCenter: x = centredX, y = below; break;
    }
    this->SetBounds(x, y, w, h);
}

template <class TBase>
void TLinkedCaption<TBase>::InstallHook() {
    HWND window = FControl->Handle();
    const LONG_PTR replaced =
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FHookInstance));
    if (!replaced) RaiseLastWin32Error();
    FPrevWndProc = reinterpret_cast<WNDPROC>(replaced);
    FHookedWindow = window;
    // Travels down the chain; the member that hooked just before us answers by linking to us.
    SendMessageA(window, CM_CAPTIONLINKED, 0, static_cast<LPARAM>(LinkValue(this)));
}

template <class TBase>
void TLinkedCaption<TBase>::RemoveHook(TRestoreFailure failure) {
    if (!FHookedWindow) return;  // in no chain: unbound, or left it when the window went
    // Only the newest member owns the window's procedure. Putting it back is the one step that
    // can fail, so it comes first: a failure that is raised leaves everything as it was.
    if (!FNextHook && FControl->HandleAllocated() && FControl->Handle() == FHookedWindow &&
        !SetWindowLongA(FHookedWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevWndProc))) {
        if (failure == rfRaise) RaiseLastWin32Error();
        LeaveEntryBehind();
    }
    if (FPrevHook) SetChainLink(FPrevHook, 0, LinkValue(FNextHook));
    if (FNextHook) {
        SetChainLink(FNextHook, 2, reinterpret_cast<std::uintptr_t>(FPrevWndProc));
        SetChainLink(FNextHook, 1, LinkValue(FPrevHook));
    }
    // Out of the chain we hold no links: a stale one would rewrite a chain joined later.
    FNextHook = nullptr;
    FPrevHook = nullptr;
    FPrevWndProc = nullptr;
    FHookedWindow = nullptr;
}

template <class TBase>
void TLinkedCaption<TBase>::LeaveEntryBehind() {
    FHookCell->Window = FHookedWindow;
    FHookCell->Prev = FPrevWndProc;
    FHookCell->LeftBehind = true;
    FreeObjectInstanceWithWindow(FHookedWindow, FHookInstance);
    FHookInstance = nullptr;
    FHookCell.reset();
    if (!FReleasing) MakeHookInstance();
}

template <class TBase>
void TLinkedCaption<TBase>::HookWndProc(TMessage& message) {
    if (FPrevWndProc)
        message.Result = CallWindowProcA(FPrevWndProc, FHookedWindow, message.Msg, message.WParam,
                                         message.LParam);
    // Anything down the chain may have freed us; the delivery holds our memory until it ends.
    if (this->Destroying()) return;
    switch (message.Msg) {
        case WM_ENABLE: this->SetEnabled(message.WParam != 0); break;
        case WM_WINDOWPOSCHANGED:
            // A handler further down may have unbound us meanwhile.
            if (!FControl) break;
            UpdatePosition();
            this->SetVisible(FControl->Visible());
            break;
        case CM_CAPTIONLINKED: {
            auto* newcomer = reinterpret_cast<TComponent*>(message.LParam);
            if (FNextHook || newcomer == this) break;
            FNextHook = newcomer;
            SetChainLink(newcomer, 1, LinkValue(this));
            break;
        }
        default: break;
    }
}

template <class TBase>
void TLinkedCaption<TBase>::SetLink(std::uint8_t kind, std::uintptr_t value) noexcept {
    switch (kind) {
        case 0: FNextHook = reinterpret_cast<TComponent*>(value); break;
        case 1: FPrevHook = reinterpret_cast<TComponent*>(value); break;
        case 2: FPrevWndProc = reinterpret_cast<WNDPROC>(value); break;
        default: break;
    }
}

template class TLinkedCaption<TLabel>;
template class TLinkedCaption<TBitBtn>;
