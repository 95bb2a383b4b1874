// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the print section says, in Russian: a job's state and why printing failed.
#include <QString>

#include "PrintRun.h"

// The state of a job in a few words; "completed" is said as handed to the printer.
QString JobStateText(const printing::JobStatus& status);
// A Russian sentence, then the print server's reason in its own words, if it gave one.
QString PrintFailureText(const PrintOutcome& outcome);
// "1 лист", "2 листа", "5 листов": a count of sheets with its Russian plural.
QString SheetCount(int sheets);
