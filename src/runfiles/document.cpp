// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "document_impl.h"
#include "sound_pages.h"

namespace runfiles {
namespace {

// The header may follow some bytes of junk, as readers allow; beyond that it is not a PDF, and
// qpdf would try to "recover" one from anything.
constexpr std::size_t kHeaderWindow = 1024;

// Reads the first kHeaderWindow bytes with pread at explicit offsets, which leaves the
// descriptor's file position at 0 for the stream that reads the file afterwards. It retries on
// EINTR and stops at end of file or on any other error. An empty file gives got = 0 and so false.
bool HasPdfHeader(int fd) {
    char head[kHeaderWindow];
    std::size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = ::pread(fd, head + got, sizeof head - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return std::string_view(head, got).find("%PDF-") != std::string_view::npos;
}

// An open descriptor that closes itself unless handed on.
struct Descriptor {
    // -1 means nothing is owned; Open sets it back to -1 once fdopen has taken the descriptor.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// The name is checked with stat first so that each failure gets its own Failure. ENOENT and
// ENOTDIR give NotFound, any other errno gives Unreadable. Folders and non-regular files are
// refused before anything is opened.
Document Document::Open(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw Error(Failure::NotFound, path, "no such file", errno);
        const int error = errno;
        throw Error(Failure::Unreadable, path, std::string("cannot be read: ") + std::strerror(error),
                    error);
    }
    // The folder test comes before the general one only for its message; both give NotAFile.
    if (S_ISDIR(info.st_mode)) throw Error(Failure::NotAFile, path, "is a folder, not a PDF file");
    if (!S_ISREG(info.st_mode)) throw Error(Failure::NotAFile, path, "is not a regular file");

    // O_CLOEXEC keeps the descriptor from leaking into any child process started meanwhile.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        throw Error(Failure::Unreadable, path, std::string("cannot be read: ") + std::strerror(error),
                    error);
    }
    // Whatever the name points at now, the checks below are of the file we hold open.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw Error(Failure::NotAFile, path, "is not a regular file");
    }
    // The header is checked before qpdf sees the file.
    if (!HasPdfHeader(file.fd)) throw Error(Failure::NotPdf, path, "is not a PDF file");

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    // The identity comes from fstat of the descriptor actually held, not from the earlier stat of
    // the name.
    impl->device = info.st_dev;
    impl->inode = info.st_ino;
    std::FILE* stream = ::fdopen(file.fd, "rb");
    if (stream == nullptr) {
        const int error = errno;
        // Here the descriptor is still in `file`, so its destructor closes it.
        throw Error(Failure::Unreadable, path, std::strerror(error), error);
    }
    file.fd = -1;  // the stream owns it now, and hands it to qpdf
    // With close_file true, qpdf closes the stream and with it the descriptor. The lambda captures
    // by reference; this is sound only because Load calls it before returning.
    return Load(std::move(impl), [&](QPDF& pdf) { pdf.processFile(path.c_str(), stream, true); });
}

// A null buffer and a buffer without "%PDF-" in its first kHeaderWindow bytes both give NotPdf,
// the same window Open uses. A failing stat is ignored, and device and inode stay 0.
Document Document::FromBytes(const std::string& path, std::shared_ptr<const std::string> bytes) {
    if (!bytes ||
        std::string_view(*bytes).substr(0, kHeaderWindow).find("%PDF-") == std::string_view::npos)
        throw Error(Failure::NotPdf, path, "is not a PDF file");
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (struct stat info{}; ::stat(path.c_str(), &info) == 0) {
        impl->device = info.st_dev;
        impl->inode = info.st_ino;
    }
    // The buffer moves into impl before Load, so `data` refers to bytes the document itself keeps
    // owning.
    impl->bytes = std::move(bytes);
    const std::string& data = *impl->bytes;
    return Load(std::move(impl),
                [&](QPDF& pdf) { pdf.processMemoryFile(path.c_str(), data.data(), data.size()); });
}

template <typename Process>
Document Document::Load(std::unique_ptr<Impl> impl, Process process) {
    const std::string& path = impl->path;
    impl->pdf = std::make_unique<QPDF>();
    impl->pdf->setSuppressWarnings(true);
    try {
        process(*impl->pdf);
        // As viewers do, whatever the owner's password would unlock.
        if (!impl->pdf->allowPrintLowRes())
            throw Error(Failure::PrintForbidden, path, "its owner does not allow printing it");
        detail::CheckPageTreeDepth(*impl->pdf, path);
        QPDFPageDocumentHelper pages(*impl->pdf);
        // Copied pages leave their parents behind, so each page takes its inherited resources
        // and boxes along.
        pages.pushInheritedAttributesToPage();
        impl->pages = pages.getAllPages();
        detail::MakePagesSound(impl->pages, path);
    } catch (const Error&) {
        throw;
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password) {
            throw Error(Failure::Locked, path, "is locked with a password");
        }
        throw Error(Failure::Damaged, path,
                    "is a damaged PDF that cannot be read (" + e.getMessageDetail() + ")");
    } catch (const std::exception& e) {
        throw Error(Failure::Damaged, path,
                    std::string("is a damaged PDF that cannot be read (") + e.what() + ")");
    }
    // This check stands outside the try, so NoPages is never turned into Damaged.
    if (impl->pages.empty()) throw Error(Failure::NoPages, path, "is a PDF without pages");
    // There is one flag per page, all false, so each page's depth is checked lazily.
    impl->depthChecked.resize(impl->pages.size());
    return Document(std::move(impl));
}

// A page is marked only after CheckPageDepth returns, so a page that threw is checked again on the
// next call.
QPDFPageObjectHelper& Document::Impl::PageToCopy(std::size_t index) {
    if (!depthChecked[index]) {
        detail::CheckPageDepth(pages[index], path);
        depthChecked[index] = true;
    }
    return pages[index];
}

void Document::Impl::DrawForms() {
    // The flag is set before any work, so after an exception passes through, a later call returns
    // at once.
    if (formsDrawn) return;
    formsDrawn = true;
    QPDFAcroFormDocumentHelper forms(*pdf);
    if (!forms.hasAcroForm()) return;
    if (forms.getNeedAppearances()) {
        forms.generateAppearancesIfNeeded();
        // qpdf fills a generated appearance's text in as the stream is decoded, which copying
        // never does: its content is written out plain here.
        for (QPDFPageObjectHelper& page : pages) {
            for (QPDFAnnotationObjectHelper& widget : forms.getWidgetAnnotationsForPage(page)) {
                const std::string type = forms.getFieldForAnnotation(widget).getFieldType();
                QPDFObjectHandle look = widget.getAppearanceStream("/N");
                // Only widgets of text (/Tx) and choice (/Ch) fields whose normal appearance is a
                // stream are rewritten.
                if ((type != "/Tx" && type != "/Ch") || !look.isStream()) continue;
                // The decoded data goes back with null filter and decode parameters, so the stream
                // is stored unfiltered.
                look.replaceStreamData(look.getStreamData(qpdf_dl_generalized),
                                       QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            }
        }
    }
    // Only annotations with the print flag and with neither the invisible nor the hidden flag are
    // flattened.
    QPDFPageDocumentHelper(*pdf).flattenAnnotations(an_print, an_invisible | an_hidden);
}

Document::Document(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

const std::string& Document::Path() const { return FImpl->path; }

int Document::PageCount() const { return static_cast<int>(FImpl->pages.size()); }

}  // namespace runfiles
