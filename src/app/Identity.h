// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program is called: in its title, in the desktop's menu, and in the desktop's files.
#include <QString>

// The application title's own words after the maker's name; the menu entry is named by them.
extern const char* const ProgramName;
// The text under which the system shows the running program (its task-bar entry).
QString ApplicationTitle();
// The desktop's id of the program, under a domain of nobody's: the name of its desktop entry,
// icon and metadata, and of its windows on Wayland.
QString DesktopId();
