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
    Changed,      // the file holds other bytes than the fronts were made of
    Unreachable,  // the file cannot be read now (gone, no permission, medium away): kept for later
    NoSession,    // nothing is pending for that document
    StateFolder,  // the state folder or a session's file cannot be written
    Locked,       // another program (or window) is printing the document now
    JobOut,       // a job of an earlier print of the document was sent and may still print
    JobUnknown,   // the server no longer knows the job sent: finished or removed, not known which
};

class Error : public std::runtime_error {
public:
    // what() is "PATH: reason", in English, for the command line.
    Error(Failure failure, std::string path, const std::string& reason, int systemError = 0);
    Failure failure() const { return FFailure; }
    // The errno behind an Unreachable or StateFolder failure, else 0.
    int systemError() const { return FSystemError; }
    const std::string& path() const { return FPath; }
    // what() without the path: "the file has changed since the fronts".
    const std::string& reason() const { return FReason; }

private:
    Failure FFailure;
    int FSystemError = 0;
    std::string FPath;
    std::string FReason;
};

// How long a read of the document may go without a byte before the file counts as out of reach:
// a medium that hangs (a stick pulled halfway, a share whose server went) never answers, while a
// slow one still gives bytes.
inline constexpr std::chrono::seconds ReadStallLimit{20};

// How a read of the document ends early: `stop` requested (printing::Error(WaitStopped)), or no
// byte within `stall` (Error(Unreachable) with ETIMEDOUT). The read itself goes on in a thread of
// its own, left to end by itself: a file on a hung medium cannot be made to answer.
struct ReadControl {
    std::stop_token stop;
    std::chrono::milliseconds stall = ReadStallLimit;
};

// A document read once: its bytes, shared by every copy and never changed, and what identifies
// them. Copies may go to other threads; each thread opens its own Document of it.
class Snapshot {
public:
    // Reads the whole file and opens it once to check it. Throws runfiles::Error, or as `read`
    // says for a read that hangs.
    static Snapshot Take(const std::string& path, const ReadControl& read = {});

    const std::string& Path() const { return FPath; }  // absolute, symlinks resolved
    std::uint64_t Size() const { return FBytes->size(); }
    const std::string& Digest() const { return FDigest; }  // SHA-256 of the bytes, in hex
    int PageCount() const { return FPageCount; }
    const std::shared_ptr<const std::string>& Bytes() const { return FBytes; }

    // The snapshot as a Document, to make runs or save them; one per thread. Throws
    // runfiles::Error.
    runfiles::Document Open() const;

    // The file at `path` read again, known by the bytes it had: Error(Unreachable) when it cannot
    // be read now, Error(Changed) when it holds other bytes; a read that hangs ends as `read` says.
    static Snapshot Again(const std::string& path, std::uint64_t size, const std::string& digest,
                          const ReadControl& read = {});

    // Throws Error(Changed) unless the file at Path() holds these bytes still, Error(Unreachable)
    // when it cannot be read; a read that hangs ends as `read` says.
    void CheckUnchanged(const ReadControl& read = {}) const;

private:
    Snapshot() = default;
    std::string FPath;
    std::shared_ptr<const std::string> FBytes;
    std::string FDigest;
    int FPageCount = 0;
};

