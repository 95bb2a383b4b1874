// SPDX-License-Identifier: GPL-3.0-or-later
#include "runfiles.h"

namespace runfiles {
namespace {

std::string Message(const std::string& path, const std::string& reason) {
    if (path.empty()) return reason;
    std::string message;
    message.reserve(path.size() + 2 + reason.size());
    return message.append(path).append(": ").append(reason);
}

}  // namespace

Error::Error(Failure failure, std::string path, const std::string& reason)
    : std::runtime_error(Message(path, reason)), FFailure(failure), FPath(std::move(path)) {}

}  // namespace runfiles
