// SPDX-License-Identifier: GPL-3.0-or-later
#include "Errors.h"

// The message names the code in decimal: 5 gives "System error. Code: 5".
EOSError::EOSError(DWORD code)
    : std::runtime_error("System error. Code: " + std::to_string(code)), FErrorCode(code) {}

// Throws with GetLastError's code for the calling thread.
void RaiseLastWin32Error() { throw EOSError(GetLastError()); }
