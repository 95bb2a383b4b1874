// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <stdexcept>
#include <string>

#include "Messages.h"

class TComponent;

// A failed system call, carrying the system's error code.
class EOSError : public std::runtime_error {
public:
    explicit EOSError(DWORD code);
    DWORD ErrorCode() const noexcept { return FErrorCode; }

private:
    DWORD FErrorCode;
};

// A call made at a moment the object cannot take it (showing a visible window modally).
class EInvalidOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void RaiseLastWin32Error();

// Hands the exception being handled (call it inside a catch) to Application->HandleException,
// or writes it to standard error when there is no application object. For the places no
// exception may leave: the boundaries to Qt and the teardown paths.
void HandleException(TComponent* sender);
