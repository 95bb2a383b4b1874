// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PDF read on a worker thread for the window: its snapshot, which printing and saving use, and
// that snapshot opened, for the window's thread to draw from. Nothing escapes: a failure comes
// back as its Russian sentence.
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>

#include "runfiles.h"
#include "session.h"

struct ReadDocument {
    std::optional<session::Snapshot> snapshot;
    std::optional<runfiles::Document> document;
    QString failure;  // empty when both are there

    // A read that `stop` ends comes back empty; one that hangs ends at session::ReadStallLimit.
    static ReadDocument Take(const QString& path, std::stop_token stop = {});
};

// Why the document at `path` was not read, in Russian, with what to do: `error` is what its read
// threw.
QString ReadFailureText(std::exception_ptr error, const QString& path);

// A print left pending, taken up again: its document read again and checked to be the one of the
// fronts. When it cannot be, `print` is empty and `failure` says why (a changed file ends the
// print, one out of reach keeps it for later); the document is shown all the same if it can be
// read.
struct ResumedPrint {
    std::shared_ptr<session::PrintFlow> print;
    ReadDocument read;
    QString failure;

    static ResumedPrint Take(const session::State& state, const session::Store& store,
                             std::stop_token stop = {});
};
