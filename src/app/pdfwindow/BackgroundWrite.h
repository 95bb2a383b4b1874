// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing both runs off the window's thread, from the document as it was read (its snapshot), with
// a runfiles::Document of its own, as one is not shared between threads.
#include <QFuture>
#include <QString>
#include <optional>
#include <string>

#include "runfiles.h"
#include "session.h"

struct WriteJob {
    std::optional<session::Snapshot> snapshot;
    runfiles::Options options;
    runfiles::OutputNames names;
    runfiles::Overwrite overwrite = runfiles::Overwrite::No;
};

struct WriteOutcome {
    std::optional<runfiles::Error> error;  // none: both files are written
    QString unexpected;                    // what broke that the library does not foresee
    bool ok() const { return !error && unexpected.isEmpty(); }
};

QFuture<WriteOutcome> StartWrite(WriteJob job);
