// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// Every state-folder failure becomes one Error with the path and the system's text for the errno
// given, so callers read errno before any later call can change it.
[[noreturn]] void Throw(const std::string& path, const std::string& what, int error) {
    throw Error(Failure::StateFolder, path, what + ": " + std::strerror(error));
}

// One file per document, named by its path's digest: any path makes a plain file name.
std::string FileOf(const std::string& folder, const std::string& document) {
    // Only the first 24 characters of the digest name the file, so Find checks the document
    // recorded inside against the one asked for.
    return folder + "/" + Prefix + Digest(document).substr(0, 24) + Suffix;
}

bool WriteAll(int fd, const std::string& text) {
    // write may store fewer bytes than asked, so the loop goes on from where it stopped. An
    // interrupted call is retried, and a zero or failed write ends with false.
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
    // n holds the last read's result: 0 at end of file, and negative only after a real error, in
    // which case the partly read text is dropped.
    if (n < 0) return std::nullopt;
    return text;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is not synced, and this never fails the caller.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The folder and those above it that were missing, made, each synced into its parent so that
// a crash cannot lose the folder a print was saved in.
void MakeFolder(const std::string& folder) {
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    // Walks up from the folder, recording each level that does not exist yet, deepest first, until
    // it reaches an existing level or the root.
    for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error);
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    std::filesystem::create_directories(folder, error);
    if (error) throw Error(Failure::StateFolder, folder, "cannot be made: " + error.message());
    // A new folder's entry lives in its parent, so the parent is synced. For a/b/c with only a
    // present, a/b and a are synced.
    for (const std::filesystem::path& made : missing) SyncFolder(made.parent_path().string());
}

// Temporary files a save that was killed left behind; a save takes far less than this.
void RemoveStaleTemporaries(const std::string& folder) {
    const std::string temporary = std::string(".") + Prefix;
    // Only temporaries last written more than ten minutes ago are removed, so a temporary that a
    // save in progress is still writing stays.
    const auto before = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The dot-and-prefix start matches the name pattern Save gives mkstemp. A file whose time
        // cannot be read is left in place.
        if (name.rfind(temporary, 0) == 0 && entry.last_write_time(error) < before && !error)
            std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace

std::vector<State> Store::Saved(std::vector<std::string>* setAside) const {
    std::vector<State> states;
    DIR* folder = ::opendir(FFolder.c_str());
    // A folder that is missing or cannot be opened yields no states.
    if (!folder) return states;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind(Prefix, 0) != 0 || name.size() <= std::strlen(Suffix) ||
            name.compare(name.size() - std::strlen(Suffix), std::string::npos, Suffix) != 0)
            continue;
        const std::string path = FFolder + "/" + name;
        std::optional<std::string> text = ReadText(path);
        if (!text) continue;
        // A file that fails to parse but was written by a newer version stays in place and is not
        // listed.
        if (auto state = ParseState(*text)) {
            states.push_back(std::move(*state));
        } else if (!IsNewerVersion(*text)) {
            // Damaged: set aside under another name, kept for a person to look at, said once.
            const std::string aside = path + SetAsideSuffix;
            // If the rename fails, the file stays where it is and is not reported. A set-aside
            // path is collected only when the caller passed a list.
            if (::rename(path.c_str(), aside.c_str()) == 0 && setAside) setAside->push_back(aside);
        }
    }
    ::closedir(folder);
    // The most recently updated print comes first, and equal times fall back to the document path,
    // so the order does not follow directory order.
    std::stable_sort(states.begin(), states.end(), [](const State& a, const State& b) {
        return a.updated != b.updated ? a.updated > b.updated : a.document < b.document;
    });
    return states;
}

std::optional<State> Store::Find(const std::string& path) const {
    // A print is kept under the path its document had when it was read; the folders on the way
    // may have become symlinks since, or stopped being ones.
    std::error_code error;
    const std::string asGiven = std::filesystem::absolute(path, error).lexically_normal().string();
    // Two spellings of the path are tried: AbsolutePath's, and the path made absolute and
    // lexically normalised. A file counts only if the document it records is that same spelling.
    for (const std::string& document : {AbsolutePath(path), asGiven})
        if (auto text = ReadText(FileOf(FFolder, document)))
            if (auto state = ParseState(*text); state && state->document == document) return state;
    // If neither spelling matches, every saved print is compared by file identity, which reads the
    // whole folder.
    for (State& state : Saved())
        if (std::filesystem::equivalent(state.document, path, error)) return std::move(state);
    return std::nullopt;
}

void Store::Save(const State& state) const {
    MakeFolder(FFolder);
    const std::string path = FileOf(FFolder, state.document);
    // A print from a newer version is refused before anything is written, so an older program
    // leaves it intact.
    if (auto text = ReadText(path); text && IsNewerVersion(*text))
        throw Error(Failure::StateFolder, path,
                    "holds a print saved by a newer version of the program; left as it is");
    RemoveStaleTemporaries(FFolder);
    // mkstemp replaces the six X's with a unique name, and the leading dot marks the file for
    // RemoveStaleTemporaries.
    std::string temporary = FFolder + "/." + Prefix + "XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // mode 0600: the names of the user's files
    if (fd < 0) Throw(FFolder, "cannot be written", errno);
    const std::string text = StateText(state);
    // The data is synced before the rename, so after a crash the final name holds either the old
    // text or the whole new one.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        // errno is kept before close and unlink can overwrite it.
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
    // Syncing the folder makes the rename itself survive a crash.
    SyncFolder(FFolder);
}

void Store::Forget(const std::string& document) const {
    const std::string path = FileOf(FFolder, document);
    // A document with no saved print is not an error, but any other failure to remove one is.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Throw(path, "cannot be removed", errno);
    SyncFolder(FFolder);
}

}  // namespace session
