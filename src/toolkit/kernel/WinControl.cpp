// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinControl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "Forms.h"
#include "ViewBridge.h"
#include "Window.h"

// Runs `action` on each child there was at the start that is still a child when its turn comes:
// handlers run on the way may parent, move or free controls. False when this control's memory
// went meanwhile, and nothing more may be done with it.
template <class F>
bool TWinControl::ForEachControl(F action) {
    const std::vector<TControl*> children = FControls;
    const TWeakRef<TWinControl> self(this);
    for (TControl* child : children) {
        if (!self) return false;
        if (std::find(FControls.begin(), FControls.end(), child) != FControls.end()) action(child);
    }
    return static_cast<bool>(self);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    FDefWndProc = MakeObjectInstance([this](TMessage& message) { WndProc(message); });
}

TWinControl::~TWinControl() {
    MarkDestroying();
    TWinControl::BeforeDestruction();  // nothing left to do unless a constructor threw
    FreeObjectInstance(FDefWndProc);   // released later if a message to us is under way
}

void TWinControl::BeforeDestruction() {
    DestroyHandle();
    ReleaseHandle();  // a WM_DESTROY still under way further up the stack left this to us
    // A parent takes its children with it, as their windows lived inside its own.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        if (child->Destroying()) {
            // Its own teardown is under way further up the stack; it must not come back to us.
            RemoveControl(child);
            child->FParent = nullptr;
        } else {
            TComponent::Free(child);
        }
    }
    TControl::BeforeDestruction();
}

HWND TWinControl::Handle() {
    if (!FHandle) CreateHandle();
    return FHandle;
}

void TWinControl::CreateHandle() {
    if (Destroying()) return;
    if (FParent) {
        FParent->HandleNeeded();
        // A parent that is going, or whose window is, takes no new windows inside its own.
        if (!FParent->HandleAllocated() || FParent->FHandleGoing) return;
    }
    if (FHandle) return;  // the parent's new window made ours along with it
    FHandle = AllocateWindow(this, FDefWndProc);
    const TWeakRef<TWinControl> self(this);
    // A window is a small record of ours; the Qt widgets that show it wait until there is
    // something to show them in, so that a hidden form costs no widgets until it is shown.
    if (FParent ? FParent->View() != nullptr : !ViewWaitsForShowing()) {
        MakeViews();
    } else {
        // The windows inside this one are made along with it all the same.
        ForEachControl([](TControl* child) {
            if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && !windowed->FHandle)
                windowed->CreateHandle();
        });
    }
    if (self && !Destroying()) HandleCreated();
}

void TWinControl::ViewNeeded() {
    HandleNeeded();
    if (HandleAllocated() && !View() && !FParent) MakeViews();
}

void TWinControl::MakeViews() {
    MakeView();
    ForEachControl([](TControl* child) { child->ParentWindowReady(); });
}

void TWinControl::ParentWindowReady() {
    if (HandleAllocated())
        MakeViews();  // moved to another parent: same window, new view
    else
        CreateHandle();
}

void TWinControl::DropView() {
    // The children's views live inside this one; each lets go of its own first, so that none
    // keeps a view that goes with ours.
    ForEachControl([](TControl* child) { child->DropView(); });
    TControl::DropView();
}

void TWinControl::DestroyHandle() {
    if (!FHandle || FHandleGoing) return;
    FHandleGoing = true;
    const TWeakRef<TWinControl> self(this);
    try {
        SendMessageA(FHandle, WM_DESTROY, 0, 0);
    } catch (...) {
        HandleException(this);
    }
    // A handler that freed the control had its teardown release the window already.
    if (self) ReleaseHandle();
}

void TWinControl::ReleaseHandle() {
    if (!FHandle) return;
    const bool alive = ForEachControl([](TControl* child) {
        if (auto* windowed = dynamic_cast<TWinControl*>(child)) windowed->DestroyHandle();
    });
    if (!alive || !FHandle) return;  // freed, or released, by a handler on the way
    DropView();
    ReleaseWindow(std::exchange(FHandle, nullptr));
    FHandleGoing = false;
}