// The most sheets one print takes, every copy's: a stack beyond it is refused when a print
// begins and when a saved one is read, as its runs would take gigabytes.
inline constexpr int MaxStackSheets = 100'000;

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
    // A run's job is with the server: it is followed, never sent again.
    bool RunSent() const { return step == Step::FrontsSent || step == Step::BacksSent; }
    // The fronts are out and the stack waits in the tray for the backs to be sent.
    bool AwaitingBacks() const { return step == Step::Backs; }
    // Something was sent and the print is not over: it is kept, to be carried on after a
    // restart, and no other print of the document or through the tray may start.
    bool Pending() const { return step != Step::Fronts && step != Step::Done; }
    runfiles::Run NextRun() const {
        if (!FirstRun()) return runfiles::Run::Back;
        return duplex ? runfiles::Run::Duplex : runfiles::Run::Front;
    }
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

    // Every saved session, the latest step first. A file that cannot be read is passed over: a
    // newer version's is left as it is, a damaged one set aside (renamed with SetAsideSuffix,
    // its new path added to `setAside`), so that it is said once and never lost.
    std::vector<State> Saved(std::vector<std::string>* setAside = nullptr) const;
    // The saved session of the document at `path`, if any: saved under that path made absolute
    // as Snapshot does, or as it is, or under another path to the same file.
    std::optional<State> Find(const std::string& path) const;
    // Makes the folder if needed, and removes temporary files a killed save left. Throws
    // Error(StateFolder), also for a document whose file a newer version of the program wrote.
    void Save(const State& state) const;
    // Removes the session saved for `document` (State::document, as it was saved), if there is
    // one. Throws Error(StateFolder).
    void Forget(const std::string& document) const;

private:
    std::string FFolder;
};

// The folder the program keeps its state in, as Qt names its AppLocalDataLocation for it:
// $XDG_DATA_HOME (else ~/.local/share), then the program's organisation and application name.
// For the tool, which has no Qt to ask.
std::string DefaultStateFolder();

// When a step's file is written: at once, by the thread that takes the step, or Later, by
// whichever thread calls SaveLatest, so that a window takes a step on its own thread, where it
// shows it at once, and leaves the disk's sync to a worker.
enum class Saving { Now, Later };

// One print in progress: its snapshot and its state, saved into the store at each step. Its
// methods may be called from several threads (the window reads the state while a worker prints);
// a step's file is written outside the lock that guards the state, so that reading the state
// never waits on the disk.
class PrintSession {
public:
    // A new print of the whole stack (sheet 0) or of one sheet, on sheets made with `options`
    // (their output is taken as Sheets); nothing is saved until a job is sent. Throws
    // runfiles::Error(BadOptions) for options the document does not take (a signature longer
    // than the booklet, a creep the cells cannot take, ...) or a sheet outside the stack.
    static std::shared_ptr<PrintSession> Begin(Snapshot snapshot, const runfiles::Options& options,
                                               bool duplex, std::string printer, Store store,
                                               int sheet = 0);
    // One booklet, one copy, printed one side at a time.
    static std::shared_ptr<PrintSession> Begin(Snapshot snapshot, int perSide,
                                               runfiles::PaperPath paper, std::string printer,
                                               Store store, int sheet = 0);
    // A saved session, its document read again: Error(Unreachable) when it cannot be read now,
    // Error(Changed) if it is not the same file any more (the session stays saved either way).
    static std::shared_ptr<PrintSession> Resume(const State& saved, Store store,
                                                const ReadControl& read = {});

    State state() const;
    const Snapshot& snapshot() const { return FSnapshot; }
    const Store& store() const { return FStore; }

    // The next run's job from the snapshot, once the file is checked unchanged: its sheets, their
    // paper, and for a two-sided print the edge that makes the booklet come out right. Throws
    // Error(Changed), Error(Unreachable) or runfiles::Error; a read that hangs ends as `read`
    // says.
    printing::Job NextRunJob(std::string title, const ReadControl& read = {}) const;
    std::string NextRunBytes() const { return NextRunJob({}).pdf; }

    // The steps, each saved at once (Error(StateFolder) when it cannot be; the step is taken all
    // the same). The next run's job was taken by the server:
    void Sent(int job);
    // The run sent completed: the backs are next, or the print is done and forgotten.
    void Completed(Saving saving = Saving::Now);
    // The run sent or about to be did not print: it is to be sent again. The fronts failing
    // leave nothing to resume, so the session is forgotten; the backs failing keep it.
    void Failed(Saving saving = Saving::Now);
    // Another printer for the runs still to come.
    void SetPrinter(std::string printer, Saving saving = Saving::Now);
    // The print is given up: over, and forgotten.
    void GiveUp(Saving saving = Saving::Now);
    // Writes the latest step taken, unless it is written already; saves in any order leave the
    // latest step on disk.
    void SaveLatest();

private:
    PrintSession(Snapshot snapshot, State state, Store store);
    template <typename Change>
    void Take(Change change, Saving saving);
    mutable std::mutex FMutex;  // guards FState and FVersion
    std::mutex FSaving;         // one save at a time, the latest state last
    Snapshot FSnapshot;
    State FState;
    std::uint64_t FVersion = 0;
    std::uint64_t FSavedVersion = 0;
    Store FStore;
};

