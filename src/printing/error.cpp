// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing.h"

namespace printing {
namespace {

// Every enumerator returns inside the switch, so the final return only serves a value outside the
// enumeration, such as an integer cast to Failure.
const char* Sentence(Failure failure) {
    switch (failure) {
        case Failure::NoServer: return "the print server does not answer";
        case Failure::NoSuchPrinter: return "no such printer";
        case Failure::NotAccepting: return "the printer does not accept jobs";
        case Failure::NotAllowed: return "the print server does not allow it";
        case Failure::Refused: return "the print server refused the job";
        case Failure::Stopped: return "the job stopped";
        case Failure::Cancelled: return "the job was cancelled";
        case Failure::Aborted: return "the job was aborted";
        case Failure::TimedOut: return "the job did not finish in time";
        case Failure::WaitStopped: return "stopped waiting for the job";
        case Failure::NoSuchJob: return "the print server does not know the job";
    }
    return "printing failed";
}

// The sentence comes first and the detail follows in parentheses only when it is not empty, e.g.
// Refused with detail "quota reached" gives "the print server refused the job (quota reached)".
std::string Describe(Failure failure, const std::string& detail) {
    std::string text = Sentence(failure);
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

// Builds what() for an error that FollowToEnd passes on: the earlier error's what(), which already
// holds its sentence and detail, then what became of the job. For example, TimedOut for job 12
// with cancel detail "busy" gives "the job did not finish in time (...); job 12 could not be
// cancelled, it may still print (busy)". AsItWas adds nothing.
std::string Left(const std::runtime_error& failure, int job, JobLeft left,
                 const std::string& cancelDetail) {
    std::string text = failure.what();
    const std::string name = "job " + std::to_string(job);
    switch (left) {
        case JobLeft::AsItWas: break;
        case JobLeft::Cancelled: text += "; " + name + " cancelled"; break;
        case JobLeft::NotCancelled:
            text += "; " + name + " could not be cancelled, it may still print";
            if (!cancelDetail.empty()) text += " (" + cancelDetail + ")";
            break;
    }
    return text;
}

}  // namespace

Error::Error(Failure failure, std::string detail)
    : std::runtime_error(Describe(failure, detail)),
      FFailure(failure),
      FDetail(std::move(detail)) {}

// failure() and detail() stay those of the first error; only what(), jobLeft() and cancelDetail()
// carry the outcome of the cancel.
Error::Error(const Error& failure, int job, JobLeft left, std::string cancelDetail)
    : std::runtime_error(Left(failure, job, left, cancelDetail)),
      FFailure(failure.FFailure),
      FDetail(failure.FDetail),
      FJobLeft(left),
      FCancelDetail(std::move(cancelDetail)) {}

}  // namespace printing
