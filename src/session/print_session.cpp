// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <filesystem>

#include "runfiles.h"
#include "session.h"

namespace session {
namespace {

// Seconds since 1970 on the system clock, stored as State::updated each time a step is taken.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Only the last part of the absolute path is kept, so "/home/docs/report.pdf" gives "report.pdf".
std::string State::DocumentName() const {
    return std::filesystem::path(document).filename().string();
}

// The fields are given by position, with the output always Sheets, so the stack and the sheets are
// always made the same way from a saved State.
runfiles::Options State::Options() const {
    return {perSide, runfiles::Output::Sheets, paper, signature, copies, creep, sheetPaper};
}

// Long gives a long-edge job; any other edge gives a short-edge one.
printing::Sides TwoSided(runfiles::DuplexEdge edge) {
    return edge == runfiles::DuplexEdge::Long ? printing::Sides::TwoSidedLongEdge
                                              : printing::Sides::TwoSidedShortEdge;
}

PrintSession::PrintSession(Snapshot snapshot, State state, Store store)
    : FSnapshot(std::move(snapshot)), FState(std::move(state)), FStore(std::move(store)) {}

// The state takes the snapshot's identity and the options, and keeps the State defaults of step
// Fronts and job 0. The stack is computed to check the options, its size and the sheet before a
// session exists; nothing is written to the store here.
std::shared_ptr<PrintSession> PrintSession::Begin(Snapshot snapshot,
                                                  const runfiles::Options& options, bool duplex,
                                                  std::string printer, Store store, int sheet) {
    State state;
    state.document = snapshot.Path();
    state.size = snapshot.Size();
    state.digest = snapshot.Digest();
    state.documentPages = snapshot.PageCount();
    state.perSide = options.perSide;
    state.paper = options.paper;
    state.signature = options.signature;
    state.copies = options.copies;
    state.creep = options.creep;
    state.sheetPaper = options.sheetPaper;
    state.duplex = duplex;
    // A runfiles::Error from MakeStack is thrown again with the document's path added to it.
    const runfiles::Stack stack = [&] {
        try {
            return runfiles::MakeStack(snapshot.PageCount(), state.Options());
        } catch (const runfiles::Error& error) {
            throw runfiles::Error(error, snapshot.Path());
        }
    }();
    // The error is put down to the Copies option, since copies are what multiply the stack.
    if (stack.sheets > MaxStackSheets)
        throw runfiles::Error(runfiles::Option::Copies, snapshot.Path(),
                              "a stack of " + std::to_string(stack.sheets) +
                                  " sheets is more than one print takes (" +
                                  std::to_string(MaxStackSheets) + ")");
    // With a stack of 12 sheets, 0 through 12 are taken and 13 or -1 throws.
    if (sheet < 0 || sheet > stack.sheets)
        throw runfiles::Error(runfiles::Option::Sheet, snapshot.Path(),
                              "has no sheet " + std::to_string(sheet));
    state.sheet = sheet;
    // For sheet 0 and a stack of 12, sheets is 12; for sheet 5 it is 1.
    state.sheets = sheet == 0 ? stack.sheets : 1;
    state.printer = std::move(printer);
    // The sheets are made once before anything is sent, so that options the cells cannot take
    // (a creep too large for them) are refused here, not halfway through the print.
    if (options.creep != 0)
        runfiles::RunBytes(snapshot.Open(), state.Options(), runfiles::Run::Front, 1);
    return std::shared_ptr<PrintSession>(
        new PrintSession(std::move(snapshot), std::move(state), std::move(store)));
}

// The other Options fields keep their defaults and duplex is false.
std::shared_ptr<PrintSession> PrintSession::Begin(Snapshot snapshot, int perSide,
                                                  runfiles::PaperPath paper, std::string printer,
                                                  Store store, int sheet) {
    return Begin(std::move(snapshot), {perSide, runfiles::Output::Sheets, paper}, false,
                 std::move(printer), std::move(store), sheet);
}

// The saved state is taken whole, step and job included, so a run already sent is followed again
// rather than sent twice.
std::shared_ptr<PrintSession> PrintSession::Resume(const State& saved, Store store,
                                                   const ReadControl& read) {
    return std::shared_ptr<PrintSession>(new PrintSession(
        Snapshot::Again(saved.document, saved.size, saved.digest, read), saved, std::move(store)));
}

// A copy is made under the lock, so a reader never sees a step half taken by another thread.
State PrintSession::state() const {
    std::lock_guard lock(FMutex);
    return FState;
}

printing::Job PrintSession::NextRunJob(std::string title, const ReadControl& read) const {
    // The file is read again and compared first, so a changed file throws Error(Changed) before
    // any sheet is made.
    FSnapshot.CheckUnchanged(read);
    // One copy serves both the run and its options, even if another thread takes a step meanwhile.
    const State state = this->state();
    const runfiles::Document document = FSnapshot.Open();
    printing::Job job;
    job.title = std::move(title);
    job.pdf = runfiles::RunBytes(document, state.Options(), state.NextRun(), state.sheet);
    const runfiles::PageSize sheet = runfiles::FirstPageSize(job.pdf);
    job.sheetWidth = sheet.width;
    job.sheetHeight = sheet.height;
    // The sides are set only for a duplex run; fronts and backs keep the Job's default.
    if (state.NextRun() == runfiles::Run::Duplex)
        job.sides = TwoSided(runfiles::DuplexEdgeOf(document, state.Options()));
    return job;
}

// The step is taken under the lock; its file is written after, so that the state is never
// waited for while the disk syncs.
template <typename Change>
void PrintSession::Take(Change change, Saving saving) {
    {
        std::lock_guard lock(FMutex);
        // A change that returns false leaves the timestamp and version alone, so nothing is saved.
        if (!change(FState)) return;
        FState.updated = Now();
        ++FVersion;
    }
    // With any other saving the version is still raised, and the next SaveLatest call writes it.
    if (saving == Saving::Now) SaveLatest();
}

// Saves are ordered: an older state never overwrites a newer.
void PrintSession::SaveLatest() {
    // FSaving lets one save run at a time. If thread A raises the version to 3 and thread B to 4,
    // whichever saves first writes 4, and the other finds 4 <= 4 and returns.
    std::lock_guard saving(FSaving);
    State state;
    {
        std::lock_guard lock(FMutex);
        if (FVersion <= FSavedVersion) return;
        FSavedVersion = FVersion;
        state = FState;
    }
    // Fronts (after the first run failed) and Done leave nothing to resume, so the document's file
    // is removed.
    if (state.step == Step::Done || state.step == Step::Fronts)
        FStore.Forget(state.document);
    else
        FStore.Save(state);
}

void PrintSession::Sent(int job) {
    Take(
        [&](State& state) {
            // A duplex print has only a first run, so it only ever reaches FrontsSent.
            state.step = state.FirstRun() ? Step::FrontsSent : Step::BacksSent;
            state.job = job;
            return true;
        },
        Saving::Now);
}

void PrintSession::Completed(Saving saving) {
    Take(
        [](State& state) {
            // A non-duplex first run leads to Backs; a duplex run or the backs lead to Done.
            state.step = state.FirstRun() && !state.duplex ? Step::Backs : Step::Done;
            state.job = 0;
            return true;
        },
        saving);
}

void PrintSession::Failed(Saving saving) {
    Take(
        [](State& state) {
            // The step goes back to the unsent step of the same run.
            state.step = state.FirstRun() ? Step::Fronts : Step::Backs;
            state.job = 0;
            return true;
        },
        saving);
}

void PrintSession::SetPrinter(std::string printer, Saving saving) {
    Take(
        [&](State& state) {
            state.printer = std::move(printer);
            // The printer changes in memory in any case, but a file is written only while one is
            // kept (FrontsSent, Backs, BacksSent).
            return state.step != Step::Fronts && state.step != Step::Done;
        },
        saving);
}

void PrintSession::GiveUp(Saving saving) {
    Take(
        [](State& state) {
            // Done makes SaveLatest remove the document's file.
            state.step = Step::Done;
            state.job = 0;
            return true;
        },
        saving);
}

}  // namespace session
