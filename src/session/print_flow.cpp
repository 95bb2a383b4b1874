// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_lock.h"
#include "session.h"

namespace session {
namespace {

void ThrowIfStopped(const std::stop_token& stop) {
    if (stop.stop_requested()) throw printing::Error(printing::Failure::WaitStopped, "not sent");
}

const char* RunName(const State& state) {
    if (!state.FirstRun()) return "back run";
    return state.duplex ? "two-sided run" : "front run";
}

// A job followed no more, or whose cancel failed, may still come out: its step stays, to be
// followed again.
bool MayStillPrint(const printing::Error& error) {
    if (error.jobLeft() == printing::JobLeft::NotCancelled) return true;
    return error.failure() == printing::Failure::WaitStopped ||
           error.failure() == printing::Failure::NoServer;
}

printing::Error CancelledBeforeSending() {
    return printing::Error(printing::Failure::WaitStopped, "cancelled before it was sent");
}

// A run's end with what the user's cancel did to its job: one the server cancelled is ours, one
// whose cancel was refused or unanswered may still print.
printing::Error WithOurCancel(const printing::Error& error, int job, const RunCancel* cancel) {
    if (!cancel || error.jobLeft() != printing::JobLeft::AsItWas) return error;
    switch (cancel->Now()) {
        case RunCancel::Said::Asked:
        case RunCancel::Said::Cancelled:
            if (error.failure() == printing::Failure::Cancelled)
                return printing::Error(error, job, printing::JobLeft::Cancelled);
            break;
        case RunCancel::Said::NotCancelled:
            if (error.failure() != printing::Failure::Cancelled &&
                error.failure() != printing::Failure::Aborted)
                return printing::Error(error, job, printing::JobLeft::NotCancelled,
                                       cancel->Detail());
            break;
        default: break;
    }
    return error;
}

}  // namespace

PrintFlow::PrintFlow(std::shared_ptr<PrintSession> session, std::unique_ptr<DocumentLock> lock)
    : FSession(std::move(session)), FLock(std::move(lock)) {}

PrintFlow::~PrintFlow() = default;

std::shared_ptr<PrintFlow> PrintFlow::Begin(Snapshot snapshot, const runfiles::Options& options,
                                            bool duplex, std::string printer, Store store,
                                            int sheet) {
    std::shared_ptr<PrintSession> session =
        PrintSession::Begin(std::move(snapshot), options, duplex, std::move(printer), store, sheet);
    const std::string document = session->state().document;
    std::unique_ptr<DocumentLock> lock = DocumentLock::Take(store, document);
    std::shared_ptr<PrintFlow> flow(new PrintFlow(std::move(session), std::move(lock)));
    if (std::optional<State> earlier = store.Find(document)) {
        if (earlier->RunSent())
            throw Error(Failure::JobOut, document,
                        std::string("the ") + RunName(*earlier) +
                            " of an earlier print was sent as job " + std::to_string(earlier->job) +
                            " and may still print");
        store.Forget(earlier->document);
        flow->FDropped = std::move(earlier);
    }
    return flow;
}

std::shared_ptr<PrintFlow> PrintFlow::Resume(const Store& store, const std::string& path,
                                             const ReadControl& read) {
    std::optional<State> saved = store.Find(path);
    if (!saved || !saved->Pending())
        throw Error(Failure::NoSession, path, "no print of this file is waiting to be carried on");
    return Resume(*saved, store, read);
}

std::shared_ptr<PrintFlow> PrintFlow::Resume(const State& saved, Store store,
                                             const ReadControl& read) {
    std::unique_ptr<DocumentLock> lock = DocumentLock::Take(store, saved.document);
    // Read again under the lock: another program may have carried the print on meanwhile.
    std::optional<State> now = store.Find(saved.document);
    if (!now || !now->Pending() || now->document != saved.document)
        throw Error(Failure::NoSession, saved.document,
                    "no print of this file is waiting to be carried on");
    try {
        return std::shared_ptr<PrintFlow>(
            new PrintFlow(PrintSession::Resume(*now, store, read), std::move(lock)));
    } catch (const Error& error) {
        // Backs of other bytes would waste the stack: the print is over. A file out of reach
        // may come back: its print waits for it.
        if (error.failure() == Failure::Changed) store.Forget(now->document);
        throw;
    }
}

printing::Job PrintFlow::NextRunJob(const std::string& title, const ReadControl& read) {
    try {
        return FSession->NextRunJob(title, read);
    } catch (const Error& error) {
        // Backs of other bytes would waste the stack: the print is over.
        if (error.failure() == Failure::Changed) Keep([&] { Drop(); });
        throw;
    }
}

std::string PrintFlow::Unkept() const {
    std::lock_guard lock(FMutex);
    return FUnkept;
}

// A step is taken whether or not its file can be written; a failed save is kept to be said.
template <typename Step>
void PrintFlow::Keep(Step step) {
    try {
        step();
    } catch (const Error& error) {
        if (error.failure() != Failure::StateFolder) throw;
        std::lock_guard lock(FMutex);
        FUnkept = error.what();
    }
}

std::shared_ptr<RunCancel> PrintFlow::CancelOfNextRun() const {
    const State now = state();
    return std::make_shared<RunCancel>(now.RunSent() ? now.job : 0);
}

printing::JobStatus PrintFlow::RunNext(printing::Connection& connection,
                                       const RunControl& control) {
    const State state = this->state();
    if (!state.Pending() && state.step != Step::Fronts)
        throw Error(Failure::NoSession, state.document, "both runs are printed already");
    RunCancel* const cancel = control.cancel.get();
    int job = state.job;
    if (!state.RunSent()) {
        // The file is checked before the sheets are made, and nothing goes out once the caller
        // stopped or the user cancelled: a window that closed sends nothing, nor spends a while
        // on sheets first.
        ThrowIfStopped(control.stop);
        if (cancel && cancel->Now() == RunCancel::Said::NotSent) throw CancelledBeforeSending();
        const printing::Job sheets = NextRunJob(control.title, {control.stop, control.readStall});
        ThrowIfStopped(control.stop);
        // From here a cancel is the server's to answer.
        if (cancel && !cancel->Sending()) throw CancelledBeforeSending();
        if (control.onSending) control.onSending();
        try {
            job = connection.Submit(state.printer, sheets);
        } catch (...) {
            if (cancel) cancel->Unsent();
            throw;
        }
        // Sent means sent: the step is taken before anything else can fail.
        Keep([&] { FSession->Sent(job); });
        // Cancelled while it went: the server has it now, and its number.
        if (cancel && cancel->Sent(job)) CancelSent(connection, job, *cancel);
        if (control.onSent) control.onSent(job);
    }
    printing::JobStatus status;
    try {
        status = connection.FollowToEnd(job, control.limit, control.stop, control.onStatus);
    } catch (const printing::Error& error) {
        if (error.failure() == printing::Failure::NoSuchJob)
            throw Error(Failure::JobUnknown, state.document,
                        std::string("job ") + std::to_string(job) + " (the " + RunName(state) +
                            ") is no longer known to the print server: it finished or was "
                            "removed, not known which");
        const printing::Error ended = WithOurCancel(error, job, cancel);
        if (!MayStillPrint(ended)) Keep([&] { FSession->Failed(); });
        throw ended;
    }
    Keep([&] { FSession->Completed(); });
    return status;
}

// The cancel asked while the job went, made once the server gave its number. Refused or
// unanswered, the run ends at once so that the user hears it: the job may still print, and its
// step stays, to be followed again.
void PrintFlow::CancelSent(printing::Connection& connection, int job, RunCancel& cancel) {
    try {
        const printing::JobState left = connection.Cancel(job);
        cancel.Answered(left == printing::JobState::Cancelled ? RunCancel::Said::Cancelled
                                                              : RunCancel::Said::Ended);
    } catch (const printing::Error& error) {
        cancel.Answered(RunCancel::Said::NotCancelled, error.what());
        throw printing::Error(printing::Error(printing::Failure::WaitStopped, "cancel asked"), job,
                              printing::JobLeft::NotCancelled, error.what());
    }
}

void PrintFlow::TakeAsPrinted(Saving saving) {
    if (state().RunSent()) Keep([&] { FSession->Completed(saving); });
}

void PrintFlow::SendAgain(Saving saving) {
    if (state().RunSent()) Keep([&] { FSession->Failed(saving); });
}

void PrintFlow::SetPrinter(std::string printer, Saving saving) {
    Keep([&] { FSession->SetPrinter(std::move(printer), saving); });
}

void PrintFlow::Drop(Saving saving) { FSession->GiveUp(saving); }

}  // namespace session
