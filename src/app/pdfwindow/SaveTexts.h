// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two ways of saving are for, said beside their buttons: who places the pages on the
// sheet, the printer driver or this program.
#include <QString>

#include "runfiles.h"

QString SaveHint(runfiles::Output output, int perSide);
