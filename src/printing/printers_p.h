// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of libcups's destinations are printers a job can go to, and what a printer says it takes.
#include <cups/cups.h>

#include <vector>

#include "printing.h"

namespace printing {

// The destinations that are queues of the server taking jobs, the default first, then by name:
// not lpoptions' variants of a queue, not a queue that rejects jobs, not a printer found on the
// network without a queue (libcups lists those too; a job sent to its name finds no queue), not
// the program's own queue (device `booklet:`), whatever its name.
std::vector<Printer> QueuesAmong(int count, const cups_dest_t* dests);

// The papers a printer's attributes list: by name (media-supported) and by size
// (media-size-supported, else media-col-database; their ranges are custom paper).
std::vector<PaperRange> PapersOf(ipp_t* attributes);

}  // namespace printing
