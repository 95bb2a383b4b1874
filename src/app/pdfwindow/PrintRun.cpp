// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintRun.h"

#include "runfiles.h"

namespace {

// A job may wait behind others for hours; the window follows it as long as it stays open.
constexpr auto JobLimit = std::chrono::hours(24);

// Runs `work` and turns whatever it throws into the outcome, so no exception leaves the worker
// thread. Only the first matching handler fills a field, and the library errors come before
// std::exception so they keep their own type. An outcome with nothing set means `work` returned
// normally.
template <typename Work>
PrintOutcome Guarded(Work work) {
    PrintOutcome outcome;
    try {
        work();
    } catch (const printing::Error& error) {
        outcome.printError = error;
    } catch (const runfiles::Error& error) {
        outcome.fileError = error;
    } catch (const session::Error& error) {
        outcome.sessionError = error;
    } catch (const std::exception& error) {
        outcome.unexpected = QString::fromLocal8Bit(error.what());
    } catch (...) {
        // A throw of something that is not an exception has no text. "?" keeps `unexpected`
        // non-empty, so ok() still reports a failure.
        outcome.unexpected = QStringLiteral("?");
    }
    return outcome;
}

}  // namespace

PrintOutcome ListPrinters(std::vector<printing::Printer>& printers,
                          const printing::PasswordPrompt& prompt) {
    // `printers` is assigned only once both Open and Printers have succeeded. On a failure it
    // keeps what it held.
    return Guarded(
        [&] { printers = printing::Connection::Open({}, PrintServerTimeout, prompt).Printers(); });
}

PrintOutcome PrintAndFollow(
    const RunRequest& given, std::stop_token stop,
    const std::function<void(const printing::JobStatus&)>& onStatus,
    const printing::PasswordPrompt& prompt,
    const std::function<void(std::shared_ptr<session::PrintFlow>)>& onBegun) {
    return Guarded([&] {
        // A working copy: `flow` is filled in below while `given` stays const.
        RunRequest request = given;
        const auto stopped = [&] {
            return printing::Error(printing::Failure::WaitStopped, "nothing was sent");
        };
        // Polls every 20 ms instead of waiting once. A stop is then seen within about 20 ms even
        // while an earlier save hangs, and it throws before anything is begun or sent.
        if (request.after.valid())
            while (request.after.wait_for(std::chrono::milliseconds(20)) !=
                   std::future_status::ready)
                if (stop.stop_requested()) throw stopped();
        if (request.begin) {
            request.flow = request.begin();
            // `onBegun` hears of the flow before the stop check below, so the window holds the
            // flow even when the run then stops.
            if (onBegun) onBegun(request.flow);
        }
        if (stop.stop_requested()) throw stopped();
        // A two-sided job is the whole print, with no runs to name.
        const std::string title =
            request.title + (request.run == runfiles::Run::Front  ? " — лицевые"
                             : request.run == runfiles::Run::Back ? " — обороты"
                                                                  : "");
        // A flow sends its run through RunNext, with the stop, the status callback and the cancel
        // handed over in `control`. The test booklet takes the path below.
        if (request.flow) {
            printing::Connection connection =
                printing::Connection::Open({}, PrintServerTimeout, prompt);
            session::RunControl control;
            control.title = title;
            control.limit = JobLimit;
            control.stop = stop;
            control.onStatus = onStatus;
            control.cancel = request.cancel;
            // The window went while the job was on its way: nobody will put the stack back for it.
            control.onSent = [&](int job) {
                if (!stop.stop_requested()) return;
                try {
                    connection.Cancel(job);
                    request.flow->SendAgain();
                } catch (...) {
                }
            };
            request.flow->RunNext(connection, control);
            return;
        }
        // The test booklet is made afresh from the per-side count. The first page of its PDF gives
        // the sheet size sent with the job.
        const runfiles::Document document = runfiles::OpenTestBooklet(request.options.perSide);
        std::string pdf = runfiles::RunBytes(document, request.options, request.run, request.sheet);
        const runfiles::PageSize sheet = runfiles::FirstPageSize(pdf);
        // Each slow step is followed by a stop check, so a stop that comes before Submit sends
        // nothing.
        if (stop.stop_requested()) throw stopped();
        printing::Connection connection =
            printing::Connection::Open({}, PrintServerTimeout, prompt);
        if (stop.stop_requested()) throw stopped();
        const int job =
            connection.Submit(request.printer, {title, std::move(pdf), sheet.width, sheet.height});
        // The window went while the job was on its way: nobody will put the stack back for it.
        if (stop.stop_requested()) {
            connection.Cancel(job);
            throw stopped();
        }
        connection.FollowToEnd(job, JobLimit, stop, onStatus);
    });
}

PrintOutcome CancelJob(int job, const printing::PasswordPrompt& prompt) {
    return Guarded([&] { printing::Connection::Open({}, PrintServerTimeout, prompt).Cancel(job); });
}

PrintOutcome CancelRun(session::RunCancel& cancel, const printing::PasswordPrompt& prompt) {
    return Guarded([&] {
        // AtServer gets a way to open a connection rather than an open one; whether and when it
        // opens one is RunCancel's to decide.
        cancel.AtServer([&] { return printing::Connection::Open({}, PrintServerTimeout, prompt); });
    });
}
