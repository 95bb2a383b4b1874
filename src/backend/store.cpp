// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "backend.h"

namespace backend {
namespace {

// Every PDF starts so.
constexpr std::string_view kPdfMagic = "%PDF-";
constexpr std::string_view kPdfEnd = "%%EOF";
// The generic PDF printer's driver wraps the PDF in printer job language: a header before it
// and a trailer after its end, each opened by this escape.
constexpr std::string_view kJobLanguageEscape = "\x1b%-12345X";
// How far into the document the PDF may start behind such a header.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
// How far before the end the PDF's last end mark is looked for.
constexpr std::size_t kMaxTrailerBytes = 4096;

std::string Failed(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// The temporary file being written, for RemovePartialDocument: plain data a signal handler may
// read.
volatile sig_atomic_t gPartialFolder = -1;
char gPartialName[64];

// A file of our own in the inbox: one without a name where the file system has them, so that
// nothing is left should the job be killed; else one the program skips, as its name starts with
// '.', and removes once stale.
int CreateTemporary(int inboxFd, std::string& name, std::string& why) {
    name.clear();
    const int unnamed = openat(inboxFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        if (unnamed < 0) why = Failed("cannot create a file in the inbox");
        return unnamed;
    }
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        name = ".incoming-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const int fd =
            openat(inboxFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) why = Failed("cannot create a file in the inbox");
            if (fd >= 0 && name.size() < sizeof gPartialName) {
                std::memcpy(gPartialName, name.c_str(), name.size() + 1);
                gPartialFolder = inboxFd;
            }
            return fd;
        }
    }
    name.clear();
    why = "no free temporary name in the inbox";
    return -1;
}

void ForgetPartial() { gPartialFolder = -1; }


bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads what there is, up to `size` bytes; 0 at the end, -1 on an error.
ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// Copies `source` to `target` from the PDF's start on, refusing more than `limit` bytes in all
// and what holds no PDF where one must start: at once, or behind a job language header.
bool CopyDocument(int source, int target, std::int64_t limit, std::string& why) {
    char buffer[65536];
    std::string head;
    std::int64_t total = 0;
    bool started = false;
    for (;;) {
        const ssize_t got = ReadSome(source, buffer, sizeof buffer);
        if (got < 0) return why = Failed("reading the document"), false;
        if (got == 0) break;
        total += got;
        if (total > limit) {
            why = "the document is over the limit of " + std::to_string(limit) + " bytes";
            return false;
        }
        std::string_view chunk(buffer, static_cast<std::size_t>(got));
        if (!started) {
            head.append(chunk);
            const std::size_t start = head.find(kPdfMagic);
            const bool behindHeader = head.starts_with(kJobLanguageEscape);
            if (start == std::string::npos || (start > 0 && !behindHeader)) {
                if (head.size() < kMaxHeaderBytes &&
                    (behindHeader || head.size() < kJobLanguageEscape.size()))
                    continue;
                why = "the document is not a PDF";
                return false;
            }
            started = true;
            chunk = std::string_view(head).substr(start);
        }
        if (!WriteAll(target, chunk.data(), chunk.size()))
            return why = Failed("writing the inbox file"), false;
    }
    if (!started) {
        why = total == 0 ? "the document is empty" : "the document is not a PDF";
        return false;
    }
    return true;
}

// Cuts a job language trailer after the PDF's last end mark.
bool CutTrailer(int target, std::string& why) {
    const off_t size = lseek(target, 0, SEEK_END);
    if (size < 0) return why = Failed("reading the inbox file"), false;
    const off_t from = std::max<off_t>(0, size - static_cast<off_t>(kMaxTrailerBytes));
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    if (pread(target, tail.data(), tail.size(), from) != static_cast<ssize_t>(tail.size()))
        return why = Failed("reading the inbox file"), false;
    const std::size_t end = tail.rfind(kPdfEnd);
    if (end == std::string::npos) return true;
    std::size_t cut = end + kPdfEnd.size();
    while (cut < tail.size() && (tail[cut] == '\r' || tail[cut] == '\n')) ++cut;
    if (!std::string_view(tail).substr(cut).starts_with(kJobLanguageEscape)) return true;
    if (ftruncate(target, from + static_cast<off_t>(cut)) != 0)
        return why = Failed("writing the inbox file"), false;
    return true;
}

// Gives the finished file its first free name, never replacing another: `give` tries one name,
// failing with EEXIST where it is taken.
std::optional<std::string> NameFirstFree(const std::string& stem,
                                         const std::function<bool(const char*)>& give,
                                         std::string& why) {
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const std::string name = InboxName(stem, attempt);
        if (give(name.c_str())) return name;
        if (errno != EEXIST) {
            why = Failed("naming the inbox file");
            return std::nullopt;
        }
    }
    why =
        "the inbox holds " + std::to_string(kMaxNameAttempts) + " documents of this title already";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> StoreDocument(int inboxFd, int source, const std::string& stem,
                                         std::int64_t limit, std::string& why) {
    std::string temporary;
    const int target = CreateTemporary(inboxFd, temporary, why);
    if (target < 0) return std::nullopt;
    bool written = CopyDocument(source, target, limit, why) && CutTrailer(target, why);
    if (written && fsync(target) != 0) written = (why = Failed("writing the inbox file"), false);
    std::optional<std::string> name;
    if (written && temporary.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(target);
        name = NameFirstFree(
            stem,
            [&](const char* given) {
                return linkat(AT_FDCWD, self.c_str(), inboxFd, given, AT_SYMLINK_FOLLOW) == 0;
            },
            why);
    }
    // Synced already: a failing close can lose nothing of a file that has its name.
    const bool closed = close(target) == 0;
    if (!temporary.empty()) {
        if (written && !closed) written = (why = Failed("writing the inbox file"), false);
        if (written)
            name = NameFirstFree(
                stem,
                [&](const char* given) {
                    return renameat2(inboxFd, temporary.c_str(), inboxFd, given,
                                     RENAME_NOREPLACE) == 0;
                },
                why);
        if (!name) unlinkat(inboxFd, temporary.c_str(), 0);
        ForgetPartial();
    }
    return name;
}

void RemovePartialDocument() {
    const int folder = gPartialFolder;
    if (folder >= 0) unlinkat(folder, gPartialName, 0);
}

}  // namespace backend
