// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Assisted telephony: asks the desktop to place a call.
#include <functional>

using LONG = long;

// Hands the destination to the desktop's dialler as a tel: address. Returns 0 when the desktop
// took the request, a negative value otherwise; the other texts have no place in a tel: address.
LONG tapiRequestMakeCall(const char* destAddress, const char* appName, const char* calledParty,
                         const char* comment);

// Replaces what tapiRequestMakeCall does (tests record the request); an empty function restores
// the desktop hand-over.
using TMakeCallHandler = std::function<LONG(const char* destAddress, const char* appName,
                                            const char* calledParty, const char* comment)>;
void SetMakeCallHandler(TMakeCallHandler handler);
