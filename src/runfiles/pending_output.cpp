// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed commit leaves: an output renamed into place where there was none is removed
// again (if it is still ours); an output that replaced a file was swapped with it atomically
// (RENAME_EXCHANGE) and is swapped back, so the old file returns whole. Where the file system
// cannot swap or refuse to replace (renameat2 unsupported), a plain rename or link and unlink
// stand in, and an output that replaced a file cannot be taken back.
#include "pending_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace runfiles::detail {
namespace {

std::string Folder(const std::string& target) {
    const std::string folder = std::filesystem::path(target).parent_path().string();
    return folder.empty() ? "." : folder;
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

[[noreturn]] void ThrowWriteFailed(const std::string& target, int error) {
    throw Error(Failure::WriteFailed, target,
                std::string("cannot be written: ") + std::strerror(error));
}

bool SameFile(const std::string& path, const struct stat& file) {
    struct stat now {};
    return ::lstat(path.c_str(), &now) == 0 && now.st_dev == file.st_dev &&
           now.st_ino == file.st_ino;
}

// One output's move into place and how to take it back.
struct Placed {
    enum class Undo { Remove, SwapBack, None } undo;
    PendingOutput* output;
    struct stat file;  // the new output, to remove only that
};

}  // namespace

void CheckOutputFolder(const std::string& target) {
    const std::string folder = Folder(target);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw Error(Failure::NoOutputFolder, target, "the folder " + folder + " does not exist");
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw Error(Failure::OutputNotWritable, target,
                    "the folder " + folder + " cannot be written");
    }
}

PendingOutput::PendingOutput(std::string target) : FTarget(std::move(target)) {
    const std::filesystem::path path(FTarget);
    // Hidden, beside the target, so that the rename stays within one file system.
    std::string name(".");
    name += path.filename().string();
    name += ".XXXXXX";
    FTemporary = (std::filesystem::path(Folder(FTarget)) / name).string();
    const int fd = ::mkostemp(FTemporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS) {
            throw Error(Failure::OutputNotWritable, FTarget,
                        "the folder " + Folder(FTarget) + " cannot be written");
        }
        if (error == ENOENT || error == ENOTDIR) {
            throw Error(Failure::NoOutputFolder, FTarget,
                        "the folder " + Folder(FTarget) + " does not exist");
        }
        ThrowWriteFailed(FTarget, error);
    }
    FTemporaryExists = true;
    FStream = ::fdopen(fd, "wb");
    if (FStream == nullptr) {
        const int error = errno;
        ::close(fd);
        ThrowWriteFailed(FTarget, error);
    }
}

PendingOutput::~PendingOutput() {
    if (FStream != nullptr) std::fclose(FStream);
    if (FTemporaryExists) ::unlink(FTemporary.c_str());
}

void PendingOutput::Finish() {
    const int fd = ::fileno(FStream);
    // A write that failed earlier may have been dropped with its buffer, its errno long gone;
    // the stream remembers that it failed.
    errno = 0;
    const bool flushed = std::fflush(FStream) == 0;
    if (!flushed || std::ferror(FStream))
        ThrowWriteFailed(FTarget, !flushed && errno != 0 ? errno : EIO);
    if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0 || ::fsync(fd) != 0) {
        ThrowWriteFailed(FTarget, errno);
    }
    const int closed = std::fclose(FStream);
    FStream = nullptr;
    if (closed != 0) ThrowWriteFailed(FTarget, errno);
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
        ::lstat(output->FTemporary.c_str(), &step.file);
        const char* from = output->FTemporary.c_str();
        const char* to = output->FTarget.c_str();
        int error = 0;
        if (overwrite == Overwrite::Yes &&
            ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
            step.undo = Placed::Undo::SwapBack;  // the old file now sits under the temporary name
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
