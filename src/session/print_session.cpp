// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <filesystem>

#include "runfiles.h"
#include "session.h"
#include "snapshot_digest.h"

namespace session {
namespace {

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string State::DocumentName() const {
    return std::filesystem::path(document).filename().string();
}

runfiles::Options State::Options() const {
    return {perSide, runfiles::Output::Sheets, paper, signature, copies, creep, sheetPaper};
}

printing::Sides TwoSided(runfiles::DuplexEdge edge) {
    return edge == runfiles::DuplexEdge::Long ? printing::Sides::TwoSidedLongEdge
                                              : printing::Sides::TwoSidedShortEdge;
}

PrintSession::PrintSession(Snapshot snapshot, State state, Store store)
    : FSnapshot(std::move(snapshot)), FState(std::move(state)), FStore(std::move(store)) {}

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
    const runfiles::Stack stack = [&] {
        try {
            return runfiles::MakeStack(snapshot.PageCount(), state.Options());
        } catch (const runfiles::Error& error) {
            throw runfiles::Error(error.failure(), snapshot.Path(), error.what());
        }
    }();
    if (sheet < 0 || sheet > stack.sheets)
        throw runfiles::Error(runfiles::Failure::BadOptions, snapshot.Path(),
                              "has no sheet " + std::to_string(sheet));
    state.sheet = sheet;
    state.sheets = sheet == 0 ? stack.sheets : 1;
    state.printer = std::move(printer);
    // The sheets are made once before anything is sent, so that options the cells cannot take
    // (a creep too large for them) are refused here, not halfway through the print.
    if (options.creep != 0)
        runfiles::RunBytes(snapshot.Open(), state.Options(), runfiles::Run::Front, 1);
    return std::shared_ptr<PrintSession>(
        new PrintSession(std::move(snapshot), std::move(state), std::move(store)));
}

std::shared_ptr<PrintSession> PrintSession::Begin(Snapshot snapshot, int perSide,
                                                  runfiles::PaperPath paper, std::string printer,
                                                  Store store, int sheet) {
    return Begin(std::move(snapshot), {perSide, runfiles::Output::Sheets, paper}, false,
                 std::move(printer), std::move(store), sheet);
}

std::shared_ptr<PrintSession> PrintSession::Resume(const State& saved, Store store) {
    Snapshot snapshot = [&] {
        try {
            return Snapshot::Take(saved.document);
        } catch (const runfiles::Error& error) {
            throw ChangedError(saved.document, error.what());
        }
    }();
    if (snapshot.Size() != saved.size || snapshot.Digest() != saved.digest)
        throw ChangedError(saved.document);
    return std::shared_ptr<PrintSession>(
        new PrintSession(std::move(snapshot), saved, std::move(store)));
}

State PrintSession::state() const {
    std::lock_guard lock(FMutex);
    return FState;
}

printing::Job PrintSession::NextRunJob(std::string title) const {
    FSnapshot.CheckUnchanged();
    const State state = this->state();
    const runfiles::Document document = FSnapshot.Open();
    printing::Job job;
    job.title = std::move(title);
    job.pdf = runfiles::RunBytes(document, state.Options(), state.NextRun(), state.sheet);
    const runfiles::PageSize sheet = runfiles::FirstPageSize(job.pdf);
    job.sheetWidth = sheet.width;
    job.sheetHeight = sheet.height;
    if (state.NextRun() == runfiles::Run::Duplex)
        job.sides = TwoSided(runfiles::DuplexEdgeOf(document, state.Options()));
    return job;
}

void PrintSession::SaveLocked() {
    FState.updated = Now();
    if (FState.step == Step::Done || FState.step == Step::Fronts)
        FStore.Forget(FState.document);
    else
        FStore.Save(FState);
}

void PrintSession::Sent(int job) {
    std::lock_guard lock(FMutex);
    FState.step = FState.FirstRun() ? Step::FrontsSent : Step::BacksSent;
    FState.job = job;
    SaveLocked();
}

void PrintSession::Completed() {
    std::lock_guard lock(FMutex);
    FState.step = FState.FirstRun() && !FState.duplex ? Step::Backs : Step::Done;
    FState.job = 0;
    SaveLocked();
}

void PrintSession::Failed() {
    std::lock_guard lock(FMutex);
    FState.step = FState.FirstRun() ? Step::Fronts : Step::Backs;
    FState.job = 0;
    SaveLocked();
}

void PrintSession::SetPrinter(std::string printer) {
    std::lock_guard lock(FMutex);
    FState.printer = std::move(printer);
    if (FState.step != Step::Fronts && FState.step != Step::Done) SaveLocked();
}

}  // namespace session
