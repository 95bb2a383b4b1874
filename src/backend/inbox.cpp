// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backend.h"

namespace backend {
namespace {

// O_NOFOLLOW turns a symlink into ELOOP and O_DIRECTORY a non-folder into ENOTDIR, which
// OpenFailure reports; O_CLOEXEC keeps the descriptor out of any program started later.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Reads errno, so it must be called straight after the failed open.
std::string OpenFailure(const std::string& what) {
    if (errno == ELOOP || errno == ENOTDIR) return what + " is a symlink or not a folder";
    return what + ": " + std::strerror(errno);
}

// Keeps `fd` if it is a folder that `uid` owns and nobody else may use; closes it otherwise.
int CheckedFolder(int fd, const std::string& what, uid_t uid, std::string& why) {
    // Checks the opened descriptor, not the path, so what is checked is what is used; any group or
    // other bit refuses, e.g. mode 0750.
    struct stat status {};
    if (fstat(fd, &status) != 0)
        why = what + ": " + std::strerror(errno);
    else if (!S_ISDIR(status.st_mode))
        why = what + " is not a folder";
    else if (status.st_uid != uid)
        why =
            what + " is owned by uid " + std::to_string(status.st_uid) + ", not by the job's user";
    else if ((status.st_mode & 077) != 0)
        why = what + " is open to other users";
    else
        return fd;
    // On refusal the descriptor is closed here, so callers close only what is returned.
    close(fd);
    return -1;
}

// The folder `name` in `parent`, made 0700 if missing.
int OpenOrMakeFolder(int parent, const char* name, const std::string& what, uid_t uid,
                     std::string& why) {
    // An existing folder is accepted here but still checked below, so one owned by someone else or
    // open to others is refused.
    if (mkdirat(parent, name, 0700) != 0 && errno != EEXIST) {
        why = what + ": " + std::strerror(errno);
        return -1;
    }
    // Opened relative to `parent`, so the path is not looked up again from the root.
    const int fd = openat(parent, name, kFolderFlags);
    if (fd < 0) {
        why = OpenFailure(what);
        return -1;
    }
    return CheckedFolder(fd, what, uid, why);
}

}  // namespace

int OpenInbox(const std::string& path, uid_t uid, std::string& why) {
    // The reasons never name the path: they become the printer's status, which all users read.
    if (path.empty() || path.front() != '/') {
        why = "the inbox is not an absolute path";
        return -1;
    }
    const std::string what = "the inbox";
    const int fd = open(path.c_str(), kFolderFlags);
    if (fd < 0) {
        why = OpenFailure(what);
        return -1;
    }
    return CheckedFolder(fd, what, uid, why);
}

int OpenDefaultInbox(uid_t uid, std::string& why) {
    const std::string runtime = "/run/user/" + std::to_string(uid);
    const int runtimeFd = open(runtime.c_str(), kFolderFlags);
    const std::string what = "the user's runtime folder";
    if (runtimeFd < 0) {
        why = errno == ENOENT ? what + " is missing: the user has no session" : OpenFailure(what);
        return -1;
    }
    // CheckedFolder has already closed runtimeFd on refusal.
    if (CheckedFolder(runtimeFd, what, uid, why) < 0) return -1;
    const int programFd =
        OpenOrMakeFolder(runtimeFd, "booklet-planner", "the program's runtime folder", uid, why);
    // Each parent is closed once its child is open; only the inbox descriptor is returned, and the
    // caller owns it.
    close(runtimeFd);
    if (programFd < 0) return -1;
    const int inboxFd = OpenOrMakeFolder(programFd, "inbox", "the inbox", uid, why);
    close(programFd);
    return inboxFd;
}

}  // namespace backend
