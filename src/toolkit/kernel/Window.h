// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layer's side of a window handle: who owns the window.
#include "Messages.h"

class TWinControl;

HWND AllocateWindow(TWinControl* control, WNDPROC proc);
void ReleaseWindow(HWND window);
TWinControl* FindControl(HWND window);

// Makes SetWindowLongA(window, GWL_WNDPROC, ...) fail with ERROR_ACCESS_DENIED while `refuse`
// holds.
void SetWindowRefusesNewProc(HWND window, bool refuse);

// Frees `entry` when `window` is released, or at once if the window is gone already: for an
// entry that must stay installed because the window refused to take it back out.
void FreeObjectInstanceWithWindow(HWND window, WNDPROC entry);
