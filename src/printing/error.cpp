// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing.h"

namespace printing {
namespace {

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
    }
    return "printing failed";
}

std::string Describe(Failure failure, const std::string& detail) {
    std::string text = Sentence(failure);
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

}  // namespace

Error::Error(Failure failure, std::string detail)
    : std::runtime_error(Describe(failure, detail)),
      FFailure(failure),
      FDetail(std::move(detail)) {}

}  // namespace printing
