// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line of the PDF window shown for a document printed to the program: its title and an offer
// to keep it as a PDF. It owns the printed file, which it removes when let go.
#include <QWidget>

class QFile;
class QLabel;

class PrintedDocument : public QWidget {
public:
    explicit PrintedDocument(QWidget* parent = nullptr);
    ~PrintedDocument() override;

    // Takes the printed file at `path`, letting go of the one taken before unless it is the same.
    void take(const QString& path);
    // Removes the file taken, if any, and hides the line.
    void letGo();
    // The file taken; empty when there is none.
    const QString& path() const { return m_path; }
    // The print job's title: the file's name without ".pdf".
    static QString TitleOf(const QString& path);
    // The copies asked for when it was printed, which the printer's backend names after the title,
    // "TITLE (копий: 3).pdf" or "TITLE (копий: 3) (2).pdf": 1 where the name says none, and never
    // more than the stack options take.
    static int CopiesOf(const QString& path);
    // Copies the open `source` to `target` through a temporary file in the target's folder,
    // renamed into place once whole: a failed write leaves the file that was there.
    static bool SaveCopy(QFile& source, const QString& target);
    // Where the save dialog starts: the documents folder, else the home folder.
    static QString SaveFolder();

private:
    void saveAsPdf();

    QString m_path;
    QLabel* m_title;
};
