// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's warning sound, made when a control refuses what the user does.
#include <functional>

#include "Messages.h"

constexpr UINT MB_OK = 0x00000000;

// Every type sounds the same here: the desktop's one bell.
void MessageBeep(UINT type);

// Replaces the sound (tests count the beeps); an empty function restores the bell.
using TBeepHandler = std::function<void()>;
void SetBeepHandler(TBeepHandler handler);
