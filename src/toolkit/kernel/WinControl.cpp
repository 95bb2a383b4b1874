#include "WinControl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "Forms.h"
#include "ViewBridge.h"
#include "Window.h"

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    FDefWndProc = MakeObjectInstance([this](TMessage& message) { WndProc(message); });
}

void TWinControl::BeforeDestruction() {
    if (Destroying()) return;
    DestroyHandle();
    // A parent takes its children with it, as their windows lived inside its own.
    while (!FControls.empty()) TComponent::Free(FControls.back());
    TControl::BeforeDestruction();
    FreeObjectInstance(FDefWndProc);
    FDefWndProc = nullptr;
}

HWND TWinControl::Handle() {
    if (!FHandle) CreateHandle();
    return FHandle;
}

void TWinControl::CreateHandle() {
    if (FParent) FParent->HandleNeeded();
    if (FHandle) return;  // the parent's new window made ours along with it
    FHandle = AllocateWindow(this, FDefWndProc);
    MakeViews();
}

void TWinControl::MakeViews() {
    MakeView();
    for (TControl* child : FControls) child->ParentWindowReady();
}

void TWinControl::ParentWindowReady() {
    if (HandleAllocated())
        MakeViews();  // moved to another parent: same window, new view
    else
        CreateHandle();
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    Deliver(WM_DESTROY);
    for (TControl* child : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child)) windowed->DestroyHandle();
    DropView();
    ReleaseWindow(FHandle);
    FHandle = nullptr;
}

void TWinControl::Deliver(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (FHandle) SendMessageA(FHandle, msg, wParam, lParam);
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
            FFocusByMouseClick = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            form->SetFocusedControl(this);
            FFocusByMouseClick = false;
            return false;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                if (TCustomForm* form = ParentForm()) {
                    bool forward =
                        key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                    form->SelectNext(this, forward);
                    return true;
                }
            }
            return false;
        }
        default: return false;
    }
}

bool TWinControl::DialogKey(int, Qt::KeyboardModifiers) { return false; }

void TWinControl::FocusView() {
    if (View()) View()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* child : FControls) child->ParentFontChanged();
}

void TWinControl::ColorChanged() {
    for (TControl* child : FControls) child->ParentColorChanged();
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
