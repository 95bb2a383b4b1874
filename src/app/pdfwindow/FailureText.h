// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What went wrong, said to the user in Russian.
#include <QString>

#include "runfiles.h"

// One sentence or two about `error`, naming the file it concerns by its name.
QString FailureText(const runfiles::Error& error);
