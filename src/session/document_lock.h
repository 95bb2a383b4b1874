// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One print of a document at a time: an advisory lock on a file of its own beside the document's
// saved print, lock-HASH (the saved file itself is replaced at each step, so it cannot hold a
// lock). The lock goes with the process, so a killed tool leaves none behind; the empty file
// stays, as removing it could let two programs lock two files of one name.
#include <string>

#include "session.h"

namespace session {

class DocumentLock {
public:
    // Takes the lock of `document` in `store`, or throws Error(Locked) naming who holds it. Where
    // the lock's file cannot be made (the state folder cannot be written), the print goes on
    // unlocked: its steps cannot be kept either, which the print says.
    static std::unique_ptr<DocumentLock> Take(const Store& store, const std::string& document);
    ~DocumentLock();
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

private:
    explicit DocumentLock(int fd) : FFd(fd) {}
    int FFd = -1;
};

}  // namespace session
