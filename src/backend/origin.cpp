// SPDX-License-Identifier: GPL-3.0-or-later
#include <cups/cups.h>
#include <unistd.h>

#include "backend.h"

namespace backend {
namespace {

// 127.0.0.0/8 written as digits and dots: a name such as "127.example.org" is not.
bool IsLoopbackAddress(std::string_view host) {
    return host.starts_with("127.") &&
           host.find_first_not_of("0123456789.") == std::string_view::npos;
}

}  // namespace

std::string JobOriginatingHost(const char* options) {
    cups_option_t* parsed = nullptr;
    const int count = cupsParseOptions(options, 0, &parsed);
    const char* host = cupsGetOption("job-originating-host-name", count, parsed);
    std::string found = host ? host : "";
    cupsFreeOptions(count, parsed);
    return found;
}

bool IsLocalHost(std::string_view host) {
    if (host == "localhost" || host == "::1" || host == "[::1]" || IsLoopbackAddress(host))
        return true;
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 && host == name;
}

}  // namespace backend
