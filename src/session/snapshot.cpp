// SPDX-License-Identifier: GPL-3.0-or-later
#include <qpdf/QPDFCryptoProvider.hh>
#include <qpdf/QUtil.hh>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "document_read.h"
#include "session.h"
#include "snapshot_digest.h"

namespace session {
namespace {

std::string Seconds(std::chrono::milliseconds time) {
    return std::to_string((time.count() + 999) / 1000) + " s";
}

// A file that gave no byte within the deadline: its medium hangs, or what it is never ends.
Error NotAnswering(const std::string& path, const ReadControl& read, const char* now) {
    return Error(Failure::Unreachable, path,
                 std::string("cannot be read") + now + ": it gave nothing for " +
                     Seconds(read.stall) + "; the disk or medium it is on does not answer",
                 ETIMEDOUT);
}

// Says what is wrong with a file that cannot be read as a PDF, in runfiles' words.
[[noreturn]] void ThrowWhyUnreadable(const std::string& path, int error, const ReadControl& read) {
    // Asked again, a file that hangs would hang the asker.
    if (error == ETIMEDOUT) throw NotAnswering(path, read, "");
    runfiles::Document::Open(path);
    throw runfiles::Error(runfiles::Failure::Unreadable, path,
                          std::string("cannot be read: ") + std::strerror(error), error);
}

std::string ReadAll(const std::string& path, const ReadControl& read) {
    DocumentBytes got = ReadDocumentBytes(path, read);
    if (!got.bytes) ThrowWhyUnreadable(path, got.error, read);
    return std::move(*got.bytes);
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
std::string ReadAgain(const std::string& path, const ReadControl& read) {
    DocumentBytes got = ReadDocumentBytes(path, read);
    if (got.error == ETIMEDOUT) throw NotAnswering(path, read, " now");
    if (!got.bytes)
        throw Error(Failure::Unreachable, path, "cannot be read now: " + CauseOf(got.error),
                    got.error);
    return std::move(*got.bytes);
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

Snapshot Snapshot::Take(const std::string& path, const ReadControl& read) {
    Snapshot snapshot;
    snapshot.FPath = AbsolutePath(path);
    snapshot.FBytes = std::make_shared<const std::string>(ReadAll(path, read));
    snapshot.FDigest = session::Digest(*snapshot.FBytes);
    // Errors name the file as the caller did.
    snapshot.FPageCount = runfiles::Document::FromBytes(path, snapshot.FBytes).PageCount();
    return snapshot;
}

runfiles::Document Snapshot::Open() const { return runfiles::Document::FromBytes(FPath, FBytes); }

Snapshot Snapshot::Again(const std::string& path, std::uint64_t size, const std::string& digest,
                         const ReadControl& read) {
    Snapshot snapshot;
    snapshot.FPath = path;
    snapshot.FBytes = std::make_shared<const std::string>(ReadAgain(path, read));
    snapshot.FDigest = session::Digest(*snapshot.FBytes);
    if (snapshot.Size() != size || snapshot.FDigest != digest) throw ChangedError(path);
    snapshot.FPageCount = snapshot.Open().PageCount();
    return snapshot;
}

void Snapshot::CheckUnchanged(const ReadControl& read) const {
    const std::string now = ReadAgain(FPath, read);
    if (now.size() != FBytes->size() || session::Digest(now) != FDigest) throw ChangedError(FPath);
}

}  // namespace session
