// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a saved print is named in the state folder: PREFIX, a digest of the document's path,
// SUFFIX. Apart from session.h and free of any library, so that the program can see at start
// whether a print waits without loading the PDF window's module.
namespace session {

inline constexpr char SessionFilePrefix[] = "print-";
inline constexpr char SessionFileSuffix[] = ".session";
// Added to a saved print's file that cannot be read, setting it aside.
inline constexpr char SetAsideSuffix[] = ".unreadable";

}  // namespace session
