// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "session.h"
#include "session_files.h"
#include "snapshot_digest.h"
#include "state_file.h"

namespace session {
namespace {

constexpr const char* Prefix = SessionFilePrefix;
constexpr const char* Suffix = SessionFileSuffix;

[[noreturn]] void Throw(const std::string& path, const std::string& what, int error) {
    throw Error(Failure::StateFolder, path, what + ": " + std::strerror(error));
}

// One file per document, named by its path's digest: any path makes a plain file name.
std::string FileOf(const std::string& folder, const std::string& document) {
    return folder + "/" + Prefix + Digest(document).substr(0, 24) + Suffix;
}

bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> ReadText(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    if (n < 0) return std::nullopt;
    return text;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::vector<State> Store::Saved() const {
    std::vector<State> states;
    DIR* folder = ::opendir(FFolder.c_str());
    if (!folder) return states;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind(Prefix, 0) != 0 || name.size() <= std::strlen(Suffix) ||
            name.compare(name.size() - std::strlen(Suffix), std::string::npos, Suffix) != 0)
            continue;
        if (auto text = ReadText(FFolder + "/" + name))
            if (auto state = ParseState(*text)) states.push_back(std::move(*state));
    }
    ::closedir(folder);
    std::stable_sort(states.begin(), states.end(), [](const State& a, const State& b) {
        return a.updated != b.updated ? a.updated > b.updated : a.document < b.document;
    });
    return states;
}

std::optional<State> Store::Find(const std::string& path) const {
    const std::string document = AbsolutePath(path);
    if (auto text = ReadText(FileOf(FFolder, document)))
        if (auto state = ParseState(*text); state && state->document == document) return state;
    return std::nullopt;
}

void Store::Save(const State& state) const {
    std::error_code error;
    std::filesystem::create_directories(FFolder, error);
    if (error) throw Error(Failure::StateFolder, FFolder, "cannot be made: " + error.message());
    const std::string path = FileOf(FFolder, state.document);
    std::string temporary = FFolder + "/." + Prefix + "XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // mode 0600: the names of the user's files
    if (fd < 0) Throw(FFolder, "cannot be written", errno);
    const std::string text = StateText(state);
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int failure = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        Throw(temporary, "cannot be written", failure);
    }
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        Throw(path, "cannot be written", failure);
    }
    SyncFolder(FFolder);
}

void Store::Forget(const std::string& document) const {
    const std::string path = FileOf(FFolder, AbsolutePath(document));
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Throw(path, "cannot be removed", errno);
    SyncFolder(FFolder);
}

}  // namespace session
