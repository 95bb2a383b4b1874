// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parts of a Connection share: the server's connection and the one way to ask it.
#include <cups/cups.h>

#include <memory>

#include "printing.h"

namespace printing {

struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDelete>;

struct Connection::Impl {
    http_t* http = nullptr;  // null after a password was given: the next call connects again
    std::string address;     // as given to httpConnect2: a host or a socket path
    int port = 0;
    std::chrono::milliseconds timeout{};
    PasswordPrompt prompt;
    // During one call: the queue it is about, and how often the server asked for a password.
    std::string printer;
    int attempts = 0;
    std::string password;  // the answer libcups reads, wiped once the call is over
    ~Impl();

    // Sends `request` (taken) and returns the answer; throws Error when there is none or it is an
    // error, a "not found" meaning `notFound`.
    IppPtr Ask(ipp_t* request, Failure notFound);
    // The last libcups error of this thread as an Error; `notFound` for "not found" answers. A
    // connection that failed or fell silent says so, never "Success".
    Error LastError(Failure notFound) const;
    [[noreturn]] void ThrowLastError(Failure notFound) const;
};

// For the time of one call of a Connection on this thread: libcups asks the connection's prompt
// for a password, never the terminal, and the connection is there (connected again if a password
// was given before). Afterwards this thread's callback gives up, and a password given is wiped
// with the connection that carried it, as libcups keeps the credentials on the connection.
class CallScope {
public:
    explicit CallScope(Connection::Impl& impl, std::string printer = {});
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    Connection::Impl& FImpl;
};

// The queue's URI on the connection's server, for a request about it.
std::string PrinterUri(const std::string& printer);

// Makes this thread's libcups give up whenever a server asks for a password.
void NeverAskForPasswords();

}  // namespace printing
