// SPDX-License-Identifier: GPL-3.0-or-later
#include "PCBButton.h"

#include "WinControl.h"

bool SetChainLink(TComponent* caption, std::uint8_t kind, std::uintptr_t value) noexcept {
    if (auto* button = dynamic_cast<TPCBButton*>(caption))
        button->SetLink(kind, value);
    else if (auto* label = dynamic_cast<TPCBLabel*>(caption))
        label->SetLink(kind, value);
    return true;  // storing a link cannot fail
}

TPCBLabel::TPCBLabel(TComponent* owner) : TLinkedCaption(owner, paTopLeft) {
    FFocusedFont.SetColor(clCaptionText);
}

void TPCBLabel::SetFocusedColor(TColor value) {
    if (value == FFocusedColor) return;
    FFocusedColor = value;
    if (FMarkFocusedControl) Repaint();
}

void TPCBLabel::HookWndProc(TMessage& message) {
    TLinkedCaption::HookWndProc(message);
    if (Destroying() || (message.Msg != CM_ENTER && message.Msg != CM_EXIT)) return;
    FControlFocused = message.Msg == CM_ENTER;
    if (!FMarkFocusedControl) return;
    // The focused font may measure differently; stay flush against the control all the same.
    AdjustBounds();
    UpdatePosition();
    Repaint();
}

void TPCBLabel::Bound() {
    if (!FocusControl()) SetFocusControl(Control());
}

void TPCBLabel::Click() {
    // Clicking hands the focus on; the label raises no click of its own.
    if (Control() && Control()->CanFocus()) Control()->SetFocus();
}

void TPCBLabel::DoDrawText(TRect& rect, UINT flags) {
    DrawLabelText(rect, flags, Marked() ? FFocusedFont : Font());
}

TColor TPCBLabel::FillColor() const { return Marked() ? FFocusedColor : Color(); }

TPCBButton::TPCBButton(TComponent* owner) : TLinkedCaption(owner, paRightTop) {
    SetBounds(Left(), Top(), 23, 23);
    SetCaption(QStringLiteral("..."));
}

void TPCBButton::PlaceInTabOrder() {
    if (!Control()) return;
    const int order = Control()->TabOrder();
    const bool rightOrBelow = PositionAlign() <= paRightCenter || PositionAlign() >= paBottomLeft;
    SetTabOrder(rightOrBelow ? order + 1 : order);
}

void TPCBButton::HookWndProc(TMessage& message) {
    TLinkedCaption::HookWndProc(message);
    // The control has handled it; leave while its window still exists.
    if (message.Msg == WM_DESTROY && !Destroying()) RemoveHook(rfLeaveEntry);
}
