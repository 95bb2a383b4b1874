// SPDX-License-Identifier: GPL-3.0-or-later
#include "Messages.h"

#include <cassert>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Delivery.h"
#include "Errors.h"
#include "Window.h"

struct TProcEntry {
    TWndMethod Method;
    TWndFunction Function = nullptr;
    bool Freed = false;  // freed during a delivery, to be released when the outermost returns
};

namespace {

// Everything runs on the one user-interface thread, so plain globals serve.
DWORD lastError = 0;

// The handle table: a handle is a slot's index with the slot's generation, which moves on each
// time the slot is released, as in a classic user-handle table. A slot whose generation would
// wrap round is retired, so a handle is never handed out twice.
struct TWindow {
    WNDPROC Proc = nullptr;
    TWinControl* Control = nullptr;
    bool RefusesNewProc = false;  // set by tests to exercise failure paths
};

struct TSlot {
    TWindow Window;
    std::uint32_t Generation = 1;
    bool Used = false;
};

static_assert(sizeof(std::uintptr_t) >= 8, "a handle holds a 32-bit index and generation");

std::vector<TSlot> slots;
std::vector<std::uint32_t> freeSlots;

HWND MakeHandle(std::uint32_t index, std::uint32_t generation) {
    // The index is stored plus one, so that no handle is null.
    const std::uintptr_t value = (std::uintptr_t{generation} << 32) | (std::uintptr_t{index} + 1);
    return reinterpret_cast<HWND>(value);
}

TWindow* Lookup(HWND handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const auto stored = static_cast<std::uint32_t>(value);
    if (stored == 0 || stored > slots.size()) return nullptr;
    TSlot& slot = slots[stored - 1];
    const bool current = slot.Used && slot.Generation == static_cast<std::uint32_t>(value >> 32);
    return current ? &slot.Window : nullptr;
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

void FreeObjectInstance(WNDPROC entry) {
    if (!entry || entry->Freed) return;
    // It may be the very entry running now, and its method must outlive the call.
    entry->Freed = true;
    TDeliveryScope::Release(entry, [](void* freed) { delete static_cast<TProcEntry*>(freed); });
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc || proc->Freed) return 0;
    // What the message reaches stays in memory until the outermost delivery returns.
    const TDeliveryScope delivery;
    if (proc->Function) return proc->Function(window, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    proc->Method(message);
    return message.Result;
}

LRESULT SendMessageA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    const TWindow* record = Lookup(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return CallWindowProcA(record->Proc, window, msg, wParam, lParam);
}

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR newLong) {
    TWindow* record = Lookup(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (index != GWL_WNDPROC || record->RefusesNewProc || newLong == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    auto* replaced = std::exchange(record->Proc, reinterpret_cast<WNDPROC>(newLong));
    return reinterpret_cast<LONG_PTR>(replaced);
}

LONG_PTR GetWindowLongA(HWND window, int index) {
    const TWindow* record = Lookup(window);
    if (!record || index != GWL_WNDPROC) {
        SetLastError(record ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return reinterpret_cast<LONG_PTR>(record->Proc);
}

bool IsWindow(HWND window) { return Lookup(window) != nullptr; }

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

HWND AllocateWindow(TWinControl* control, WNDPROC proc) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    TSlot& slot = slots[index];
    slot.Window = TWindow{proc, control, false};
    slot.Used = true;
    return MakeHandle(index, slot.Generation);
}

void ReleaseWindow(HWND window) {
    if (!Lookup(window)) return;
    FreeEntriesKeptBy(window);
    const auto index = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)) - 1;
    TSlot& slot = slots[index];
    slot.Used = false;
    slot.Window = {};
    if (slot.Generation == std::numeric_limits<std::uint32_t>::max()) return;  // retired
    ++slot.Generation;
    freeSlots.push_back(index);
}

TWinControl* FindControl(HWND window) {
    const TWindow* record = Lookup(window);
    return record ? record->Control : nullptr;
}

void SetWindowRefusesNewProc(HWND window, bool refuse) {
    if (TWindow* record = Lookup(window)) record->RefusesNewProc = refuse;
}

void FreeObjectInstanceWithWindow(HWND window, WNDPROC entry) {
    if (IsWindow(window))
        KeptEntries().emplace(window, entry);
    else
        FreeObjectInstance(entry);
}
