// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One booklet print from the fronts to the backs, shared by the PDF window and booklet-runs: the
// document as it was read for the fronts, the pages per side, the paper path, the printer and how
// far the print got. Saved after each step into a state folder, so that the backs can be printed
// after a restart, and checked against the file on disk before anything is sent: backs made of
// another file than the fronts waste a whole stack of paper. Standard library, runfiles and
// printing only: no Qt.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "printing.h"
#include "runfiles.h"

namespace session {

enum class Failure {
    Changed,      // the file is not the one the fronts were made of (other bytes, or gone)
    NoSession,    // nothing is pending for that document
    StateFolder,  // the state folder or a session's file cannot be written
};

class Error : public std::runtime_error {
public:
    // what() is "PATH: reason", in English, for the command line.
    Error(Failure failure, std::string path, const std::string& reason);
    Failure failure() const { return FFailure; }
    const std::string& path() const { return FPath; }
    // what() without the path: "the file has changed since the fronts".
    const std::string& reason() const { return FReason; }

private:
    Failure FFailure;
    std::string FPath;
    std::string FReason;
};

// A document read once: its bytes, shared by every copy and never changed, and what identifies
// them. Copies may go to other threads; each thread opens its own Document of it.
class Snapshot {
public:
    // Reads the whole file and opens it once to check it. Throws runfiles::Error.
    static Snapshot Take(const std::string& path);

    const std::string& Path() const { return FPath; }  // absolute, symlinks resolved
    std::uint64_t Size() const { return FBytes->size(); }
    const std::string& Digest() const { return FDigest; }  // SHA-256 of the bytes, in hex
    int PageCount() const { return FPageCount; }
    const std::shared_ptr<const std::string>& Bytes() const { return FBytes; }

    // The snapshot as a Document, to make runs or save them; one per thread. Throws
    // runfiles::Error.
    runfiles::Document Open() const;

    // Throws Error(Changed) unless the file at Path() holds these bytes still.
    void CheckUnchanged() const;

private:
    Snapshot() = default;
    std::string FPath;
    std::shared_ptr<const std::string> FBytes;
    std::string FDigest;
    int FPageCount = 0;
};

// How far a print got. A step is saved once it is true: "FrontsSent" once the server took the
// job, "Backs" once it completed.
enum class Step {
    Fronts,      // nothing sent yet
    FrontsSent,  // the fronts' job is with the server (State::job)
    Backs,       // the fronts completed: the stack goes back into the tray, the backs are next
    BacksSent,   // the backs' job is with the server (State::job)
    Done,        // both runs completed; nothing is kept
};

// What a session is, as saved and as a window shows it.
struct State {
    std::string document;  // absolute path
    std::uint64_t size = 0;
    std::string digest;  // Snapshot::Digest
    int documentPages = 0;
    int perSide = 2;
    runfiles::PaperPath paper;
    // The stack beyond one booklet, as runfiles::Options has it.
    int signature = 0;
    int copies = 1;
    double creep = 0;
    runfiles::Paper sheetPaper = runfiles::Paper::FirstPage;
    // Both sides of each sheet in one two-sided job: no backs run, no stack to put back.
    bool duplex = false;
    int sheet = 0;   // 0: the whole stack; 1..S: that one sheet, printed again
    int sheets = 0;  // sheets in the stack: every copy's, or 1 for one sheet
    std::string printer;
    Step step = Step::Fronts;
    int job = 0;               // the job with the server while a run is sent, else 0
    std::int64_t updated = 0;  // when the last step was saved, seconds since 1970

    // The first (or only) run is next or out.
    bool FirstRun() const { return step == Step::Fronts || step == Step::FrontsSent; }
    runfiles::Run NextRun() const {
        if (!FirstRun()) return runfiles::Run::Back;
        return duplex ? runfiles::Run::Duplex : runfiles::Run::Front;
    }
    // The fronts are out (or on their way) and the backs are not: a stack waits in a tray.
    bool BacksPending() const { return step == Step::Backs || step == Step::BacksSent; }
    // The document's file name, for messages: "report.pdf".
    std::string DocumentName() const;
    // The run options the sheets are made with.
    runfiles::Options Options() const;
};

// The folder that keeps the sessions, one file for each document. Saving is atomic: a temporary
// file synced and renamed over the old one. Cheap to copy.
class Store {
public:
    explicit Store(std::string folder) : FFolder(std::move(folder)) {}
    const std::string& Folder() const { return FFolder; }

