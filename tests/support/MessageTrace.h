// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records messages as they pass through replaced window procedures.
#include <gtest/gtest.h>

#include <ostream>
#include <source_location>
#include <vector>

#include "Messages.h"

struct Step {
    int Proc;
    UINT Msg;
    bool operator==(const Step&) const = default;
};
using Trace = std::vector<Step>;

inline std::ostream& operator<<(std::ostream& out, const Step& step) {
    return out << "{" << step.Proc << ", 0x" << std::hex << step.Msg << std::dec << "}";
}

// Replaces the window's procedure with one that logs (id, msg) and forwards to the one it
// replaced; the window's own procedure is logged as id 0 by the test if wanted.
class Recorder {
public:
    Recorder(HWND window, int id, Trace& trace) : FWindow(window), FId(id), FTrace(trace) {
        FEntry = MakeObjectInstance([this](TMessage& m) {
            FTrace.push_back({FId, m.Msg});
            m.Result = CallWindowProcA(FPrev, FWindow, m.Msg, m.WParam, m.LParam);
        });
        FPrev = reinterpret_cast<WNDPROC>(
            SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FEntry)));
    }
    ~Recorder() { FreeObjectInstance(FEntry); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    WNDPROC Entry() const { return FEntry; }
    WNDPROC Previous() const { return FPrev; }
    // Puts the replaced procedure back, as the last member of a chain does on leaving.
    void Unhook() { SetWindowLongA(FWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FPrev)); }

private:
    HWND FWindow;
    int FId;
    Trace& FTrace;
    WNDPROC FEntry = nullptr;
    WNDPROC FPrev = nullptr;
};

inline void ExpectTrace(Trace& seen, const Trace& expected,
                        std::source_location where = std::source_location::current()) {
    SCOPED_TRACE(testing::Message() << "trace checked at line " << where.line());
    EXPECT_EQ(seen, expected);
    seen.clear();
}
