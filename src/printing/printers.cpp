// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection_p.h"

#include <algorithm>

namespace printing {
namespace {

std::string OptionOf(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

}  // namespace

std::vector<Printer> Connection::Printers() {
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(FImpl->http, &dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        ThrowLastError(Failure::Refused);
    std::vector<Printer> printers;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance)  // lpoptions' variants of a queue are not queues of their own
            continue;
        printers.push_back({dest.name, OptionOf(dest, "printer-info"),
                            OptionOf(dest, "printer-location"),
                            OptionOf(dest, "printer-make-and-model"), dest.is_default != 0});
    }
    cupsFreeDests(count, dests);
    std::stable_sort(printers.begin(), printers.end(), [](const Printer& a, const Printer& b) {
        return a.isDefault != b.isDefault ? a.isDefault : a.name < b.name;
    });
    return printers;
}

}  // namespace printing
