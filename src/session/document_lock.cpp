// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "snapshot_digest.h"

namespace session {
namespace {

// "booklet-runs (process 1234)": who took a lock, from the words it left in the file.
std::string HolderOf(int fd) {
    char text[256];
    // pread reads from offset 0 whatever the descriptor's position, and reads at most 255 bytes.
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0')) holder.pop_back();
    return holder.empty() ? "another program" : holder;
}

std::string ThisProgram() {
    std::string name;
    // getline drops the newline of /proc/self/comm. If the file cannot be read, name stays empty
    // and the fallback is used.
    std::getline(std::ifstream("/proc/self/comm"), name);
    return (name.empty() ? std::string("a program") : name) + " (process " +
           std::to_string(::getpid()) + ")";
}

}  // namespace

std::unique_ptr<DocumentLock> DocumentLock::Take(const Store& store, const std::string& document) {
    std::error_code ignored;
    std::filesystem::create_directories(store.Folder(), ignored);
    // Not named as a saved print: the program looks for those at start.
    const std::string path = store.Folder() + "/lock-" + Digest(document).substr(0, 24);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // With fd -1 the lock holds nothing, and the destructor closes nothing.
    if (fd < 0) return std::unique_ptr<DocumentLock>(new DocumentLock(-1));
    // LOCK_NB makes a held lock fail at once instead of waiting for its holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const std::string holder = HolderOf(fd);
        ::close(fd);
        throw Error(Failure::Locked, document, "another print of it is under way in " + holder);
    }
    const std::string me = ThisProgram() + "\n";
    // Truncating first means a shorter name leaves no tail of the previous holder's text.
    if (::ftruncate(fd, 0) == 0) {
        // The result is ignored because the name only serves another program's error message.
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, me.data(), me.size(), 0);
    }
    return std::unique_ptr<DocumentLock>(new DocumentLock(fd));
}

DocumentLock::~DocumentLock() {
    if (FFd >= 0) ::close(FFd);
}

}  // namespace session