void TWinControl::Deliver(UINT msg, WPARAM wParam, LPARAM lParam) {
    // After WM_DESTROY the layer tells the window nothing more: it is the last message a hook
    // hears, even from changes that the hook's own handling of it makes.
    if (FHandle && !FHandleGoing) SendMessageA(FHandle, msg, wParam, lParam);
}

void TWinControl::InsertControl(TControl* control) {
    FControls.push_back(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) FTabList.push_back(windowed);
    if (control->Align() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    std::erase(FControls, control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) std::erase(FTabList, windowed);
}

int TWinControl::TabOrder() const {
    if (!FParent) return -1;
    const auto& list = FParent->FTabList;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    if (!FParent) return;
    auto& list = FParent->FTabList;
    std::erase(list, this);
    value = std::clamp(value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + value, this);
}

bool TWinControl::CanFocus() const {
    const TControl* c = this;
    for (; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    const TCustomForm* form = ParentForm();
    return form && form->Showing();
}

bool TWinControl::Focused() const {
    const TCustomForm* form = ParentForm();
    return form && form->FocusedControl() == this;
}

void TWinControl::SetFocus() {
    if (TCustomForm* form = ParentForm()) form->FocusControl(this);
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_DESTROY: WMDestroy(message); break;
        case WM_ENABLE: WMEnable(message); break;
        case WM_WINDOWPOSCHANGED: WMWindowPosChanged(message); break;
        case CM_ENTER: CMEnter(message); break;
        case CM_EXIT: CMExit(message); break;
        default: DefaultHandler(message); break;
    }
}

void TWinControl::WMWindowPosChanged(TMessage&) {}
void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

QWidget* TWinControl::CreateView(QWidget* parentView) {
    auto* view = new QWidget(parentView);
    view->setAutoFillBackground(true);
    return view;
}

void TWinControl::SyncView() {
    TControl::SyncView();
    if (!View()) return;
    QPalette palette = View()->palette();
    palette.setColor(QPalette::Window, ColorToQColor(Color()));
    View()->setPalette(palette);
}

bool TWinControl::ViewEvent(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn: {
            TCustomForm* form = ParentForm();
            if (!form || form == this || form->FocusedControl() == this) return false;
            // Put back even when a handler throws. A handler that frees this control leaves its
            // memory in place until the reaction to Qt ends (see TReactionScope).
            const QScopedValueRollback byClick(
                FFocusByMouseClick,
                static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
            form->SetFocusedControl(this);
            return false;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                if (TCustomForm* form = ParentForm()) {
                    bool forward =
                        key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                    form->SelectNext(this, forward,
                                     forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    return true;
                }
            }
            return false;
        }
        default: return false;
    }
}

bool TWinControl::DialogKey(int, Qt::KeyboardModifiers) { return false; }

void TWinControl::FocusView(Qt::FocusReason reason) {
    if (View()) View()->setFocus(reason);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    ForEachControl([](TControl* child) { child->ParentFontChanged(); });
}

void TWinControl::ColorChanged() {
    ForEachControl([](TControl* child) { child->ParentColorChanged(); });
}

void TWinControl::EnabledChanged() { Deliver(WM_ENABLE, Enabled() ? 1 : 0); }

void TWinControl::VisibleChanged() { Deliver(WM_WINDOWPOSCHANGED); }

void TWinControl::BoundsChanged() {
    Realign();
    Deliver(WM_WINDOWPOSCHANGED);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
}

void TWinControl::Realign() {
    if (Loading()) return;
    // Top-aligned children stack from the top in the order of their Top, across the full width.
    std::vector<TControl*> top;
    for (TControl* child : FControls)
        if (child->Align() == alTop) top.push_back(child);
    std::stable_sort(top.begin(), top.end(),
                     [](TControl* a, TControl* b) { return a->Top() < b->Top(); });
    int y = 0;
    for (TControl* child : top) {
        child->SetBounds(0, y, ClientWidth(), child->Height());
        y += child->Height();
    }
}
