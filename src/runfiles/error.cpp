// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "runfiles.h"

namespace runfiles {
namespace {

// The cast makes bytes 0x80 and above (such as UTF-8) not count as control; only 0x00..0x1f and
// DEL do.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// Control bytes as C escapes, so that a message stays one line whatever a name holds.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (!IsControl(c) && c != '"' && c != '\\') {
            escaped += c;
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(c);
        // For example, newline becomes \n, a quote becomes \", and byte 0x1b becomes \x1b from its
        // two hex digits.
        escaped += c == '\n'               ? std::string("\\n")
                   : c == '\t'             ? std::string("\\t")
                   : c == '"' || c == '\\' ? std::string("\\") + c
                                           : std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    }
    return escaped;
}

// A name with control bytes in it is quoted, escaped; any other stands as it is.
std::string Shown(const std::string& text) {
    // A path with quotes or backslashes but no control byte stays exactly as given; once quoted,
    // those characters are escaped too.
    if (std::none_of(text.begin(), text.end(), IsControl)) return text;
    std::string quoted = "\"";
    return quoted.append(Escaped(text)).append("\"");
}

std::string Message(const std::string& path, const std::string& reason) {
    // The reason is escaped when needed but never quoted.
    const std::string shownReason =
        std::any_of(reason.begin(), reason.end(), IsControl) ? Escaped(reason) : reason;
    // With an empty path, what() is the reason alone, without ": ".
    if (path.empty()) return shownReason;
    std::string message;
    const std::string shownPath = Shown(path);
    message.reserve(shownPath.size() + 2 + shownReason.size());
    return message.append(shownPath).append(": ").append(shownReason);
}

}  // namespace

Error::Error(Failure failure, std::string path, const std::string& reason, int systemError)
    : std::runtime_error(Message(path, reason)),
      FFailure(failure),
      FPath(std::move(path)),
      FReason(reason),
      FSystemError(systemError) {}

Error::Error(Option option, std::string path, const std::string& reason)
    : Error(Failure::BadOptions, std::move(path), reason) {
    FOption = option;
}

Error::Error(const Error& error, std::string path)
    : Error(error.FFailure, std::move(path), error.FReason, error.FSystemError) {
    FOption = error.FOption;
}

}  // namespace runfiles
