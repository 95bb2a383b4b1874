// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection_p.h"

#include <condition_variable>
#include <mutex>

namespace printing {
namespace {

// The pause between two status requests in Wait; a stop request ends the pause early.
constexpr auto PollInterval = std::chrono::milliseconds(250);

// The host is always localhost, whatever address the connection was opened with.
std::string JobUri(int job) { return "ipp://localhost/jobs/" + std::to_string(job); }

// The caller owns the returned request until it hands it to Ask or cupsDoRequest.
ipp_t* JobRequest(ipp_op_t operation, int job) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, JobUri(job).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Reads only the first value, whatever the attribute's tag; a missing attribute or one without a
// string value gives "".
std::string Text(ipp_t* answer, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(answer, name, IPP_TAG_ZERO);
    const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return value ? value : "";
}

// Any number not listed, pending included, becomes Pending.
JobState StateOf(int state) {
    switch (state) {
        case IPP_JSTATE_HELD: return JobState::Held;
        case IPP_JSTATE_PROCESSING: return JobState::Processing;
        case IPP_JSTATE_STOPPED: return JobState::Stopped;
        case IPP_JSTATE_CANCELED: return JobState::Cancelled;
        case IPP_JSTATE_ABORTED: return JobState::Aborted;
        case IPP_JSTATE_COMPLETED: return JobState::Completed;
        default: return JobState::Pending;
    }
}

// The reasons and the message as one line: "job-canceled-by-user; Media jam".
std::string Explain(const JobStatus& status) {
    std::string text;
    for (const std::string& reason : status.reasons) {
        // "none" is the keyword for no reason. Skipping it lets a job with no reasons and no
        // message give "", so Error then adds no parentheses.
        if (reason == "none") continue;
        text += (text.empty() ? "" : ", ") + reason;
    }
    if (!status.message.empty()) text += (text.empty() ? "" : "; ") + status.message;
    return text;
}

struct QueueState {
    bool stopped = false;
    std::string message;
};

// Stopped and Held are not counted as ended: Wait and StatusOf treat them as still open.
bool Ended(JobState state) {
    return state == JobState::Completed || state == JobState::Cancelled ||
           state == JobState::Aborted;
}

// Ask throws NoSuchPrinter when the queue is missing. A missing printer-state attribute counts as
// not stopped.
QueueState QueueOf(Connection::Impl& impl, const std::string& printerUri) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri.c_str());
    static const char* const wanted[] = {"printer-state", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  wanted);
    IppPtr answer = impl.Ask(request, Failure::NoSuchPrinter);
    ipp_attribute_t* state = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM);
    return {state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED,
            Text(answer.get(), "printer-state-message")};
}

JobStatus StatusOf(Connection::Impl& impl, int job) {
    ipp_t* request = JobRequest(IPP_OP_GET_JOB_ATTRIBUTES, job);
    static const char* const wanted[] = {"job-state", "job-state-reasons",
                                         "job-printer-state-message", "job-printer-uri"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr,
                  wanted);
    IppPtr answer = impl.Ask(request, Failure::NoSuchJob);

    JobStatus status;
    status.id = job;
    ipp_attribute_t* state = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM);
    // An answer without job-state reads as pending.
    status.state = StateOf(state ? ippGetInteger(state, 0) : IPP_JSTATE_PENDING);
    if (ipp_attribute_t* reasons =
            ippFindAttribute(answer.get(), "job-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(reasons); ++i)
            status.reasons.emplace_back(ippGetString(reasons, i, nullptr));
    }
    status.message = Text(answer.get(), "job-printer-state-message");
    // A job waiting on a stopped queue tells nothing itself: the queue says why.
    std::string printerUri = Text(answer.get(), "job-printer-uri");
    // Only an open job that names its queue costs a second request on each poll. The queue's
    // message fills in only when the job has none of its own.
    if (!Ended(status.state) && !printerUri.empty()) {
        QueueState queue = QueueOf(impl, printerUri);
        status.queueStopped = queue.stopped;
        if (queue.stopped && status.message.empty())
            status.message = queue.message.empty() ? "the printer is stopped" : queue.message;
    }
    return status;
}

JobState CancelJob(Connection::Impl& impl, int job) {
    ipp_t* request = JobRequest(IPP_OP_CANCEL_JOB, job);
    // cupsDoRequest is used here instead of Ask because Ask would throw on the "not possible"
    // answer given for a job that has already ended. cupsLastError is this thread's status for the
    // request.
    IppPtr answer(cupsDoRequest(impl.http, request, "/jobs/"));
    ipp_status_t status = cupsLastError();
    // A job that has ended already cannot be cancelled, and need not be: its state says how it
    // ended.
    if (!answer ||
        (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_POSSIBLE))
        impl.ThrowLastError(Failure::Refused);
    // A second request reports the state after the cancel, so an ended job yields Completed or
    // Aborted rather than Cancelled.
    return StatusOf(impl, job).state;
}

