// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

namespace session {

// The message reads `path` before FPath moves it out, as the base is built first; an empty path
// leaves only the reason.
Error::Error(Failure failure, std::string path, const std::string& reason, int systemError)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason),
      FFailure(failure),
      FSystemError(systemError),
      FPath(std::move(path)),
      FReason(reason) {}

}  // namespace session
