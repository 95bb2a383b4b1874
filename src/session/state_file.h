// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A session's state as the text of its file: "key=value" lines under a versioned first line.
#include <optional>
#include <string>

#include "session.h"

namespace session {

std::string StateText(const State& state);
// The state a file's text holds; nothing for a text of another version, damaged or incomplete.
std::optional<State> ParseState(const std::string& text);
// The text was written by a newer version of the program: never overwritten, never set aside.
bool IsNewerVersion(const std::string& text);

}  // namespace session
