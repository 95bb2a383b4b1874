// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What identifies a document inside the library: its bytes' digest and its absolute path.
#include <string>

#include "session.h"

namespace session {

// SHA-256 of `bytes`, in lower-case hex.
std::string Digest(const std::string& bytes);

// `path` made absolute with its symlinks resolved, as far as they exist; the key of a session.
std::string AbsolutePath(const std::string& path);

// "PATH: the file has changed since the fronts", with the cause when there is one ("no such
// file").
Error ChangedError(const std::string& path, const std::string& cause = {});

}  // namespace session