// The `sides` of a two-sided job whose sheets need turning over that edge.
printing::Sides TwoSided(runfiles::DuplexEdge edge);

// The user's cancel of one run: asked from any thread while the run goes, and decided by the
// flow running it (RunControl::cancel), which alone knows whether the job has reached the server.
// A front end asks it and shows what it says, never guessing from what it has heard of the job so
// far: a window whose thread stalled has heard nothing of a job already queued. Never waits.
class RunCancel {
public:
    enum class Said {
        None,          // no cancel asked
        NotSent,       // asked before the job went: nothing was sent, nor will be
        Asked,         // the job went, or is going: the cancel is the server's to answer
        Cancelled,     // the server cancelled the job
        NotCancelled,  // the server refused the cancel or did not answer: the job may still print
        Ended,         // the job had ended (handed to the printer, or given up) before the cancel
    };
    // For a run whose job is with the server already (sentJob), or not sent yet (0).
    explicit RunCancel(int sentJob = 0);
    RunCancel(const RunCancel&) = delete;
    RunCancel& operator=(const RunCancel&) = delete;

    // Asks for the cancel: NotSent, the run ends sending nothing; or Asked, with Job() the job to
    // cancel at the server, 0 while it is on its way (the flow then cancels it as soon as the
    // server gives its number). Asked again after NotCancelled, it is tried again.
    Said Ask();
    // After Ask said Asked with a Job(): cancels that job on a connection `connect` opens, and
    // keeps the server's answer, Cancelled or Ended. Throws printing::Error when no server
    // answers or it does not cancel the job (kept as NotCancelled): the run goes on, and its
    // result carries that should it end otherwise.
    Said AtServer(const std::function<printing::Connection()>& connect);
    Said Now() const;
    int Job() const;
    // Why the cancel was not done (NotCancelled): the printing library's words.
    std::string Detail() const;

private:
    friend class PrintFlow;
    enum class Phase { Before, Sending, Sent };
    // The flow's side: whether the job may go (not once a cancel was asked), the job sent (true
    // when a cancel was asked while it went: the flow cancels it now), a submit that failed.
    bool Sending();
    bool Sent(int job);
    void Unsent();
    void Answered(Said said, std::string detail = {});
    mutable std::mutex FMutex;
    Phase FPhase = Phase::Before;
    Said FSaid = Said::None;
    int FJob = 0;
    std::string FDetail;
};

// How PrintFlow::RunNext reports and may be stopped.
struct RunControl {
    std::string title;  // the job's title
    std::chrono::milliseconds limit = std::chrono::hours(24);
    std::stop_token stop;
    std::function<void(int job)> onSent;  // the server took the job
    std::function<void(const printing::JobStatus&)> onStatus;
    // How long the check of the file may wait for a byte; `stop` ends it too.
    std::chrono::milliseconds readStall = ReadStallLimit;
    // The user's cancel of this run, if the caller offers one (PrintFlow::CancelOfNextRun).
    std::shared_ptr<RunCancel> cancel = nullptr;
    // The sheets are made and go to the server now: from here a cancel is the server's.
    std::function<void()> onSending = nullptr;
};

class DocumentLock;

