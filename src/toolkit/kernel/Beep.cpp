// SPDX-License-Identifier: GPL-3.0-or-later
#include "Beep.h"

#include <QApplication>

namespace {

TBeepHandler& Handler() {
    static TBeepHandler handler;
    return handler;
}

}  // namespace

// The type is ignored; a handler that is set is called instead of the bell.
void MessageBeep(UINT) {
    if (Handler())
        Handler()();
    else
        QApplication::beep();
}

void SetBeepHandler(TBeepHandler handler) { Handler() = std::move(handler); }
