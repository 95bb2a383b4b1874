// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print server's side of the print section, run on a worker thread: the printers listed, and
// one run sent and followed until the server says how it ended. Nothing here touches a widget;
// every failure comes back in the outcome, none escapes the thread.
#include <QString>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "printing.h"
#include "runfiles.h"
#include "session.h"

// Short, so that a server that does not answer is reported within seconds (libcups may ask twice
// before it gives up); a working server answers a window's request far sooner.
inline constexpr std::chrono::seconds PrintServerTimeout{2};

struct RunRequest {
    // The booklet print the run belongs to, which knows the document, its sheets, the printer,
    // how far the print got and what comes next; none for the test booklet, made afresh each time.
    std::shared_ptr<session::PrintFlow> flow;
    // A print not begun yet: begins it on the worker (its options checked, its lock taken).
    std::function<std::shared_ptr<session::PrintFlow>()> begin;
    runfiles::Options options;  // the test booklet's
    runfiles::Run run = runfiles::Run::Front;
    int sheet = 0;        // 0: the whole run; 1..S: that sheet's side only
    std::string printer;  // the test booklet's; a session's run goes to the session's printer
    std::string title;    // the document's name; the job's title adds which run it is
    int sheets = 0;       // how many sheets the run takes
    // The user's cancel of a flow's run, which the flow decides.
    std::shared_ptr<session::RunCancel> cancel;
    // The window's own saves still being written (a print dropped keeps its document's lock
    // until then): the run waits for them before it begins.
    std::shared_future<void> after;
};

struct PrintOutcome {
    std::optional<printing::Error> printError;
    std::optional<runfiles::Error> fileError;
    std::optional<session::Error> sessionError;
    QString unexpected;  // what broke that none of the libraries foresees
    bool ok() const { return !printError && !fileError && !sessionError && unexpected.isEmpty(); }
};

// Each call below asks `prompt` when the server wants a password; without one it fails as
// NotAllowed.

// The printers, the default first.
PrintOutcome ListPrinters(std::vector<printing::Printer>& printers,
                          const printing::PasswordPrompt& prompt = {});

// Sends the run's sheets as one job and follows it; `onStatus` hears each state seen. A job that
// stopped is cancelled, so that it cannot come out later when nobody expects it. A stop requested
// before the job is sent sends nothing (a job that reached the server meanwhile is cancelled);
// once the job is followed, the outcome is WaitStopped and the job goes on.
// A request to begin a print begins it first and hands the flow to `onBegun`.
PrintOutcome PrintAndFollow(
    const RunRequest& request, std::stop_token stop,
    const std::function<void(const printing::JobStatus&)>& onStatus,
    const printing::PasswordPrompt& prompt = {},
    const std::function<void(std::shared_ptr<session::PrintFlow>)>& onBegun = {});

// Asks the server to cancel `job`; the outcome says whether it did, or why not.
PrintOutcome CancelJob(int job, const printing::PasswordPrompt& prompt = {});
// The same for the job of a flow's run, which `cancel` knows and keeps the answer of.
PrintOutcome CancelRun(session::RunCancel& cancel, const printing::PasswordPrompt& prompt = {});