// The steps of one booklet print, for every front end: a new print or one carried on after a
// restart, its next run sent and followed, what each outcome means for the print, and the
// user's word on a job the server forgot. Holds the document's lock while it lives: one print of
// a document at a time, whichever program or window prints it.
class PrintFlow {
public:
    // A new print. The options are checked first, before anything saved is touched
    // (runfiles::Error); then the document's lock is taken (Error(Locked)); then an earlier print
    // of the document is looked at: one whose job may still print is refused (Error(JobOut)),
    // one waiting for its backs is dropped (Dropped() says which).
    static std::shared_ptr<PrintFlow> Begin(Snapshot snapshot, const runfiles::Options& options,
                                            bool duplex, std::string printer, Store store,
                                            int sheet = 0);
    // The print kept for the document at `path`, carried on: Error(NoSession) when none is,
    // Error(Locked), Error(Unreachable) (kept for later) or Error(Changed) (the print is over:
    // forgotten). The file is read as `read` says: a read that hangs ends as Error(Unreachable)
    // or, stopped, as printing::Error(WaitStopped), and the print is kept either way.
    static std::shared_ptr<PrintFlow> Resume(const Store& store, const std::string& path,
                                             const ReadControl& read = {});
    static std::shared_ptr<PrintFlow> Resume(const State& saved, Store store,
                                             const ReadControl& read = {});
    ~PrintFlow();

    State state() const { return FSession->state(); }
    const Snapshot& snapshot() const { return FSession->snapshot(); }
    const std::shared_ptr<PrintSession>& session() const { return FSession; }
    // The earlier print Begin dropped, if it dropped one.
    const std::optional<State>& Dropped() const { return FDropped; }
    // Why the print could not be kept for a restart, when saving a step failed; empty otherwise.
    // The print goes on all the same.
    std::string Unkept() const;

    // A cancel for the next run, knowing its job where the server has it already.
    std::shared_ptr<RunCancel> CancelOfNextRun() const;

    // Prints the next run on the print's printer and follows it to its end. A run already sent
    // (after a restart) is followed, never sent again. Checks the file first: Error(Changed) or
    // Error(Unreachable) and nothing sent. Stops before submitting once `stop` is requested
    // (printing::Error(WaitStopped)). Once the server took the job it counts as sent, whatever
    // happens to the state's file. What each end means for the print:
    // - completed: the next step;
    // - stopped or timed out and cancelled, cancelled, aborted, refused: to be sent again;
    // - followed no more (the caller stopped, no server answers, a cancel the server refused):
    //   the step stays, as the job may still print;
    // - unknown to the server: Error(JobUnknown), the step stays for the user's word.
    // The user's cancel (control.cancel) ends it so: asked before the job went, nothing is sent
    // (printing::Error(WaitStopped)); cancelled by the server, printing::Error(Cancelled) with
    // jobLeft() Cancelled, to be sent again; the cancel refused or unanswered, the error that
    // ends the run carries jobLeft() NotCancelled and the step stays, as the job may still print.
    // Throws printing::Error, runfiles::Error or Error.
    printing::JobStatus RunNext(printing::Connection& connection, const RunControl& control);

    // The user's word on a job that may or may not have printed (JobUnknown): it came out,
    // or it is to be sent again.
    void TakeAsPrinted(Saving saving = Saving::Now);
    void SendAgain(Saving saving = Saving::Now);
    // Another printer for the runs still to come.
    void SetPrinter(std::string printer, Saving saving = Saving::Now);
    // Forgets the print: over at once, gone from the store once saved. Throws Error(StateFolder).
    void Drop(Saving saving = Saving::Now);
    // The steps taken with Saving::Later, written. Throws Error(StateFolder).
    void SaveLatest() { FSession->SaveLatest(); }

private:
    PrintFlow(std::shared_ptr<PrintSession> session, std::unique_ptr<DocumentLock> lock);
    template <typename Step>
    void Keep(Step step);
    printing::Job NextRunJob(const std::string& title, const ReadControl& read);
    static void CancelSent(printing::Connection& connection, int job, RunCancel& cancel);
    std::shared_ptr<PrintSession> FSession;
    std::unique_ptr<DocumentLock> FLock;
    std::optional<State> FDropped;
    mutable std::mutex FMutex;
    std::string FUnkept;
};

}  // namespace session
