// SPDX-License-Identifier: GPL-3.0-or-later
// Of what libcups lists, only the server's queues that take jobs are offered, and never the
// program's own.
#include <gtest/gtest.h>

#include "printers_p.h"

namespace {

TEST(QueuesAmong, OffersOnlyTheServersQueuesThatTakeJobs) {
    cups_dest_t* dests = nullptr;
    int count = 0;
    auto add = [&](const char* name, const char* instance, bool isDefault,
                   std::vector<std::pair<const char*, const char*>> options) {
        count = cupsAddDest(name, instance, count, &dests);
        cups_dest_t* dest = cupsGetDest(name, instance, count, dests);
        dest->is_default = isDefault;
        for (auto [key, value] : options)
            dest->num_options = cupsAddOption(key, value, dest->num_options, &dest->options);
    };
    const auto queue = std::pair{"printer-uri-supported", "ipp://localhost/printers/x"};
    add("office", nullptr, false, {queue, {"printer-is-accepting-jobs", "true"}});
    add("attic", nullptr, true, {queue, {"printer-info", "Attic laser"}});
    add("office", "duplex", false, {queue});
    add("closed", nullptr, false, {queue, {"printer-is-accepting-jobs", "false"}});
    // The program's own queue, by whatever name: printing to it sends the sheets back to the program.
    add("Booklet", nullptr, false, {queue, {"device-uri", "booklet:/"}});
    add("Брошюра_2", nullptr, false, {queue, {"device-uri", "booklet:"}});
    // Found on the network: libcups lists it, the server has no queue for it.
    add("Network_Printer", nullptr, false,
        {{"device-uri", "dnssd://Network%20Printer._ipp._tcp.local/"}});

    std::vector<printing::Printer> printers = printing::QueuesAmong(count, dests);
    cupsFreeDests(count, dests);
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].name, "attic");
    EXPECT_TRUE(printers[0].isDefault);
    EXPECT_EQ(printers[0].description, "Attic laser");
    EXPECT_EQ(printers[1].name, "office");
}

}  // namespace
