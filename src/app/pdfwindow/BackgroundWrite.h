// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing both runs off the window's thread, with a document of its own, as a runfiles::Document
// is not shared between threads.
#include <QFuture>
#include <QString>
#include <optional>
#include <string>

#include "runfiles.h"

struct WriteJob {
    std::string input;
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
