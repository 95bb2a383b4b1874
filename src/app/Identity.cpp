// SPDX-License-Identifier: GPL-3.0-or-later
#include "Identity.h"

const char* const ProgramName = "Распечатка книжки на HP Laser Jet 1100";

// ProgramName holds UTF-8 bytes, so it is decoded with fromUtf8 after the Latin prefix.
QString ApplicationTitle() { return QStringLiteral("Moravel. ") + QString::fromUtf8(ProgramName); }

QString DesktopId() { return QStringLiteral(BOOKLET_DESKTOP_ID); }
