// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

namespace session {
namespace {

void ThrowIfStopped(const std::stop_token& stop) {
    if (stop.stop_requested()) throw printing::Error(printing::Failure::WaitStopped, "not sent");
}

}  // namespace

printing::JobStatus PrintNextRun(PrintSession& session, printing::Connection& connection,
                                 const RunControl& control) {
    State state = session.state();
    if (state.step == Step::Done)
        throw Error(Failure::NoSession, state.document, "both runs are printed already");
    int job = state.job;
    if (state.step == Step::Fronts || state.step == Step::Backs) {
        // The file is checked before the sheets are made, and nothing goes out once the caller
        // stopped: a window that closed sends nothing, nor spends a while on sheets first.
        ThrowIfStopped(control.stop);
        const printing::Job sheets = session.NextRunJob(control.title);
        ThrowIfStopped(control.stop);
        job = connection.Submit(state.printer, sheets);
        session.Sent(job);
        if (control.onSent) control.onSent(job);
    }
    try {
        printing::JobStatus status =
            connection.FollowToEnd(job, control.limit, control.stop, control.onStatus);
        session.Completed();
        return status;
    } catch (const printing::Error& error) {
        // A job still followed may print yet: its step stays, to be followed after a restart.
        if (error.failure() != printing::Failure::WaitStopped &&
            error.failure() != printing::Failure::NoServer)
            session.Failed();
        throw;
    }
}

}  // namespace session
