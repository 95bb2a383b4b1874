// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program is asked to do when it starts: `booklet-planner [FILE.pdf]`.
#include <QString>
#include <QStringList>

// The file to open, from the program's arguments (Qt's own options already taken out): the
// first one that is not an option, as a path; a file: URL, as desktops may pass, is read as
// its path. Empty when there is none.
QString PdfFromArguments(const QStringList& arguments);
