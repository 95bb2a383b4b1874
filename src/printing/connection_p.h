// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parts of a Connection share: the server's connection and the one way to ask it.
#include "printing.h"

#include <cups/cups.h>

#include <memory>

namespace printing {

struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDelete>;

struct Connection::Impl {
    http_t* http = nullptr;
    std::string address;
    ~Impl();

    // Sends `request` (taken) and returns the answer; throws Error when there is none or it is an
    // error, a "not found" meaning `notFound`.
    IppPtr Ask(ipp_t* request, Failure notFound);
};

// The last libcups error of this thread as an Error; `notFound` for "not found" answers.
Error LastError(Failure notFound);
[[noreturn]] void ThrowLastError(Failure notFound);

}  // namespace printing
