// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <filesystem>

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

runfiles::Options State::Options() const { return {perSide, runfiles::Output::Sheets, paper}; }

PrintSession::PrintSession(Snapshot snapshot, State state, Store store)
    : FSnapshot(std::move(snapshot)), FState(std::move(state)), FStore(std::move(store)) {}

std::shared_ptr<PrintSession> PrintSession::Begin(Snapshot snapshot, int perSide,
                                                  runfiles::PaperPath paper, std::string printer,
                                                  Store store, int sheet) {
    const runfiles::Plan plan = runfiles::MakePlan(snapshot.PageCount(), perSide);
    if (sheet < 0 || sheet > plan.sheets)
        throw runfiles::Error(runfiles::Failure::BadOptions, snapshot.Path(),
                              "has no sheet " + std::to_string(sheet));
    State state;
    state.document = snapshot.Path();
    state.size = snapshot.Size();
    state.digest = snapshot.Digest();
    state.documentPages = snapshot.PageCount();
    state.perSide = perSide;
    state.paper = paper;
    state.sheet = sheet;
    state.sheets = sheet == 0 ? plan.sheets : 1;
    state.printer = std::move(printer);
    return std::shared_ptr<PrintSession>(
        new PrintSession(std::move(snapshot), std::move(state), std::move(store)));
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

std::string PrintSession::NextRunBytes() const {
    FSnapshot.CheckUnchanged();
    const State state = this->state();
    return runfiles::RunBytes(FSnapshot.Open(), state.Options(), state.NextRun(), state.sheet);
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
    FState.step = FState.NextRun() == runfiles::Run::Front ? Step::FrontsSent : Step::BacksSent;
    FState.job = job;
    SaveLocked();
}

void PrintSession::Completed() {
    std::lock_guard lock(FMutex);
    FState.step = FState.NextRun() == runfiles::Run::Front ? Step::Backs : Step::Done;
    FState.job = 0;
    SaveLocked();
}

void PrintSession::Failed() {
    std::lock_guard lock(FMutex);
    FState.step = FState.NextRun() == runfiles::Run::Front ? Step::Fronts : Step::Backs;
    FState.job = 0;
    SaveLocked();
}

void PrintSession::SetPrinter(std::string printer) {
    std::lock_guard lock(FMutex);
    FState.printer = std::move(printer);
    if (FState.step != Step::Fronts && FState.step != Step::Done) SaveLocked();
}

}  // namespace session
