// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

namespace session {

// A nonzero job means the run was sent already, as after a restart; 0 means nothing was sent.
RunCancel::RunCancel(int sentJob) : FPhase(sentJob ? Phase::Sent : Phase::Before), FJob(sentJob) {}

// Before sending, a cancel takes effect at once as NotSent. Otherwise it becomes Asked for
// AtServer, unless the server already answered Cancelled or Ended.
RunCancel::Said RunCancel::Ask() {
    std::lock_guard lock(FMutex);
    if (FPhase == Phase::Before)
        FSaid = Said::NotSent;
    else if (FSaid != Said::Cancelled && FSaid != Said::Ended)
        FSaid = Said::Asked;
    return FSaid;
}

RunCancel::Said RunCancel::AtServer(const std::function<printing::Connection()>& connect) {
    const int job = Job();
    // The server is asked only when a job is known and a cancel is pending.
    if (job == 0 || Now() != Said::Asked) return Now();
    try {
        const printing::JobState left = connect().Cancel(job);
        Answered(left == printing::JobState::Cancelled ? Said::Cancelled : Said::Ended);
    } catch (const printing::Error& error) {
        Answered(Said::NotCancelled, error.what());
        throw;
    }
    return Now();
}

RunCancel::Said RunCancel::Now() const {
    std::lock_guard lock(FMutex);
    return FSaid;
}

int RunCancel::Job() const {
    std::lock_guard lock(FMutex);
    return FJob;
}

std::string RunCancel::Detail() const {
    std::lock_guard lock(FMutex);
    return FDetail;
}

bool RunCancel::Sending() {
    std::lock_guard lock(FMutex);
    // Once a cancel took effect before sending, no send may start.
    if (FSaid == Said::NotSent) return false;
    FPhase = Phase::Sending;
    return true;
}

bool RunCancel::Sent(int job) {
    std::lock_guard lock(FMutex);
    FPhase = Phase::Sent;
    FJob = job;
    // True tells the sender that a cancel came while it was submitting, so the new job is to be
    // cancelled at the server.
    return FSaid == Said::Asked;
}

void RunCancel::Unsent() {
    std::lock_guard lock(FMutex);
    FPhase = Phase::Before;
    // Nothing went out, so a pending cancel is settled as NotSent.
    if (FSaid == Said::Asked) FSaid = Said::NotSent;
}

void RunCancel::Answered(Said said, std::string detail) {
    std::lock_guard lock(FMutex);
    // A cancel asked again after the server's answer is answered anew; a job gone stays gone.
    if (FSaid == Said::Cancelled || FSaid == Said::Ended) return;
    FSaid = said;
    FDetail = std::move(detail);
}

}  // namespace session
