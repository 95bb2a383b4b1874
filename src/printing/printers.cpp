// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "connection_p.h"
#include "printers_p.h"

namespace printing {
namespace {

std::string OptionOf(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

bool PrintsTwoSided(ipp_t* answer) {
    ipp_attribute_t* sides = ippFindAttribute(answer, "sides-supported", IPP_TAG_KEYWORD);
    for (int i = 0; sides && i < ippGetCount(sides); ++i)
        if (std::string_view(ippGetString(sides, i, nullptr)).starts_with("two-sided-"))
            return true;
    return false;
}

// One dimension of media-size-supported, in hundredths of a millimetre: a size, or a range for
// custom paper.
std::optional<std::pair<int, int>> Dimension(ipp_t* size, const char* name) {
    ipp_attribute_t* value = ippFindAttribute(size, name, IPP_TAG_ZERO);
    if (!value) return std::nullopt;
    if (ippGetValueTag(value) == IPP_TAG_INTEGER) {
        const int exact = ippGetInteger(value, 0);
        return std::pair{exact, exact};
    }
    if (ippGetValueTag(value) == IPP_TAG_RANGE) {
        int most = 0;
        const int least = ippGetRange(value, 0, &most);
        return std::pair{least, most};
    }
    return std::nullopt;
}

// Asks the printer what the list of queues does not say: whether it prints both sides, and on
// which papers.
void AskAbilities(Connection::Impl& impl, Printer& printer) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(printer.name).c_str());
    static const char* const Wanted[] = {"sides-supported", "media-supported",
                                         "media-size-supported", "media-col-database"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  std::size(Wanted), nullptr, Wanted);
    IppPtr answer;
    try {
        answer = impl.Ask(request, Failure::NoSuchPrinter);
    } catch (const Error& error) {
        // Gone since the list was made: the list stays right without it being asked.
        if (error.failure() == Failure::NoSuchPrinter) return;
        throw;
    }
    printer.twoSided = PrintsTwoSided(answer.get());
    printer.papers = PapersOf(answer.get());
}

}  // namespace

std::vector<PaperRange> PapersOf(ipp_t* answer) {
    std::vector<std::string> names;
    ipp_attribute_t* media = ippFindAttribute(answer, "media-supported", IPP_TAG_ZERO);
    for (int i = 0; media && i < ippGetCount(media); ++i)
        if (const char* name = ippGetString(media, i, nullptr)) names.emplace_back(name);
    std::vector<PaperRange> papers = PapersOfMediaNames(names);
    // Each entry of the database holds its size too: read where the plain list is missing.
    ipp_attribute_t* sizes =
        ippFindAttribute(answer, "media-size-supported", IPP_TAG_BEGIN_COLLECTION);
    const bool inDatabase = !sizes;
    if (inDatabase)
        sizes = ippFindAttribute(answer, "media-col-database", IPP_TAG_BEGIN_COLLECTION);
    constexpr double PointsPerHundredth = 72 / 2540.0;
    for (int i = 0; sizes && i < ippGetCount(sizes); ++i) {
        ipp_t* size = ippGetCollection(sizes, i);
        if (inDatabase) {
            ipp_attribute_t* mediaSize =
                ippFindAttribute(size, "media-size", IPP_TAG_BEGIN_COLLECTION);
            size = mediaSize ? ippGetCollection(mediaSize, 0) : nullptr;
        }
        if (!size) continue;
        const auto width = Dimension(size, "x-dimension");
        const auto height = Dimension(size, "y-dimension");
        if (!width || !height || width->first <= 0 || height->first <= 0) continue;
        papers.push_back({width->first * PointsPerHundredth, height->first * PointsPerHundredth,
                          width->second * PointsPerHundredth, height->second * PointsPerHundredth});
    }
    return papers;
}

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
    for (Printer& printer : printers) AskAbilities(*FImpl, printer);
    return printers;
}

}  // namespace printing
