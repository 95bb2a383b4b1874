// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing through CUPS: the printers, one PDF sent as one job, and the job followed until the
// server says how it ended. libcups only, no Qt, so that the command-line tool needs no display.
//
// Everything that talks to the server waits at most the connection's timeout for an answer, so a
// window can run it on a worker thread and report a silent server within seconds. A Connection is
// used by one thread at a time; connections on different threads share nothing (libcups keeps its
// last error and its password callback per thread). No thread ever reads the terminal for a
// password: each call sets this thread's callback to the connection's PasswordPrompt, or to one
// that gives up.
//
// "Completed" is the server's word: the job was handed to the printer, not that paper came out.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

namespace printing {

enum class Failure {
    NoServer,       // no print server answers at the address within the timeout
    NoSuchPrinter,  // the queue does not exist
    NotAccepting,   // the queue rejects new jobs
    NotAllowed,     // the server wants a password or forbids the request
    Refused,        // the server refused the request for another reason
    Stopped,        // the job, or the queue holding it, stopped: nothing prints until someone acts
    Cancelled,      // the job was cancelled
    Aborted,        // the system gave the job up (a filter or the device failed)
    TimedOut,       // the job did not end within the time the caller gave
    WaitStopped,    // the caller stopped waiting; the job goes on
    NoSuchJob,      // the server does not know the job (any more): its history was purged
};

// What became of a job after FollowToEnd gave up on it.
enum class JobLeft {
    AsItWas,       // nothing was tried: it ended by itself, or it goes on (WaitStopped)
    Cancelled,     // the server confirmed that it cancelled the job
    NotCancelled,  // the server did not cancel it (cancelDetail says why): it may still print
};

class Error : public std::runtime_error {
public:
    // what() is an English sentence followed by the server's own words, if any.
    Error(Failure failure, std::string detail);
    // `failure` and what FollowToEnd's cancel did to `job`; what() says that too.
    Error(const Error& failure, int job, JobLeft left, std::string cancelDetail = {});
    Failure failure() const { return FFailure; }
    // The server's reason in its own words (English), never empty for a server's refusal.
    const std::string& detail() const { return FDetail; }
    JobLeft jobLeft() const { return FJobLeft; }
    // Why the cancel failed (NotCancelled): the server's words.
    const std::string& cancelDetail() const { return FCancelDetail; }

private:
    Failure FFailure;
    std::string FDetail;
    JobLeft FJobLeft = JobLeft::AsItWas;
    std::string FCancelDetail;
};

// The server asks for a password before it does what was asked.
struct PasswordRequest {
    std::string user;     // whose password: the user the requests go as
    std::string server;   // the connection's address
    std::string printer;  // the queue the request is for; empty for the server as a whole
    int attempt = 1;      // 2 and 3 after the server refused the password given before
};
// Returns the password, or nothing to give up (the request then fails as NotAllowed). Called on
// the thread that made the request, while the request waits. The password goes to the server for
// that one request and is then wiped: nothing keeps it.
using PasswordPrompt = std::function<std::optional<std::string>(const PasswordRequest&)>;

// Sizes of paper in points, either way round: one size, or the range of sizes a printer that takes
// custom paper accepts.
struct PaperRange {
    double minWidth = 0;
    double minHeight = 0;
    double maxWidth = 0;
    double maxHeight = 0;
};

struct Printer {
    std::string name;
    std::string description;   // printer-info
    std::string location;      // printer-location
    std::string makeAndModel;  // printer-make-and-model
    bool isDefault = false;
    bool twoSided = false;  // its sides-supported offers printing both sides of the paper
    // The papers it lists (media-supported, media-size-supported or media-col-database); empty
    // when it lists none this library can read, which says nothing about what it takes.
    std::vector<PaperRange> papers{};
};

enum class JobState { Pending, Held, Processing, Stopped, Cancelled, Aborted, Completed };

struct JobStatus {
    int id = 0;
    JobState state = JobState::Pending;
    std::vector<std::string> reasons;  // job-state-reasons
    std::string message;               // job-printer-state-message, else the queue's message
    bool queueStopped = false;         // the job has not ended and its queue is stopped
};

// How the printer puts the PDF's pages on the paper: one to a side, or each two on the two sides of
// a sheet, the second as for the sheet turned over its long or its short edge.
enum class Sides { OneSided, TwoSidedLongEdge, TwoSidedShortEdge };

struct Job {
    std::string title;
    std::string pdf;        // the document's bytes
    double sheetWidth = 0;  // points; with the height, the media asked for (0: the queue's)
    double sheetHeight = 0;
    Sides sides = Sides::OneSided;
};

// The IPP keyword of `sides`: "one-sided", "two-sided-long-edge", "two-sided-short-edge".
const char* SidesKeyword(Sides sides);

// The PWG media name of a sheet given in points, in either orientation: a standard size within a
// millimetre or so ("iso_a4_210x297mm"), else a custom one ("custom_100x150mm_100x150mm").
std::string PwgMediaName(double widthPoints, double heightPoints);

// The papers that PWG media names stand for, by the size the names carry ("iso_a3_297x420mm",
// "na_letter_8.5x11in"); "custom_min_..." and "custom_max_..." bound a range of custom sizes. Names
// that carry no size ("A4", "iso_a4") are passed over.
std::vector<PaperRange> PapersOfMediaNames(const std::vector<std::string>& names);

// Whether `papers` hold a sheet of `width` x `height` points in either orientation, give or take
// a millimetre or two; nothing when the list is empty, as then there is no telling.
std::optional<bool> TakesPaper(const std::vector<PaperRange>& papers, double width, double height);

class Connection {
public:
    // Connects to `address`: a socket path, a host or host:port; empty means the user's server
    // (CUPS_SERVER, client.conf, else the local one). Throws Error(NoServer) within `timeout`,
    // which also bounds the wait for every later answer, its detail the cause ("no such file",
    // "connection refused", "timed out"). Without a `prompt`, a request that needs a password
    // fails as NotAllowed.
    static Connection Open(const std::string& address = {},
                           std::chrono::milliseconds timeout = std::chrono::seconds(5),
                           PasswordPrompt prompt = {});
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    // The queues that take jobs, the default first, then by name: not one that rejects jobs,
    // nor a printer found on the network that has no queue on the server; each asked whether it
    // prints both sides. Throws Error.
    std::vector<Printer> Printers();

