#pragma once
#include <stdexcept>
#include <string>

#include "Messages.h"

// A failed system call, carrying the system's error code.
class EOSError : public std::runtime_error {
public:
    explicit EOSError(DWORD code);
    DWORD ErrorCode() const noexcept { return FErrorCode; }

private:
    DWORD FErrorCode;
};

[[noreturn]] void RaiseLastWin32Error();
