// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the save section says: what the two ways of saving are for, beside their buttons (who
// places the pages on the sheet, the printer driver or this program), and a save that failed.
#include <QString>

#include "runfiles.h"

QString SaveHint(runfiles::Output output, int perSide);
// The two files not saved for a failure none of the libraries foresees, its own words `detail`.
QString NotSavedText(const QString& detail);
