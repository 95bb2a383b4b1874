// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "booklet" CUPS backend: it stores a job's PDF in its user's inbox and tells the user's
// program on the session bus. It runs as root, so each step is a small function of its own, and
// every input (title, user name, options, document, environment) is treated as hostile.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// The largest document the inbox takes.
inline constexpr std::int64_t kMaxDocumentBytes = std::int64_t{2} << 30;
// The longest title kept in a file name, in bytes, leaving room for " (копий: 999) (99).pdf" and
// the temporary name within a file name's 255 bytes.
inline constexpr std::size_t kMaxTitleBytes = 120;
// How many numbered names are tried before a document is refused for want of a free one.
inline constexpr int kMaxNameAttempts = 100;
// How long the session bus may take to answer each call.
inline constexpr int kAnswerTimeoutMs = 2000;
// The backend's whole hand-off on the bus, after the document is safe, ends within this.
inline constexpr unsigned kBusStageSeconds = 5;
// How long the job's user's part of the backend may take to store the document (the largest at
// a slow disk's pace); the root part ends it then, whatever it does.
inline constexpr unsigned kStoreSeconds = 120;
// The longest text of the job's user, or of their bus, put into a line of the log.
inline constexpr std::size_t kMaxLoggedBytes = 200;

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

// --- The copies asked for (file_name.cpp) ---

// The most copies the program's stack options take.
inline constexpr int kMaxCopies = 999;
// The backend's COPIES argument, which the print server sets to the copies asked for (its model
// leaves them to the device): its digits alone, at most kMaxCopies; 1 for anything else.
int CopiesOfArgument(std::string_view text);
// The stem that carries `copies` to the program: "STEM (копий: 3)" for more than one. No stem of
// a title holds a ':', so no title can pass for a count.
std::string StemWithCopies(const std::string& stem, int copies);

// --- The job's user (account.cpp) ---

struct Account {
    uid_t uid;
    gid_t gid;
    std::string name;
};

// The local account named `name`; none for a name that maps to no account.
std::optional<Account> FindAccount(const std::string& name);
// The first id of a person's account, UID_MIN of login.defs's text `loginDefs`; 1000 where it
// says nothing usable. The ids below belong to the system's own accounts.
uid_t FirstUserId(std::string_view loginDefs);
// Becomes `account` for good: its groups, then its gid, then its uid, each checked, and then
// checks that root cannot be had back. False, with `why`, if any step fails.
bool BecomeUser(const Account& account, std::string& why);

// --- Where the job came from (origin.cpp) ---

// The host the print server recorded for the job, from the options it hands the backend (it
// sets this one itself for a job from another host); empty when they do not say.
std::string JobOriginatingHost(const char* options);
// Whether `host` is this machine as the print server records a local client: "localhost", its
// name for a client on its local socket, or a loopback address or one of this machine's own,
// written as an address. Names are never looked up: a remote can be given any name.
bool IsLocalHost(std::string_view host);

// --- The inbox (inbox.cpp) ---

// Opens the folder at `path` as `uid`'s inbox, not following a symlink: it must be a folder
// owned by `uid` that nobody else may use. -1 and `why` on refusal.
int OpenInbox(const std::string& path, uid_t uid, std::string& why);
// The default inbox, booklet-planner/inbox in /run/user/UID, made 0700 where missing, each
// folder on the way opened without following symlinks and checked. -1 and `why` on refusal.
int OpenDefaultInbox(uid_t uid, std::string& why);

// --- The document (store.cpp) ---

// Copies the document read from `source` into the inbox as a file without a name (O_TMPFILE),
// given the first free InboxName of `stem` only once whole, never replacing anything; where the
// file system has no such files, under a temporary ".incoming-" name instead. A PDF that the
// driver wrapped in printer job language is stored without it. Refuses what is not a PDF or is
// over `limit` bytes, leaving nothing behind. The name given, or nullopt and `why`.
std::optional<std::string> StoreDocument(int inboxFd, int source, const std::string& stem,
                                         std::int64_t limit, std::string& why);
// Removes the temporary file a StoreDocument under way has made, if it made one; safe in a
// signal handler, for a job cancelled mid-write.
void RemovePartialDocument();

// --- The log (log_line.cpp) ---

// `text` as one line of the server's log: control bytes and broken UTF-8 become '?', and text
// beyond `limit` bytes is cut on a character's boundary, marked by "...".
std::string LogText(std::string_view text, std::size_t limit = kMaxLoggedBytes);

// --- The job user's part, run in a child by the root part (supervise.cpp) ---

// What the child reports to the parent on its pipe, one line each: 'S' once the document is
// stored, then 'O' when the program took it or 'W' and why not; or 'R' and why it refused.
enum class Report : char { kStored = 'S', kOpened = 'O', kWaiting = 'W', kRefused = 'R' };
void SendReport(int pipe, Report kind, std::string_view text);

struct Deadlines {
    unsigned storeSeconds = kStoreSeconds;
    unsigned handOverSeconds = kBusStageSeconds + 1;
};
struct Outcome {
    bool stored = false;
    bool opened = false;
    bool cancelled = false;
    std::string why;  // why it was refused, or why the program did not take it
};
// Runs `part` in a child, which gets the write end of the report pipe and must not return, and
// waits for its reports: at most `deadlines.storeSeconds` for the document to be stored, then at
// most `deadlines.handOverSeconds` for the rest. A child that overstays (stopped, hanging) is
// killed. SIGTERM, the server's cancel, is passed on to the child, which is killed if it has not
// ended a second later. Every descriptor but `keep` and the pipe is closed in the child, and its
// stdout and stderr go to /dev/null: what the child says reaches the log only through the parent.
Outcome RunSupervised(const std::function<void(int report)>& part, int keep,
                      const Deadlines& deadlines);

// --- The program (bus_call.cpp) ---

// Asks the program on the bus at `address` to open `uri`, with org.freedesktop.Application's
// Open, waiting at most kAnswerTimeoutMs for each answer. False, with `why`, when nobody took it.
bool AskProgramToOpen(const std::string& address, const std::string& uri, std::string& why);

}  // namespace backend
