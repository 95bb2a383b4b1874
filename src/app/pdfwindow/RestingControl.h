// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Enabling a button or a box, or not, without moving the focus: Qt hands a control's focus to the
// next one in the window when it is disabled, far from where the user works. A control that has
// the focus when it would be disabled rests instead: it keeps the focus and looks disabled, and
// ignores keys (but Tab), mnemonics and the mouse until it is enabled again or the focus leaves
// it, when it is disabled after all.
class QAbstractButton;

void SetUsable(QAbstractButton* control, bool usable);
// Resting now: enabled for the focus' sake only.
bool Resting(const QAbstractButton* control);
