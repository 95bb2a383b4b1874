// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PDF the window shows and the pages per side it is planned for: what every section of the
// window reads, and what tells them when it changes.
#include <QObject>
#include <QString>
#include <optional>

#include "runfiles.h"
#include "session.h"

class OpenedPdf : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~OpenedPdf() override;

    // `path` is being read, off the window's thread, in place of the document open now, which
    // is closed.
    void startOpening(const QString& path);
    // What came of reading the file asked for last: its snapshot, opened as `document`, or none.
    void finishOpening(std::optional<session::Snapshot> snapshot,
                       std::optional<runfiles::Document> document);
    bool opening() const { return m_opening; }
    bool isOpen() const { return m_document.has_value(); }
    // The file last asked for, opened or not.
    const QString& path() const { return m_path; }
    // Only while a document is open: the file as it was read, which printing and saving use,
    // never the path again, and that snapshot opened for this thread.
    const session::Snapshot& snapshot() const { return *m_snapshot; }
    const runfiles::Document& document() const { return *m_document; }
    int pageCount() const { return isOpen() ? m_document->PageCount() : 0; }

    int perSide() const { return m_perSide; }
    void setPerSide(int perSide);
    // How the printer hands back the stack: applied to every sheet the window saves or prints.
    const runfiles::PaperPath& paper() const { return m_paper; }
    void setPaper(const runfiles::PaperPath& paper);
    runfiles::Plan plan() const { return runfiles::MakePlan(pageCount(), m_perSide); }

    // The stack beyond one booklet, as the window's stack options choose it.
    struct StackChoice {
        int signature = 0;  // sheets per signature; 0, or the whole booklet or more: one
        int copies = 1;
        double creep = 0;  // mm, sheets only
        runfiles::Paper paper = runfiles::Paper::FirstPage;  // sheets only
        bool twoSided = false;  // both sides at once, where the printer prints them
    };
    const StackChoice& stackChoice() const { return m_stack; }
    void setStackChoice(const StackChoice& choice);
    // Only while a document is open: its sheets in signatures and copies, as printed and saved.
    runfiles::Stack stack() const;
    // Everything chosen, for `output`: run files take neither the creep nor the paper.
    runfiles::Options options(runfiles::Output output) const;

signals:
    // Another document, or none, or other pages per side, paper path or stack.
    void changed();
    // Another file is being opened: what was said about the previous one no longer holds.
    void replaced();

private:
    QString m_path;
    bool m_opening = false;
    std::optional<session::Snapshot> m_snapshot;
    std::optional<runfiles::Document> m_document;
    int m_perSide = 2;
    runfiles::PaperPath m_paper;
    StackChoice m_stack;
};
