// SPDX-License-Identifier: GPL-3.0-or-later
#include <arpa/inet.h>
#include <cups/cups.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstring>
#include <optional>

#include "backend.h"

namespace backend {
namespace {

// An address written as digits (IPv4) or in IPv6's form, bracketed or not, as an IPv6 address
// (IPv4 mapped into it); none for anything else, names above all.
std::optional<in6_addr> ParseAddress(std::string_view host) {
    // "[::1]" loses its brackets; "[]" is kept as it is and fails to parse.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // Text this long cannot be an address.
    if (host.empty() || host.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    const std::string text(host);
    in6_addr address{};
    in_addr v4{};
    if (inet_pton(AF_INET6, text.c_str(), &address) == 1) return address;
    if (inet_pton(AF_INET, text.c_str(), &v4) != 1) return std::nullopt;
    address.s6_addr[10] = address.s6_addr[11] = 0xff;
    std::memcpy(&address.s6_addr[12], &v4, sizeof v4);
    return address;
}

bool IsLoopback(const in6_addr& address) {
    // The whole 127/8 range counts when mapped, not only 127.0.0.1.
    return IN6_IS_ADDR_LOOPBACK(&address) ||
           (IN6_IS_ADDR_V4MAPPED(&address) && address.s6_addr[12] == 127);
}

// Whether `address` is one of this machine's interfaces' own.
bool IsOwnAddress(const in6_addr& address) {
    ifaddrs* list = nullptr;
    // If the interfaces cannot be listed, no address counts as this machine's own.
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        // Entries of other families leave `text` empty, which ParseAddress turns down.
        char text[INET6_ADDRSTRLEN] = {};
        const sockaddr* socket = entry->ifa_addr;
        if (socket->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(socket)->sin_addr, text,
                      sizeof text);
        else if (socket->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(socket)->sin6_addr, text,
                      sizeof text);
        // The machine's addresses go through the same parser, so an IPv4 interface and a mapped
        // job host meet in one form.
        const std::optional<in6_addr> own = ParseAddress(text);
        found = own && std::memcmp(own->s6_addr, address.s6_addr, sizeof address.s6_addr) == 0;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

std::string JobOriginatingHost(const char* options) {
    cups_option_t* parsed = nullptr;
    // The host is copied before cupsFreeOptions, as `host` points into `parsed`.
    const int count = cupsParseOptions(options, 0, &parsed);
    const char* host = cupsGetOption("job-originating-host-name", count, parsed);
    std::string found = host ? host : "";
    cupsFreeOptions(count, parsed);
    return found;
}

bool IsLocalHost(std::string_view host) {
    // Only this exact name; any other name fails ParseAddress and is refused.
    if (host == "localhost") return true;
    const std::optional<in6_addr> address = ParseAddress(host);
    return address && (IsLoopback(*address) || IsOwnAddress(*address));
}

}  // namespace backend
