// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document's bytes read in a thread of their own, waited for only as long as ReadControl
// allows: a read that hangs on a dead medium cannot be interrupted, but it can be left behind.
#include <optional>
#include <string>

#include "session.h"

namespace session {

struct DocumentBytes {
    std::optional<std::string> bytes;
    int error = 0;  // errno when there are no bytes; ETIMEDOUT when none came within the deadline
};

// The whole file at `path`, read through one descriptor. Throws printing::Error(WaitStopped) once
// `read.stop` is requested.
DocumentBytes ReadDocumentBytes(const std::string& path, const ReadControl& read);

}  // namespace session
