// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windowed controls: a window made on demand, whose current procedure receives every message
// the layer sends about the control, and which can take the input focus.
#include <vector>

#include "Control.h"
#include "Messages.h"

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);

    // Makes the window (and the parents') when there is none. Once the control or a parent has
    // begun to go, it makes nothing and gives the window there still is, or null.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    // The window and, for a control without a parent, the Qt widgets that show it.
    void ViewNeeded();
    // WM_DESTROY goes through the window's procedure while the window still exists; then the
    // children's windows go, and the window itself. An exception from a handler of WM_DESTROY
    // goes to HandleException, as the window goes all the same.
    void DestroyHandle();
    // The procedure the window starts with: it hands each message to WndProc.
    WNDPROC DefWndProc() const { return FDefWndProc; }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }
    // Index among the parent's windowed children in tab order; -1 without a parent.
    int TabOrder() const;
    void SetTabOrder(int value);
    // The windowed children in tab order.
    const std::vector<TWinControl*>& TabList() const { return FTabList; }

    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void Loaded() override;
    // A plain window groups its controls; kinds with a Qt widget of their own say NoRole.
    QAccessible::Role AccessibleRole() const override { return QAccessible::Pane; }

protected:
    ~TWinControl() override;
    void BeforeDestruction() override;

    // One switch turns each message into a typed handler; the rest go to DefaultHandler.
    virtual void WndProc(TMessage& message);
    virtual void WMDestroy(TMessage&) {}
    virtual void WMEnable(TMessage&) {}
    virtual void WMWindowPosChanged(TMessage&);
    virtual void CMEnter(TMessage&);
    virtual void CMExit(TMessage&);
    virtual void DefaultHandler(TMessage&) {}
    // A control without a parent that shows only when asked (a form) makes its widgets then.
    virtual bool ViewWaitsForShowing() const { return false; }
    // The window has just been made, along with the windows inside it.
    virtual void HandleCreated() {}

    virtual void DoEnter();
    virtual void DoExit();

    QWidget* CreateView(QWidget* parentView) override;
    void SyncView() override;
    bool ViewEvent(QObject* watched, QEvent* event) override;
    void EnabledChanged() override;
    // Children that take their parent's font or colour follow it.
    void FontChanged() override;
    void ColorChanged() override;
    void VisibleChanged() override;
    void BoundsChanged() override;
    // Lays out the children that are aligned to an edge; held back while loading, as the
    // designed places decide their order.
    void Realign();

    // Keys the whole form may act on (Esc for the cancel button); true when taken.
    virtual bool DialogKey(int key, Qt::KeyboardModifiers modifiers);
    // Gives the view, or the part of it that takes keys, the Qt focus; styles mark a focus
    // that came by the keyboard (the Tab and Backtab reasons) more clearly.
    virtual void FocusView(Qt::FocusReason reason);
    void Deliver(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // True while the focus arrives by a mouse click on the control itself.
    bool FocusByMouseClick() const { return FFocusByMouseClick; }

private:
    friend class TControl;
    friend class TCustomForm;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void CreateHandle();
    void ReleaseHandle();
    void MakeViews();
    void DropView() override;
    void ParentWindowReady() override;
    template <class F>
    bool ForEachControl(F action);

    HWND FHandle = nullptr;
    bool FHandleGoing = false;  // WM_DESTROY is under way
    WNDPROC FDefWndProc = nullptr;
    std::vector<TControl*> FControls;  // creation order, which is also the order they stack
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
    bool FFocusByMouseClick = false;
};
