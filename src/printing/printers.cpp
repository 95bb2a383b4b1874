// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string_view>

#include "connection_p.h"
#include "printers_p.h"

namespace printing {
namespace {

std::string OptionOf(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

bool PrintsTwoSided(Connection::Impl& impl, const std::string& printer) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(printer).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "sides-supported");
    IppPtr answer;
    try {
        answer = impl.Ask(request, Failure::NoSuchPrinter);
    } catch (const Error& error) {
        // Gone since the list was made: the list stays right without it being asked.
        if (error.failure() == Failure::NoSuchPrinter) return false;
        throw;
    }
    ipp_attribute_t* sides = ippFindAttribute(answer.get(), "sides-supported", IPP_TAG_KEYWORD);
    for (int i = 0; sides && i < ippGetCount(sides); ++i)
        if (std::string_view(ippGetString(sides, i, nullptr)).starts_with("two-sided-"))
            return true;
    return false;
}

}  // namespace

std::vector<Printer> QueuesAmong(int count, const cups_dest_t* dests) {
    std::vector<Printer> printers;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance) continue;
        // The server names its own queues by their URI; a printer only found on the network
        // has none there.
        if (OptionOf(dest, "printer-uri-supported").empty()) continue;
        if (OptionOf(dest, "printer-is-accepting-jobs") == "false") continue;
        // The program's own queue sends what is printed to it back to the program.
        if (OptionOf(dest, "device-uri").starts_with("booklet:")) continue;
        printers.push_back({dest.name, OptionOf(dest, "printer-info"),
                            OptionOf(dest, "printer-location"),
                            OptionOf(dest, "printer-make-and-model"), dest.is_default != 0});
    }
    std::stable_sort(printers.begin(), printers.end(), [](const Printer& a, const Printer& b) {
        return a.isDefault != b.isDefault ? a.isDefault : a.name < b.name;
    });
    return printers;
}

std::vector<Printer> Connection::Printers() {
    CallScope scope(*FImpl);
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(FImpl->http, &dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        FImpl->ThrowLastError(Failure::Refused);
    std::vector<Printer> printers = QueuesAmong(count, dests);
    cupsFreeDests(count, dests);
    for (Printer& printer : printers) printer.twoSided = PrintsTwoSided(*FImpl, printer.name);
    return printers;
}

}  // namespace printing
