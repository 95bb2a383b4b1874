// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary file is unnamed (O_TMPFILE) where the file system allows: nothing is left if the
// process dies. A new output is linked into place, which fails if the name is taken meanwhile. An
// output that replaces a file is first linked under a temporary name, then swapped with the file
// atomically (RENAME_EXCHANGE), and swapped back if a later output fails, so the old file returns
// whole. Where the file system cannot swap or refuse to replace (renameat2 unsupported), a plain
// rename or link and unlink stand in, and an output that replaced a file cannot be taken back.
#include "pending_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace runfiles::detail {
namespace {

std::string Folder(const std::string& target) {
    const std::string folder = std::filesystem::path(target).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The umask without changing it, which would race with other threads.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::string WriteFailureReason(int error) {
    switch (error) {
        case ENOSPC: return "no space left on the device";
        case EDQUOT: return "the disk quota is used up";
        default: return std::strerror(error);
    }
}

[[noreturn]] void ThrowWriteFailed(const std::string& target, int error) {
    throw Error(Failure::WriteFailed, target, "cannot be written: " + WriteFailureReason(error));
}

// Why a file cannot be made in the target's folder.
[[noreturn]] void ThrowCannotCreate(const std::string& target, int error) {
    const std::string folder = Folder(target);
    if ((error == ENOENT || error == ENOTDIR) && !IsFolder(folder)) {
        throw Error(Failure::NoOutputFolder, target, "the folder " + folder + " does not exist");
    }
    if (error == EACCES || error == EPERM || error == EROFS || error == ENOENT ||
        error == ENOTDIR) {
        // procfs and the like exist and refuse new files with ENOENT.
        throw Error(Failure::OutputNotWritable, target,
                    "the folder " + folder + " cannot be written");
    }
    ThrowWriteFailed(target, error);
}

bool SameFile(const std::string& path, const struct stat& file) {
    struct stat now {};
    return ::lstat(path.c_str(), &now) == 0 && now.st_dev == file.st_dev &&
           now.st_ino == file.st_ino;
}

std::string RandomSuffix() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, 'x');
    for (char& c : suffix) c = kLetters[pick(random)];
    return suffix;
}

bool IsOurTemporaryName(std::string_view name) {
    const std::string_view prefix = kTemporaryPrefix;
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
    for (const char c : name.substr(prefix.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// One output's move into place and how to take it back.
struct Placed {
    enum class Undo { Remove, SwapBack, None } undo;
    PendingOutput* output;
    struct stat file;  // the new output, to remove only that
};

}  // namespace

// The qpdf pipeline into the temporary file, buffered by its stream.
class OutputSink : public Pipeline {
public:
    explicit OutputSink(PendingOutput& output) : Pipeline("output", nullptr), FOutput(output) {}
    void write(unsigned char const* data, size_t length) override {
        if (length != 0 && std::fwrite(data, 1, length, FOutput.FStream) != length)
            FOutput.Fail(errno != 0 ? errno : EIO);
    }
    void finish() override {}

private:
    PendingOutput& FOutput;
};

void CheckOutputFolder(const std::string& target) {
    const std::string folder = Folder(target);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw Error(Failure::NoOutputFolder, target,
                        "the folder " + folder + " does not exist");
        throw Error(Failure::OutputNotWritable, target,
                    "the folder " + folder + " cannot be written: " + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode))
        throw Error(Failure::NoOutputFolder, target, folder + " is not a folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw Error(Failure::OutputNotWritable, target,
                    "the folder " + folder + " cannot be written");
    }
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dirFd = ::dirfd(dir);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsOurTemporaryName(entry->d_name)) continue;
        const int fd =
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        // A writer holds its lock from the moment after it made the file; the minute covers that
        // moment. Only our own regular files, and only the one we checked.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            held.st_mtim.tv_sec < now.tv_sec - 60 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

PendingOutput::PendingOutput(std::string target) : FTarget(std::move(target)) {
    const std::string folder = Folder(FTarget);
    RemoveStaleTemporaries(folder);
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        FTemporary = (std::filesystem::path(folder) / kTemporaryPrefix).string() + "XXXXXX";
        fd = ::mkostemp(FTemporary.data(), O_CLOEXEC);
        FTemporaryExists = fd >= 0;
    }
    if (fd < 0) ThrowCannotCreate(FTarget, errno);
    FDescriptor = fd;
    // Marks it as a living writer's for RemoveStaleTemporaries.
    ::flock(fd, LOCK_EX);
    FStream = ::fdopen(fd, "wb");
    if (FStream == nullptr) {
        const int error = errno;
        ::close(fd);
        FDescriptor = -1;
        if (FTemporaryExists) ::unlink(FTemporary.c_str());
        FTemporaryExists = false;
        ThrowWriteFailed(FTarget, error);
    }
    FSink = std::make_unique<OutputSink>(*this);
}

