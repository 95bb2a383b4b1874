// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "connection_p.h"

namespace printing {
namespace {

// Called by libcups when an answer takes longer than the timeout: stop waiting.
int GiveUp(http_t*, void*) { return 0; }

// The caller picks what "not found" means, since it differs between a queue and a job.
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
        // Connection failures and silences map to NoServer; every other status maps to Refused.
        case IPP_STATUS_ERROR_TIMEOUT: return Failure::NoServer;
        default: return Failure::Refused;
    }
}

// The cause in the words a person reads: "no such file", not "No such file or directory".
std::string CauseOf(int error) {
    // Listed errors get fixed words. Others take strerror with its first letter lowered, so
    // "Network is unreachable" becomes "network is unreachable".
    switch (error) {
        case ENOENT: return "no such file";
        case ECONNREFUSED: return "connection refused";
        case ETIMEDOUT: return "timed out";
        case EACCES:
        case EPERM: return "permission denied";
        default: break;
    }
    std::string text = std::strerror(error);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// One connect to the address, to learn why libcups could not connect: libcups reports every
// failed connect as "Host is down". Returns the errno, or 0 if it connected this time.
int ConnectError(const std::string& host, int port, std::chrono::milliseconds timeout) {
    // A nonblocking connect waits up to the timeout; SO_ERROR then gives the final result.
    auto attempt = [&](int family, const sockaddr* address, socklen_t length) {
        const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return errno;
        int error = ::connect(fd, address, length) == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            const int ready = ::poll(&wait, 1, static_cast<int>(timeout.count()));
            socklen_t size = sizeof error;
            if (ready == 0)
                error = ETIMEDOUT;
            else if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
        ::close(fd);
        return error;
    };
    // An address starting with '/' is a Unix socket path.
    if (!host.empty() && host.front() == '/') {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path needs room for the terminating zero, which the zeroed address already supplies
        // after the copy.
        if (host.size() >= sizeof address.sun_path) return ENAMETOOLONG;
        host.copy(address.sun_path, host.size());
        return attempt(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A name that does not resolve is reported as unreachable.
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return EHOSTUNREACH;
    int error = 0;
    // Each resolved address is tried until one connects; otherwise the last error is returned.
    for (addrinfo* each = found; each; each = each->ai_next)
        if ((error = attempt(each->ai_family, each->ai_addr, each->ai_addrlen)) == 0) break;
    ::freeaddrinfo(found);
    return error;
}

// Only when libcups fails to connect is a second, plain connect made to learn the cause.
http_t* Connect(Connection::Impl& impl) {
    int cancel = 0;
    http_t* http =
        httpConnect2(impl.address.c_str(), impl.port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                     static_cast<int>(impl.timeout.count()), &cancel);
    if (!http) {
        const int error = ConnectError(impl.address, impl.port, impl.timeout);
        throw Error(Failure::NoServer,
                    impl.address + ": " + (error ? CauseOf(error) : "cannot connect"));
    }
    // libcups takes seconds: 10000 ms gives 10.0. GiveUp then ends each wait that takes longer.
    httpSetTimeout(http, static_cast<double>(impl.timeout.count()) / 1000.0, GiveUp, nullptr);
    return http;
}

const char* GiveUpOnPasswords(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// Asks the connection's prompt, at most three times in one call.
const char* AskPrompt(const char*, http_t*, const char*, const char*, void* data) {
    auto& impl = *static_cast<Connection::Impl*>(data);
    // Attempts are counted per CallScope, so at most three prompts are made per call.
    if (!impl.prompt || ++impl.attempts > 3) return nullptr;
    std::optional<std::string> answer =
        impl.prompt({cupsUser(), impl.address, impl.printer, impl.attempts});
    // An empty answer counts as no answer.
    if (!answer || answer->empty()) return nullptr;
    // libcups reads the password from impl.password's buffer. After the swap, `answer` holds the
    // earlier password, which is wiped.
    impl.password.swap(*answer);
    explicit_bzero(answer->data(), answer->size());
    return impl.password.c_str();
}

}  // namespace

// The password callback is global to libcups, so it is reset before and after each use.
void NeverAskForPasswords() { cupsSetPasswordCB2(GiveUpOnPasswords, nullptr); }

// Reconnects if the last scope closed the connection. AskPrompt is installed last, once the
// printer is set and the count is zeroed.
CallScope::CallScope(Connection::Impl& impl, std::string printer) : FImpl(impl) {
    NeverAskForPasswords();
    if (!FImpl.http) FImpl.http = Connect(FImpl);
    FImpl.printer = std::move(printer);
    FImpl.attempts = 0;
    cupsSetPasswordCB2(AskPrompt, &FImpl);
}

// If a password was asked, the connection is closed, and the next CallScope connects again.
CallScope::~CallScope() {
    NeverAskForPasswords();
    if (FImpl.attempts > 0) {
        // libcups keeps "user:password" inside the connection: it goes with it.
        httpSetAuthString(FImpl.http, nullptr, nullptr);
        httpClose(FImpl.http);
        FImpl.http = nullptr;
    }
    explicit_bzero(FImpl.password.data(), FImpl.password.size());
    FImpl.password.clear();
}

Error Connection::Impl::LastError(Failure notFound) const {
    const ipp_status_t status = cupsLastError();
    const char* text = cupsLastErrorString();
    std::string detail = text ? text : "";
    const Failure failure = FailureOf(status, notFound);
    // libcups words a connection that fell silent with the errno of the moment: often 0.
    if (failure == Failure::NoServer &&
        (detail.empty() || detail == std::strerror(0) || detail == "Success"))
        detail = address + ": no answer within " + std::to_string(timeout.count()) + " ms";
    // Falls back to libcups' name for the status.
    if (detail.empty()) detail = ippErrorString(status);
    return Error(failure, detail);
}

void Connection::Impl::ThrowLastError(Failure notFound) const { throw LastError(notFound); }

Connection::Impl::~Impl() {
    if (http) httpClose(http);
    explicit_bzero(password.data(), password.size());
}

IppPtr Connection::Impl::Ask(ipp_t* request, Failure notFound) {
    IppPtr answer(cupsDoRequest(http, request, "/"));
    // Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE count as success.
    if (!answer || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) ThrowLastError(notFound);
    return answer;
}

Connection Connection::Open(const std::string& address, std::chrono::milliseconds timeout,
                            PasswordPrompt prompt) {
    NeverAskForPasswords();
    auto impl = std::make_unique<Impl>();
    // An empty address takes libcups' configured server.
    impl->address = address.empty() ? std::string(cupsServer()) : address;
    impl->port = ippPort();
    // "host:port", but never a socket path or a bare IPv6 address.
    std::string& host = impl->address;
    // "host:631" gives host "host" and port 631. "::1" (two colons), "host:" and "/run/cups.sock"
    // are kept as they are.
    if (auto colon = host.rfind(':'); !host.empty() && host.front() != '/' &&
                                      colon != std::string::npos && host.find(':') == colon &&
                                      colon + 1 < host.size()) {
        impl->port = std::atoi(host.c_str() + colon + 1);
        host.resize(colon);
    }
    impl->timeout = timeout;
    impl->prompt = std::move(prompt);
    // Connects at once, so an unreachable server fails here as NoServer.
    impl->http = Connect(*impl);
    return Connection(std::move(impl));
}

Connection::Connection(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

}  // namespace printing
