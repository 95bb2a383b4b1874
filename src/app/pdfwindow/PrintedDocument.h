// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line of the PDF window shown for a document printed to the program: its title and an offer
// to keep it as a PDF. It owns the printed file, which it removes when let go.
#include <QWidget>

class QLabel;

class PrintedDocument : public QWidget {
public:
    explicit PrintedDocument(QWidget* parent = nullptr);
    ~PrintedDocument() override;

    // Takes the printed file at `path`, letting go of the one taken before unless it is the same.
    void take(const QString& path);
    // Removes the file taken, if any, and hides the line.
    void letGo();
    // The print job's title: the file's name without ".pdf".
    static QString TitleOf(const QString& path);

private:
    void saveAsPdf();

    QString m_path;
    QLabel* m_title;
};
