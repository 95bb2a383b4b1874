// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdlib>

#include "session.h"

namespace session {

// Qt's AppLocalDataLocation on Linux, for the program's organisation (its desktop id, set in
// src/app/Startup.cpp) and application name (its executable's: the program sets none, so Qt
// takes it).
std::string DefaultStateFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "") + "/.local/share";
    }
    return base + "/" + BOOKLET_DESKTOP_ID + "/" + BOOKLET_APPLICATION_NAME;
}

}  // namespace session