PendingOutput::~PendingOutput() {
    // Removed before the lock goes with the descriptor.
    if (FTemporaryExists) ::unlink(FTemporary.c_str());
    if (FStream != nullptr) {
        std::fclose(FStream);
    } else if (FDescriptor >= 0) {
        ::close(FDescriptor);
    }
}

void PendingOutput::Fail(int error) const { ThrowWriteFailed(FTarget, error); }

void PendingOutput::Finish() {
    // A write that failed earlier may have been dropped with its buffer, its errno long gone;
    // the stream remembers that it failed.
    errno = 0;
    const bool flushed = std::fflush(FStream) == 0;
    if (!flushed || std::ferror(FStream)) Fail(!flushed && errno != 0 ? errno : EIO);
    if (::fchmod(FDescriptor, 0666 & ~CurrentUmask()) != 0 || ::fsync(FDescriptor) != 0)
        Fail(errno);
    // The descriptor stays open: an unnamed file lives only through it, and its lock marks it.
}

int PendingOutput::LinkTo(const std::string& name) const {
    const std::string self = "/proc/self/fd/" + std::to_string(FDescriptor);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    int error = errno;
    if (error == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        // No /proc: only a privileged process can link a descriptor directly.
        if (::linkat(FDescriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        error = errno;
    }
    return error;
}

void PendingOutput::NameTemporary() {
    const std::string folder = Folder(FTarget);
    for (int attempt = 0;; ++attempt) {
        std::string name =
            (std::filesystem::path(folder) / kTemporaryPrefix).string() + RandomSuffix();
        const int error = LinkTo(name);
        if (error == 0) {
            FTemporary = std::move(name);
            FTemporaryExists = true;
            return;
        }
        if (error != EEXIST || attempt == 100) ThrowCannotCreate(FTarget, error);
    }
}

void CommitAll(const std::vector<PendingOutput*>& outputs, Overwrite overwrite) {
    std::vector<Placed> placed;
    const auto undoAll = [&placed] {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            PendingOutput& output = *it->output;
            if (it->undo == Placed::Undo::SwapBack) {
                ::renameat2(AT_FDCWD, output.FTemporary.c_str(), AT_FDCWD, output.FTarget.c_str(),
                            RENAME_EXCHANGE);
            } else if (it->undo == Placed::Undo::Remove && SameFile(output.FTarget, it->file)) {
                ::unlink(output.FTarget.c_str());
            }
        }
    };
    for (PendingOutput* output : outputs) {
        Placed step{Placed::Undo::Remove, output, {}};
        ::fstat(output->FDescriptor, &step.file);
        int error = 0;
        if (output->FTemporary.empty() && overwrite == Overwrite::No) {
            // Linking fails as a no-replace rename would if the name is taken meanwhile.
            error = output->LinkTo(output->FTarget);
        } else {
            try {
                if (output->FTemporary.empty()) output->NameTemporary();
            } catch (...) {
                undoAll();
                throw;
            }
            const char* from = output->FTemporary.c_str();
            const char* to = output->FTarget.c_str();
            if (overwrite == Overwrite::Yes &&
                ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
                step.undo =
                    Placed::Undo::SwapBack;  // the old file now sits under the temporary name
            } else if (overwrite == Overwrite::Yes && errno != ENOENT) {
                // No swapping here: replace, with no way back.
                if (::rename(from, to) != 0) error = errno;
                step.undo = Placed::Undo::None;
                output->FTemporaryExists = error != 0;
            } else if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
                output->FTemporaryExists = false;
            } else if (errno == EINVAL || errno == ENOSYS) {
                // A link fails as the no-replace rename would if the name is taken meanwhile.
                if (::link(from, to) != 0) {
                    error = errno;
                } else {
                    ::unlink(from);
                    output->FTemporaryExists = false;
                }
            } else {
                error = errno;
            }
        }
        if (error != 0) {
            undoAll();
            if (error == EEXIST)
                throw Error(Failure::OutputExists, output->FTarget, "exists already");
            ThrowWriteFailed(output->FTarget, error);
        }
        placed.push_back(step);
    }
    // Every output is in place; what they replaced goes with the temporary names.
}

}  // namespace runfiles::detail