JobStatus Wait(Connection::Impl& impl, int job, std::chrono::milliseconds limit,
               const std::stop_token& stop, const std::function<void(const JobStatus&)>& onStatus) {
    // The deadline is checked only after each poll, so even a limit of 0 polls once and passes
    // that status to onStatus.
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Nothing ever notifies this local condition variable. The predicate is always false, so
    // wait_for returns after PollInterval, or earlier when stop is requested; the next turn of the
    // loop then throws WaitStopped.
    std::mutex mutex;
    std::condition_variable_any pause;
    for (;;) {
        if (stop.stop_requested()) throw Error(Failure::WaitStopped, "job " + std::to_string(job));
        JobStatus status = StatusOf(impl, job);
        if (onStatus) onStatus(status);
        switch (status.state) {
            case JobState::Completed: return status;
            case JobState::Cancelled: throw Error(Failure::Cancelled, Explain(status));
            case JobState::Aborted: throw Error(Failure::Aborted, Explain(status));
            case JobState::Stopped: throw Error(Failure::Stopped, Explain(status));
            case JobState::Pending:
            case JobState::Held:
            case JobState::Processing: break;
        }
        // A job that is still pending on a stopped queue ends the wait as Stopped instead of
        // waiting out the limit.
        if (status.queueStopped) throw Error(Failure::Stopped, Explain(status));
        if (std::chrono::steady_clock::now() >= deadline)
            throw Error(Failure::TimedOut, Explain(status));
        std::unique_lock lock(mutex);
        pause.wait_for(lock, stop, PollInterval, [] { return false; });
    }
}

}  // namespace

std::string PrinterUri(const std::string& printer) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.c_str());
    return uri;
}

const char* SidesKeyword(Sides sides) {
    switch (sides) {
        // OneSided breaks out of the switch to the final return, which also answers any value
        // outside the enumeration.
        case Sides::OneSided: break;
        case Sides::TwoSidedLongEdge: return "two-sided-long-edge";
        case Sides::TwoSidedShortEdge: return "two-sided-short-edge";
    }
    return "one-sided";
}

// The steps run in a fixed order: check the queue, create the job, send the document, finish it.
// The options are freed right after cupsCreateJob, which is their only user. An id of 0 means no
// job was created.
int Connection::Submit(const std::string& printer, const Job& job) {
    CallScope scope(*FImpl, printer);
    // Asked first, as libcups's Create-Job reports a missing queue as a missing file.
    QueueOf(*FImpl, PrinterUri(printer));
    cups_option_t* options = nullptr;
    int count = cupsAddOption("sides", SidesKeyword(job.sides), 0, &options);
    // number-up 1 prints one page per side, whatever the queue's default is.
    count = cupsAddOption("number-up", "1", count, &options);
    if (job.sheetWidth > 0 && job.sheetHeight > 0) {
        std::string media = PwgMediaName(job.sheetWidth, job.sheetHeight);
        // Media is set only when both sizes are positive and libcups finds a PWG name; otherwise
        // the queue's default applies.
        if (!media.empty()) count = cupsAddOption("media", media.c_str(), count, &options);
    }
    int id = cupsCreateJob(FImpl->http, printer.c_str(), job.title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (id == 0) FImpl->ThrowLastError(Failure::NoSuchPrinter);

    // The final argument 1 marks this document as the last one. If starting the document fails, &&
    // skips the write.
    bool sent =
        cupsStartDocument(FImpl->http, printer.c_str(), id, job.title.c_str(), CUPS_FORMAT_PDF,
                          1) == HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(FImpl->http, job.pdf.data(), job.pdf.size()) == HTTP_STATUS_CONTINUE;
    // The document must be finished even after a failed write, to read the server's answer.
    ipp_status_t finished = cupsFinishDocument(FImpl->http, printer.c_str());
    if (!sent || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // The error is taken before CancelJob, whose request overwrites this thread's last libcups
        // error.
        Error error = FImpl->LastError(Failure::Refused);
        try {
            CancelJob(*FImpl, id);  // no empty job left behind in the queue
        } catch (const Error&) {
        }
        throw error;
    }
    return id;
}

JobStatus Connection::Status(int job) {
    CallScope scope(*FImpl);
    return StatusOf(*FImpl, job);
}

JobStatus Connection::WaitUntilDone(int job, std::chrono::milliseconds limit, std::stop_token stop,
                                    const std::function<void(const JobStatus&)>& onStatus) {
    CallScope scope(*FImpl);
    return Wait(*FImpl, job, limit, stop, onStatus);
}

// Only Stopped and TimedOut lead to a cancel. Cancelled, Aborted, WaitStopped, NoSuchJob and the
// rest are rethrown unchanged with jobLeft AsItWas. For example, a TimedOut job 7 that is still
// Processing after the cancel becomes NotCancelled with "the server left it queued".
JobStatus Connection::FollowToEnd(int job, std::chrono::milliseconds limit, std::stop_token stop,
                                  const std::function<void(const JobStatus&)>& onStatus) {
    CallScope scope(*FImpl);
    try {
        return Wait(*FImpl, job, limit, stop, onStatus);
    } catch (const Error& error) {
        if (error.failure() != Failure::Stopped && error.failure() != Failure::TimedOut) throw;
        JobState state;
        try {
            state = CancelJob(*FImpl, job);
        } catch (const Error& refused) {
            throw Error(error, job, JobLeft::NotCancelled, refused.detail());
        }
        // A job that ended by itself meanwhile will not print later either.
        throw Error(error, job,
                    state == JobState::Cancelled ? JobLeft::Cancelled
                    : Ended(state)               ? JobLeft::AsItWas
                                                 : JobLeft::NotCancelled,
                    state == JobState::Cancelled || Ended(state) ? std::string()
                                                                 : "the server left it queued");
    }
}

// The CallScope gives the request the password prompt and makes sure the connection is there, as
// for every public call.
JobState Connection::Cancel(int job) {
    CallScope scope(*FImpl);
    return CancelJob(*FImpl, job);
}

}  // namespace printing
