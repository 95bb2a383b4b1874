// SPDX-License-Identifier: GPL-3.0-or-later
#include <qpdf/QPDFCryptoProvider.hh>
#include <qpdf/QUtil.hh>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "session.h"
#include "snapshot_digest.h"

namespace session {
namespace {

// Says what is wrong with a file that cannot be read as a PDF, in runfiles' words.
[[noreturn]] void ThrowWhyUnreadable(const std::string& path, int error) {
    runfiles::Document::Open(path);
    throw runfiles::Error(runfiles::Failure::Unreadable, path,
                          std::string("cannot be read: ") + std::strerror(error), error);
}

// The whole file, read through one descriptor: what the fronts are made of is what was read.
// Nothing and `error` set when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = EISDIR;
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(got + 65536);  // the file grew meanwhile
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::string ReadAll(const std::string& path) {
    int error = 0;
    std::optional<std::string> bytes = ReadBytes(path, error);
    if (!bytes) ThrowWhyUnreadable(path, error);
    return std::move(*bytes);
}

// Why a file is out of reach, in the words a person reads.
std::string CauseOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return "no such file";
        case EACCES:
        case EPERM: return "permission denied";
        case EISDIR: return "not a file";
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case ESTALE: return "the disk or medium it is on is not there";
        default: return std::strerror(error);
    }
}

// The bytes at `path` for a file that was read before: Error(Unreachable) when they cannot be
// read now; the print waits for the file to come back.
std::string ReadAgain(const std::string& path) {
    int error = 0;
    std::optional<std::string> bytes = ReadBytes(path, error);
    if (!bytes)
        throw Error(Failure::Unreachable, path, "cannot be read now: " + CauseOf(error), error);
    return std::move(*bytes);
}

}  // namespace

std::string Digest(const std::string& bytes) {
    auto sha = QPDFCryptoProvider::getImpl();
    sha->SHA2_init(256);
    sha->SHA2_update(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    sha->SHA2_finalize();
    return QUtil::hex_encode(sha->SHA2_digest());
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
    if (error) absolute = std::filesystem::absolute(path, error).lexically_normal();
    return error ? path : absolute.string();
}

Error ChangedError(const std::string& path, const std::string& cause) {
    return Error(Failure::Changed, path,
                 "the file has changed since the fronts" +
                     (cause.empty() ? std::string() : " (" + cause + ")"));
}

Snapshot Snapshot::Take(const std::string& path) {
    Snapshot snapshot;
    snapshot.FPath = AbsolutePath(path);
    snapshot.FBytes = std::make_shared<const std::string>(ReadAll(path));
    snapshot.FDigest = session::Digest(*snapshot.FBytes);
    // Errors name the file as the caller did.
    snapshot.FPageCount = runfiles::Document::FromBytes(path, snapshot.FBytes).PageCount();
    return snapshot;
}

runfiles::Document Snapshot::Open() const { return runfiles::Document::FromBytes(FPath, FBytes); }

Snapshot Snapshot::Again(const std::string& path, std::uint64_t size, const std::string& digest) {
    Snapshot snapshot;
    snapshot.FPath = path;
    snapshot.FBytes = std::make_shared<const std::string>(ReadAgain(path));
    snapshot.FDigest = session::Digest(*snapshot.FBytes);
    if (snapshot.Size() != size || snapshot.FDigest != digest) throw ChangedError(path);
    snapshot.FPageCount = snapshot.Open().PageCount();
    return snapshot;
}

void Snapshot::CheckUnchanged() const {
    const std::string now = ReadAgain(FPath);
    if (now.size() != FBytes->size() || session::Digest(now) != FDigest) throw ChangedError(FPath);
}

}  // namespace session
