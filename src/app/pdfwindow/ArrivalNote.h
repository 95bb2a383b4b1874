// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line of the PDF window that names the documents printed to the program while it could not
// offer them (a print going on, or the user kept the document shown), with a button that shows
// the list of those waiting. It asks nothing, so that a print is never interrupted.
#include <QStringList>
#include <QWidget>

class QLabel;

class ArrivalNote : public QWidget {
    Q_OBJECT

public:
    explicit ArrivalNote(QWidget* parent = nullptr);

    // Notes the document at `path`, once, and shows the line.
    void add(const QString& path);
    // Forgets them all and hides the line.
    void clear();
    bool empty() const { return m_paths.isEmpty(); }

signals:
    // The user asks to see the documents waiting.
    void listAsked();

private:
    QStringList m_paths;
    QLabel* m_text;
};
