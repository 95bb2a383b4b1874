// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenedPdf.h"

#include <QThreadPool>
#include <memory>
#include <utility>

namespace {

// A large document takes a while to free (half a second for 20,000 pages): Qt's pool does it,
// so that neither closing the window nor opening another file waits for it. The pool is waited
// for when the program ends.
void FreeElsewhere(std::optional<runfiles::Document> document) {
    if (!document) return;
    auto going = std::make_shared<std::optional<runfiles::Document>>(std::move(document));
    QThreadPool::globalInstance()->start([going] { going->reset(); });
}

}  // namespace

OpenedPdf::~OpenedPdf() { FreeElsewhere(std::exchange(m_document, std::nullopt)); }

void OpenedPdf::startOpening(const QString& path) {
    m_path = path;
    m_opening = true;
    FreeElsewhere(std::exchange(m_document, std::nullopt));
    m_snapshot.reset();
    emit replaced();
    emit changed();
}

void OpenedPdf::finishOpening(std::optional<session::Snapshot> snapshot,
                              std::optional<runfiles::Document> document) {
    m_opening = false;
    m_snapshot = std::move(snapshot);
    m_document = m_snapshot ? std::move(document) : std::nullopt;
    emit changed();
}

void OpenedPdf::setPerSide(int perSide) {
    if (perSide == m_perSide) return;
    m_perSide = perSide;
    emit changed();
}

void OpenedPdf::setPaper(const runfiles::PaperPath& paper) {
    if (paper.reverseBacks == m_paper.reverseBacks && paper.turnBacks == m_paper.turnBacks) return;
    m_paper = paper;
    emit changed();
}

void OpenedPdf::setStackChoice(const StackChoice& choice) {
    if (choice.signature == m_stack.signature && choice.copies == m_stack.copies &&
        choice.creep == m_stack.creep && choice.paper == m_stack.paper &&
        choice.twoSided == m_stack.twoSided)
        return;
    m_stack = choice;
    emit changed();
}

runfiles::Stack OpenedPdf::stack() const {
    return runfiles::MakeStack(pageCount(), options(runfiles::Output::Sheets));
}

runfiles::Options OpenedPdf::options(runfiles::Output output) const {
    runfiles::Options options;
    options.perSide = m_perSide;
    options.output = output;
    options.paper = m_paper;
    // A signature of the whole booklet or more is the booklet itself: fewer pages per side can
    // leave a signature chosen before longer than the booklet.
    options.signature = isOpen() && m_stack.signature < plan().sheets ? m_stack.signature : 0;
    options.copies = m_stack.copies;
    if (output == runfiles::Output::Sheets) {
        options.creep = m_stack.creep;
        options.sheetPaper = m_stack.paper;
    }
    return options;
}
