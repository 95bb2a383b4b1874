#include "Messages.h"

#include <cassert>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Errors.h"
#include "Window.h"

struct TProcEntry {
    TWndMethod Method;
    TWndFunction Function = nullptr;
};

namespace {

// Everything runs on the one user-interface thread, so plain globals serve.
DWORD lastError = 0;
std::unordered_set<TWindow*>& LiveWindows() {
    static std::unordered_set<TWindow*> windows;
    return windows;
}

// Entries that stay installed in a window until it goes (FreeObjectInstanceWithWindow).
std::unordered_multimap<HWND, WNDPROC>& KeptEntries() {
    static std::unordered_multimap<HWND, WNDPROC> entries;
    return entries;
}

void FreeEntriesKeptBy(HWND window) {
    auto [first, last] = KeptEntries().equal_range(window);
    for (auto it = first; it != last; ++it) FreeObjectInstance(it->second);
    KeptEntries().erase(first, last);
}

}  // namespace

WNDPROC MakeObjectInstance(TWndMethod method) {
    assert(method);
    auto* entry = new TProcEntry;
    entry->Method = std::move(method);
    return entry;
}

WNDPROC MakeProcInstance(TWndFunction function) {
    assert(function);
    auto* entry = new TProcEntry;
    entry->Function = function;
    return entry;
}

void FreeObjectInstance(WNDPROC entry) { delete entry; }

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    if (proc->Function) return proc->Function(window, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    proc->Method(message);
    return message.Result;
}

LRESULT SendMessageA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return CallWindowProcA(window->Proc, window, msg, wParam, lParam);
}

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR newLong) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (index != GWL_WNDPROC || window->RefusesNewProc || newLong == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    auto* replaced = std::exchange(window->Proc, reinterpret_cast<WNDPROC>(newLong));
    return reinterpret_cast<LONG_PTR>(replaced);
}

LONG_PTR GetWindowLongA(HWND window, int index) {
    if (!IsWindow(window) || index != GWL_WNDPROC) {
        SetLastError(IsWindow(window) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return reinterpret_cast<LONG_PTR>(window->Proc);
}

bool IsWindow(HWND window) { return window && LiveWindows().contains(window); }

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

HWND AllocateWindow(TWinControl* control, WNDPROC proc) {
    auto* window = new TWindow{proc, control, false};
    LiveWindows().insert(window);
    return window;
}

void ReleaseWindow(HWND window) {
    if (!LiveWindows().erase(window)) return;
    FreeEntriesKeptBy(window);
    delete window;
}

TWinControl* FindControl(HWND window) { return IsWindow(window) ? window->Control : nullptr; }

void SetWindowRefusesNewProc(HWND window, bool refuse) {
    if (IsWindow(window)) window->RefusesNewProc = refuse;
}

void FreeObjectInstanceWithWindow(HWND window, WNDPROC entry) {
    if (IsWindow(window))
        KeptEntries().emplace(window, entry);
    else
        FreeObjectInstance(entry);
}
