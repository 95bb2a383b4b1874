// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "booklet" CUPS backend: it stores a job's PDF in its user's inbox and tells the user's
// program on the session bus. It runs as root, so each step is a small function of its own, and
// every input (title, user name, options, document, environment) is treated as hostile.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// The largest document the inbox takes.
inline constexpr std::int64_t kMaxDocumentBytes = std::int64_t{2} << 30;
// The longest title kept in a file name, in bytes, leaving room for " (99).pdf" and the
// temporary name within a file name's 255 bytes.
inline constexpr std::size_t kMaxTitleBytes = 120;
// How many numbered names are tried before a document is refused for want of a free one.
inline constexpr int kMaxNameAttempts = 100;
// How long the session bus may take to answer each call.
inline constexpr int kAnswerTimeoutMs = 2000;
// The backend's whole hand-off on the bus, after the document is safe, ends within this.
inline constexpr unsigned kBusStageSeconds = 5;

// The program on the bus.
inline constexpr char kBusName[] = "io.github.moravel.BookletPlanner";
inline constexpr char kObjectPath[] = "/io/github/moravel/BookletPlanner";

// --- The job's title as a file name (file_name.cpp) ---

// The title as the stem of a file name, built from an allow-list: ASCII letters and digits, a
// few punctuation marks, and Latin, Greek and Cyrillic letters as whole UTF-8 sequences; every
// other character, and every byte of a broken sequence, becomes one '_'. Never starts with '.',
// '-' or a space, never empty ("document"), at most kMaxTitleBytes bytes, without a trailing
// ".pdf".
std::string StemOfTitle(std::string_view title);
// The inbox name of the attempt'th try: "STEM.pdf", then "STEM (2).pdf", "STEM (3).pdf", ...
std::string InboxName(const std::string& stem, int attempt);

// --- The job's user (account.cpp) ---

struct Account {
    uid_t uid;
    gid_t gid;
    std::string name;
};

// The local account named `name`; none for a name that maps to no account.
std::optional<Account> FindAccount(const std::string& name);
// Becomes `account` for good: its groups, then its gid, then its uid, each checked, and then
// checks that root cannot be had back. False, with `why`, if any step fails.
bool BecomeUser(const Account& account, std::string& why);

// --- Where the job came from (origin.cpp) ---

// The host the print server recorded for the job, from the options it hands the backend (it
// sets this one itself for a job from another host); empty when they do not say.
std::string JobOriginatingHost(const char* options);
// Whether `host` names this machine as the print server records a local client.
bool IsLocalHost(std::string_view host);

// --- The inbox (inbox.cpp) ---

// Opens the folder at `path` as `uid`'s inbox, not following a symlink: it must be a folder
// owned by `uid` that nobody else may use. -1 and `why` on refusal.
int OpenInbox(const std::string& path, uid_t uid, std::string& why);
// The default inbox, booklet-planner/inbox in /run/user/UID, made 0700 where missing, each
// folder on the way opened without following symlinks and checked. -1 and `why` on refusal.
int OpenDefaultInbox(uid_t uid, std::string& why);

// --- The document (store.cpp) ---

// Copies the document read from `source` into the inbox, first under a temporary name made
// with O_EXCL, then renamed to the first free InboxName of `stem` without replacing anything.
// A PDF that the driver wrapped in printer job language is stored without it. Refuses what is
// not a PDF or is over `limit` bytes, leaving nothing behind. The name given,
// or nullopt and `why`.
std::optional<std::string> StoreDocument(int inboxFd, int source, const std::string& stem,
                                         std::int64_t limit, std::string& why);

// --- The program (bus_call.cpp) ---

// Asks the program on the bus at `address` to open `uri`, with org.freedesktop.Application's
// Open, waiting at most kAnswerTimeoutMs for each answer. False, with `why`, when nobody took it.
bool AskProgramToOpen(const std::string& address, const std::string& uri, std::string& why);

}  // namespace backend
