// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing through CUPS: the printers, one PDF sent as one job, and the job followed until the
// server says how it ended. libcups only, no Qt, so that the command-line tool needs no display.
//
// Everything that talks to the server waits at most the connection's timeout for an answer, so a
// window can run it on a worker thread and report a silent server within seconds. A Connection is
// used by one thread at a time; connections on different threads share nothing (libcups keeps its
// last error per thread).
//
// "Completed" is the server's word: the job was handed to the printer, not that paper came out.
#include <chrono>
#include <functional>
#include <memory>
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
};

class Error : public std::runtime_error {
public:
    // what() is an English sentence followed by the server's own words, if any.
    Error(Failure failure, std::string detail);
    Failure failure() const { return FFailure; }
    // The server's reason in its own words (English), empty when it gave none.
    const std::string& detail() const { return FDetail; }

private:
    Failure FFailure;
    std::string FDetail;
};

struct Printer {
    std::string name;
    std::string description;   // printer-info
    std::string location;      // printer-location
    std::string makeAndModel;  // printer-make-and-model
    bool isDefault = false;
};

enum class JobState { Pending, Held, Processing, Stopped, Cancelled, Aborted, Completed };

struct JobStatus {
    int id = 0;
    JobState state = JobState::Pending;
    std::vector<std::string> reasons;  // job-state-reasons
    std::string message;               // job-printer-state-message, else the queue's message
    bool queueStopped = false;         // the job has not ended and its queue is stopped
};

// How the pages go onto the paper: one side of each sheet, or two, the sheet turned over its long
// or its short edge between them (IPP's `sides`).
enum class Sides { OneSided, TwoSidedLongEdge, TwoSidedShortEdge };

// "one-sided", "two-sided-long-edge" or "two-sided-short-edge".
const char* SidesKeyword(Sides sides);

struct Job {
    std::string title;
    std::string pdf;        // the document's bytes
    double sheetWidth = 0;  // points; with the height, the media asked for (0: the queue's)
    double sheetHeight = 0;
    Sides sides = Sides::OneSided;
};

// The PWG media name of a sheet given in points, in either orientation: a standard size within a
// millimetre or so ("iso_a4_210x297mm"), else a custom one ("custom_100x150mm_100x150mm").
std::string PwgMediaName(double widthPoints, double heightPoints);

class Connection {
public:
    // Connects to `address`: a socket path, a host or host:port; empty means the user's server
    // (CUPS_SERVER, client.conf, else the local one). Throws Error(NoServer) within `timeout`,
    // which also bounds the wait for every later answer.
    static Connection Open(const std::string& address = {},
                           std::chrono::milliseconds timeout = std::chrono::seconds(5));
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    // The queues, the default first, then by name. Throws Error.
    std::vector<Printer> Printers();

    // Sends the PDF as one job, one page per side, on the sheet's media and sides; returns the
    // job's id. Throws Error (NoSuchPrinter, NotAccepting, ...).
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
    // is cancelled before the error goes on, so that it cannot come out later unexpected.
    JobStatus FollowToEnd(int job, std::chrono::milliseconds limit, std::stop_token stop = {},
                          const std::function<void(const JobStatus&)>& onStatus = {});

    // Cancels the job; one that has ended already is left as it is. Throws Error.
    void Cancel(int job);

    struct Impl;

private:
    explicit Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> FImpl;
};

}  // namespace printing
