// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What went wrong, said to the user in Russian.
#include <QString>

#include "runfiles.h"
#include "session.h"

// One sentence or two about `error`, naming the file it concerns by its name.
QString FailureText(const runfiles::Error& error);
// The same for a print in progress: the file changed since its fronts, or its state not kept.
QString SessionFailureText(const session::Error& error);