    // Sends the PDF as one job, one page per side, on the sheet's media and on the job's sides
    // whatever the queue's defaults; returns the job's id. Throws Error (NoSuchPrinter,
    // NotAccepting, ...).
    int Submit(const std::string& printer, const Job& job);

    // The job's state now. Throws Error.
    JobStatus Status(int job);

    // Follows the job until it completes and returns its last status. Throws Error with Stopped
    // (the job stopped, as CUPS stops one whose filters failed, or its queue stopped before the
    // job ended), Cancelled or Aborted and the server's reason; TimedOut after `limit`;
    // WaitStopped once `stop` is requested.
    // `onStatus`, if given, hears each state polled on the way, for a window to show.
    JobStatus WaitUntilDone(int job, std::chrono::milliseconds limit, std::stop_token stop = {},
                            const std::function<void(const JobStatus&)>& onStatus = {});

    // WaitUntilDone for a job nobody stands by: one that stopped or did not end within `limit`
    // is cancelled before the error goes on, so that it cannot come out later unexpected; the
    // error's jobLeft() says whether the server cancelled it.
    JobStatus FollowToEnd(int job, std::chrono::milliseconds limit, std::stop_token stop = {},
                          const std::function<void(const JobStatus&)>& onStatus = {});

    // Cancels the job and returns its state afterwards: Cancelled once the server cancelled it
    // (now or before), Completed or Aborted for one that had ended. Throws Error with the
    // server's reason when it does not cancel it (NotAllowed, Refused, NoServer, ...).
    JobState Cancel(int job);

    struct Impl;

private:
    explicit Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> FImpl;
};

}  // namespace printing