    // Every saved session, the latest step first. A file that cannot be read is passed over.
    std::vector<State> Saved() const;
    // The saved session of the document at `path` (made absolute as Snapshot does), if any.
    std::optional<State> Find(const std::string& path) const;
    // Makes the folder if needed. Throws Error(StateFolder).
    void Save(const State& state) const;
    // Removes the document's session, if there is one. Throws Error(StateFolder).
    void Forget(const std::string& document) const;

private:
    std::string FFolder;
};

// The folder the program keeps its state in, as Qt names its AppLocalDataLocation for it:
// $XDG_DATA_HOME (else ~/.local/share), then the program's organisation and application name.
// For the tool, which has no Qt to ask.
std::string DefaultStateFolder();

// One print in progress: its snapshot and its state, saved into the store at each step. Its
// methods may be called from several threads (the window reads the state while a worker prints).
class PrintSession {
public:
    // A new print of the whole stack (sheet 0) or of one sheet, on sheets made with `options`
    // (their output is taken as Sheets); nothing is saved until a job is sent. Throws
    // runfiles::Error(BadOptions) for options the document does not take (a signature longer
    // than the booklet, ...) or a sheet outside the stack.
    static std::shared_ptr<PrintSession> Begin(Snapshot snapshot, const runfiles::Options& options,
                                               bool duplex, std::string printer, Store store,
                                               int sheet = 0);
    // One booklet, one copy, printed one side at a time.
    static std::shared_ptr<PrintSession> Begin(Snapshot snapshot, int perSide,
                                               runfiles::PaperPath paper, std::string printer,
                                               Store store, int sheet = 0);
    // A saved session, its document read again: Error(Changed) if it is not the same file any
    // more (the session stays saved, for the caller to drop).
    static std::shared_ptr<PrintSession> Resume(const State& saved, Store store);

    State state() const;
    const Snapshot& snapshot() const { return FSnapshot; }
    const Store& store() const { return FStore; }

    // The next run's job from the snapshot, once the file is checked unchanged: its sheets, their
    // paper, and for a two-sided print the edge that makes the booklet come out right. Throws
    // Error(Changed) or runfiles::Error.
    printing::Job NextRunJob(std::string title) const;
    std::string NextRunBytes() const { return NextRunJob({}).pdf; }

    // The steps, each saved at once (Error(StateFolder) when it cannot be; the step is taken all
    // the same). The next run's job was taken by the server:
    void Sent(int job);
    // The run sent completed: the backs are next, or the print is done and forgotten.
    void Completed();
    // The run sent or about to be did not print: it is to be sent again. The fronts failing
    // leave nothing to resume, so the session is forgotten; the backs failing keep it.
    void Failed();
    // Another printer for the runs still to come.
    void SetPrinter(std::string printer);

private:
    PrintSession(Snapshot snapshot, State state, Store store);
    void SaveLocked();
    mutable std::mutex FMutex;
    Snapshot FSnapshot;
    State FState;
    Store FStore;
};

// The `sides` of a two-sided job whose sheets need turning over that edge.
printing::Sides TwoSided(runfiles::DuplexEdge edge);

// How PrintNextRun reports and may be stopped.
struct RunControl {
    std::string title;  // the job's title
    std::chrono::milliseconds limit = std::chrono::hours(24);
    std::stop_token stop;
    std::function<void(int job)> onSent;  // the server took the job
    std::function<void(const printing::JobStatus&)> onStatus;
};

// Prints the session's next run on its printer and follows it to its end. A run already sent
// (after a restart) is followed, not sent again. Checks the file first: Error(Changed) and nothing
// sent. Stops before submitting once `stop` is requested (printing::Error(WaitStopped)). A job
// that stops or outlives the limit is cancelled (printing::Connection::FollowToEnd) and the run
// is to be sent again; one still followed when `stop` comes keeps its step, as it may still
// print. Throws printing::Error, runfiles::Error or Error.
printing::JobStatus PrintNextRun(PrintSession& session, printing::Connection& connection,
                                 const RunControl& control);

}  // namespace session
