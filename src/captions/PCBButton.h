// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Linked captions: a label and a bitmap button that bind themselves to a windowed control, stay
// beside it, and follow it by replacing its window procedure. Any number of them may hook one
// control; they form a chain through which each learns of the others, so that each can leave
// without breaking it.
#include <cstdint>
#include <memory>

#include "BitBtn.h"
#include "Label.h"
#include "Messages.h"

// Where a caption stands beside its control.
enum TPosAlign : std::uint8_t {
    paRightTop,
    paRightBottom,
    paRightCenter,
    paLeftTop,
    paLeftBottom,
    paLeftCenter,
    paTopLeft,
    paTopRight,
    paTopCenter,
    paBottomLeft,
    paBottomRight,
    paBottomCenter
};

// Sent by a caption that has just hooked a control, to that control's window, with LParam the
// caption; the member that hooked just before it records it as its next.
constexpr UINT CM_CAPTIONLINKED = CM_BASE + 122;

// Sets a chain link of a linked caption (kind 0 its next member, 1 its previous member, 2 the
// procedure it passes messages on to; any other kind sets nothing) and leaves any other object
// alone. Storing a link cannot fail, so it returns true whatever it is given.
bool SetChainLink(TComponent* caption, std::uint8_t kind, std::uintptr_t value) noexcept;

// What both kinds of caption share: the binding, the place beside the control, and the member's
// part of the hook chain. TBase is the control kind the caption is.
template <class TBase>
class TLinkedCaption : public TBase {
public:
    // Binds to `control`, or unbinds when it is null. Throws EOSError when the control's window
    // refuses the hook (the caption is then unbound) or refuses to take it back out (the caption
    // then stays bound as it was), and EInvalidOperation, changing nothing, for a control inside
    // the caption. A control that is going, or a caption that is, binds nothing. Leaving
    // because the control goes, or because the caption itself does, never fails.
    TWinControl* Control() const { return FControl; }
    void SetControl(TWinControl* control);
    TPosAlign PositionAlign() const { return FPosition; }
    void SetPositionAlign(TPosAlign value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    // Takes the control's height beside it, or its width above and below it.
    bool PCBAdjustSize() const { return FAdjustSize; }
    void SetPCBAdjustSize(bool value);
    void UpdatePosition();

    // The chain as this caption sees it, for tests and debugging.
    TComponent* NextHook() const { return FNextHook; }
    TComponent* PrevHook() const { return FPrevHook; }
    WNDPROC PrevWndProc() const { return FPrevWndProc; }
    WNDPROC HookInstance() const { return FHookInstance; }

protected:
    TLinkedCaption(TComponent* owner, TPosAlign position);
    ~TLinkedCaption() override = default;

    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;

    // Every message to the hooked window: passed on first, then reacted to.
    virtual void HookWndProc(TMessage& message);
    // After binding to a control has succeeded.
    virtual void Bound() {}
    virtual void PositionAlignChanged() {}

    // What leaving the chain does when the window will not take our procedure back out.
    enum TRestoreFailure : std::uint8_t {
        rfRaise,      // fail, and stay in the chain as before
        rfLeaveEntry  // leave our entry there, passing everything on, until the window goes
    };
    void InstallHook();
    void RemoveHook(TRestoreFailure failure);

private:
    friend bool SetChainLink(TComponent*, std::uint8_t, std::uintptr_t) noexcept;
    struct THookCell;

    void SetLink(std::uint8_t kind, std::uintptr_t value) noexcept;
    void MakeHookInstance();
    void LeaveEntryBehind();

    // The same eight fields, in the same order, in both kinds of caption.
    TWinControl* FControl = nullptr;
    WNDPROC FHookInstance = nullptr;
    TPosAlign FPosition;
    int FMargin = 0;
    bool FAdjustSize = true;
    TComponent* FNextHook = nullptr;
    TComponent* FPrevHook = nullptr;
    WNDPROC FPrevWndProc = nullptr;

    // The window whose procedure we replaced, while we are in its chain. Our procedure goes back
    // only into this window, and only while the control still has it: a window the control
    // makes later is not ours to touch.
    HWND FHookedWindow = nullptr;
    // What our entry needs if it outlives us in a window that would not let it go.
    std::shared_ptr<THookCell> FHookCell;
    bool FReleasing = false;
};

extern template class TLinkedCaption<TLabel>;
extern template class TLinkedCaption<TBitBtn>;

// A label that names a control: it stands beside it, follows it, marks it while it has the
// focus, and gives it the focus when clicked.
class TPCBLabel : public TLinkedCaption<TLabel> {
public:
    explicit TPCBLabel(TComponent* owner);

    TColor FocusedColor() const { return FFocusedColor; }
    void SetFocusedColor(TColor value);
    const TFont& FocusedFont() const { return FFocusedFont; }
    void SetFocusedFont(const TFont& font) { FFocusedFont.Assign(font); }
    bool MarkFocusedControl() const { return FMarkFocusedControl; }
    void SetMarkFocusedControl(bool value) { FMarkFocusedControl = value; }
    // The bound control has the input focus, as the last CM_ENTER or CM_EXIT told.
    bool ControlFocused() const { return FControlFocused; }

    void Click() override;

protected:
    ~TPCBLabel() override = default;

    void HookWndProc(TMessage& message) override;
    void Bound() override;
    void DoDrawText(TRect& rect, UINT flags) override;
    TColor FillColor() const override;

private:
    bool Marked() const { return FMarkFocusedControl && FControlFocused; }

    TColor FFocusedColor = clActiveCaption;
    TFont FFocusedFont;
    bool FMarkFocusedControl = true;
    bool FControlFocused = false;
};

// A small "..." button beside a control, next to it in the tab order as well.
class TPCBButton : public TLinkedCaption<TBitBtn> {
public:
    explicit TPCBButton(TComponent* owner);

    // Just after the control in tab order when standing right of or below it, else just before.
    void PlaceInTabOrder();

protected:
    ~TPCBButton() override = default;

    void HookWndProc(TMessage& message) override;
    void Bound() override { PlaceInTabOrder(); }
    void PositionAlignChanged() override { PlaceInTabOrder(); }
};
