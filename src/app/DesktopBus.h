// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One program on the desktop: the running program owns its desktop id as a name on the session
// bus and serves org.freedesktop.Application there, so that the desktop's D-Bus activation, a
// second start and the "Booklet" printer's backend all reach it. Without a session bus the
// program runs on its own, as before.
#include <QString>

enum class BusStart {
    Alone,      // no session bus: nothing is served
    Serving,    // this program owns the name and serves the interface
    HandedOver  // another one owns it and took `pdf` (or came forward): this one ends
};

// Claims the program's bus name before any window is made. If another program owns it, asks
// that one to open `pdf` (or, with none, to come forward) and returns HandedOver.
BusStart ClaimBusName(const QString& pdf);
