// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection_p.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace printing {
namespace {

// Called by libcups when an answer takes longer than the timeout: stop waiting.
int GiveUp(http_t*, void*) { return 0; }

Failure FailureOf(ipp_status_t status, Failure notFound) {
    switch (status) {
        case IPP_STATUS_ERROR_NOT_FOUND: return notFound;
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return Failure::NotAccepting;
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        case IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED: return Failure::NotAllowed;
        // libcups reports a connection that failed or fell silent as these.
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        case IPP_STATUS_ERROR_INTERNAL:
        case IPP_STATUS_ERROR_TIMEOUT: return Failure::NoServer;
        default: return Failure::Refused;
    }
}

}  // namespace

Error LastError(Failure notFound) {
    const char* text = cupsLastErrorString();
    return Error(FailureOf(cupsLastError(), notFound), text ? text : "");
}

void ThrowLastError(Failure notFound) { throw LastError(notFound); }

Connection::Impl::~Impl() {
    if (http) httpClose(http);
}

IppPtr Connection::Impl::Ask(ipp_t* request, Failure notFound) {
    IppPtr answer(cupsDoRequest(http, request, "/"));
    if (!answer || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) ThrowLastError(notFound);
    return answer;
}

Connection Connection::Open(const std::string& address, std::chrono::milliseconds timeout) {
    std::string host = address.empty() ? std::string(cupsServer()) : address;
    int port = ippPort();
    // "host:port", but never a socket path or a bare IPv6 address.
    if (auto colon = host.rfind(':'); !host.empty() && host.front() != '/' &&
                                      colon != std::string::npos && host.find(':') == colon &&
                                      colon + 1 < host.size()) {
        port = std::atoi(host.c_str() + colon + 1);
        host.resize(colon);
    }
    int cancel = 0;
    errno = 0;
    http_t* http = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                static_cast<int>(timeout.count()), &cancel);
    if (!http) {
        int error = errno;
        throw Error(Failure::NoServer,
                    host + (error ? std::string(": ") + std::strerror(error) : std::string()));
    }
    httpSetTimeout(http, static_cast<double>(timeout.count()) / 1000.0, GiveUp, nullptr);
    auto impl = std::make_unique<Impl>();
    impl->http = http;
    impl->address = host;
    return Connection(std::move(impl));
}

Connection::Connection(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

}  // namespace printing
