// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving the two runs beside the PDF, or where the user says: as run files (one document page
// per PDF page) or as sheets. The writing runs off the window's thread; the section shows it
// busy meanwhile and what came of it afterwards.
#include <QFutureWatcher>
#include <QWidget>

#include "BackgroundWrite.h"

class OpenedPdf;
class QLabel;
class QProgressBar;
class QPushButton;

// The two names for the file chosen in the save dialog: "X.front.pdf" and "X.back.pdf" beside
// it, X being its name without ".pdf" and without ".front" or ".back" (so "X.sheets.front.pdf"
// gives "X.sheets.back.pdf").
runfiles::OutputNames OutputPairFor(const QString& chosen);

class SaveSection : public QWidget {
    Q_OBJECT

public:
    explicit SaveSection(const OpenedPdf& pdf, QWidget* parent = nullptr);

    // Asks where to save in a save dialog that proposes STEM.front.pdf (run files) or
    // STEM.sheets.front.pdf (sheets) beside the PDF, asks before replacing files that exist
    // ("no" shows the dialog again), then saves.
    void chooseAndSave(runfiles::Output output);
    // Starts writing both runs to `names`; `saved` tells when it is done.
    void save(runfiles::Output output, const runfiles::OutputNames& names,
              runfiles::Overwrite overwrite);
    // From the start of a save until its outcome is shown.
    bool busy() const { return m_busy; }

signals:
    void problem(const QString& text);
    void saved(bool ok);

private:
    void refresh();
    void finished();
    // The file chosen in a save dialog showing `shown`; empty when cancelled.
    QString askWhereToSave(runfiles::Output output, const QString& shown);

    const OpenedPdf& m_pdf;
    QPushButton* m_runs;
    QPushButton* m_sheets;
    QLabel* m_runsHint;  // who places the pages on the sheet, for each kind
    QLabel* m_sheetsHint;
    QProgressBar* m_progress;
    QLabel* m_status;
    QFutureWatcher<WriteOutcome> m_watcher;
    runfiles::OutputNames m_writing;
    bool m_busy = false;
};
