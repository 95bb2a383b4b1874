// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What went wrong, said to the user in Russian: one row per cause, each with what to do next.
#include <QString>

#include "runfiles.h"
#include "session.h"

// What happened to the file, named by its name, then what to do: a read error by its cause, a
// refused option by its name.
QString FailureText(const runfiles::Error& error);
// Whether a print's fronts were out when its file was found changed.
enum class FrontsOut { No, Yes };
// The same for a print in progress: the file changed before or after its fronts, out of reach,
// printed elsewhere, or its state not kept.
QString SessionFailureText(const session::Error& error, FrontsOut frontsOut = FrontsOut::Yes);
// How the queue of the job followed was last seen: a job that stops on a stopped queue was
// stopped by the printer, not by its own fault.
enum class QueueSeen { Running, Stopped };
// A print server's failure: what happened, what the server said (see ServerWords), then what to
// do, `retry` naming the button that tries again.
QString PrintServerFailureText(const printing::Error& error, const QString& retry,
                               QueueSeen queue = QueueSeen::Running);
// A failure none of the libraries foresees: `what` happened, the library's or the system's own
// `detail` (English) quoted after it where there is one, then what to do `next`.
QString UnexpectedFailureText(const QString& what, const QString& detail, const QString& next);
