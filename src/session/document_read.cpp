// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace session {
namespace {

using Clock = std::chrono::steady_clock;

// What the reading thread and the one waiting for it share; whichever ends last frees it.
struct Reading {
    std::mutex mutex;
    std::condition_variable_any changed;
    // lastByte starts when the reading is made, so a file that yields no byte at all still times
    // out after one stall.
    Clock::time_point lastByte = Clock::now();
    bool done = false;
    DocumentBytes result;

    // This runs after each successful read, pushing the waiter's deadline forward.
    void Progressed() {
        const std::lock_guard lock(mutex);
        lastByte = Clock::now();
    }
};

DocumentBytes ReadBytes(const std::string& path, Reading& reading) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, errno};
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Anything other than a regular file, such as a FIFO or a folder, is reported as EISDIR.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return {std::nullopt, EISDIR};
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    for (;;) {
        // A file that stat reports as empty, or one that has grown, gets 65536 more bytes of room;
        // the final resize trims the slack.
        if (got == bytes.size()) bytes.resize(got + 65536);  // the file grew meanwhile
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {std::nullopt, errno};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        reading.Progressed();
    }
    bytes.resize(got);
    return {std::move(bytes), 0};
}

}  // namespace

DocumentBytes ReadDocumentBytes(const std::string& path, const ReadControl& read) {
    if (read.stop.stop_requested())
        throw printing::Error(printing::Failure::WaitStopped, "the file was not read");
    // Shared ownership lets the detached thread keep the state alive after the waiter has returned
    // or thrown.
    auto reading = std::make_shared<Reading>();
    // Detached: a thread in a read that never returns cannot be joined; it holds only its own.
    std::thread([reading, path] {
        DocumentBytes result = ReadBytes(path, *reading);
        const std::lock_guard lock(reading->mutex);
        reading->result = std::move(result);
        reading->done = true;
        reading->changed.notify_all();
    }).detach();
    std::unique_lock lock(reading->mutex);
    for (;;) {
        if (reading->done) return std::move(reading->result);
        if (read.stop.stop_requested())
            throw printing::Error(printing::Failure::WaitStopped, "reading the file was stopped");
        // The deadline moves with each byte read. A read that makes no progress for `stall`
        // returns ETIMEDOUT while its thread goes on.
        const Clock::time_point deadline = reading->lastByte + read.stall;
        if (Clock::now() >= deadline) return {std::nullopt, ETIMEDOUT};
        // The wait wakes on completion, a stop request or the deadline, and the loop then checks
        // which one it was.
        reading->changed.wait_until(lock, read.stop, deadline, [&] { return reading->done; });
    }
}

}  // namespace session
