// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window handles, messages and window procedures: the small message API the controls and the
// linked captions are written against.
#include <cstdint>
#include <functional>

struct TWindowHandle;  // never defined: a handle names a window, it is not its address
struct TProcEntry;     // a procedure entry point, plain or bound to an object's method

// Unique for the whole run: the handle of a destroyed window never names a newer one.
using HWND = TWindowHandle*;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using WNDPROC = TProcEntry*;  // pointer-sized, like every procedure value

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_USER = 0x0400;
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;

constexpr int GWL_WNDPROC = -4;

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_ACCESS_DENIED = 5;

// The record a bound procedure receives; Result starts at 0 and is what the call returns.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

using TWndMethod = std::function<void(TMessage&)>;
using TWndFunction = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// An entry point that hands each message to `method` as a TMessage and returns its Result.
WNDPROC MakeObjectInstance(TWndMethod method);
// An entry point for a plain procedure.
WNDPROC MakeProcInstance(TWndFunction function);
// An entry freed during a delivery (its own call, perhaps) is dead at once, as calls to it do
// nothing, but it is released only when the outermost delivery returns.
void FreeObjectInstance(WNDPROC entry);

// A delivery (see TDeliveryScope): what it reaches stays in memory until the outermost returns.
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// Delivers synchronously through the window's current procedure; 0 for a window that is gone.
LRESULT SendMessageA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// With GWL_WNDPROC: installs a new procedure and returns the one replaced, or 0 with the last
// error set when the window is gone or refuses. Other indexes are not supported and fail.
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR newLong);
LONG_PTR GetWindowLongA(HWND window, int index);
bool IsWindow(HWND window);

DWORD GetLastError();
void SetLastError(DWORD error);
