// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The documents printed to the program and waiting in its inbox, newest first, each with its
// title and when it came: one is opened, or discarded after a question. A window of its own that
// asks for nothing, so that a print going on in the PDF window is not disturbed.
#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

class WaitingList : public QDialog {
public:
    // `open` opens a document of the list in the PDF window.
    WaitingList(std::function<void(const QString& path)> open, QWidget* parent);

    // Reads the inbox again, keeping the chosen document chosen where it is still there.
    void Refresh();
    bool Empty() const;
    // "13 декабря, 14:05": when a document came.
    static QString ArrivalText(const QDateTime& time);

protected:
    // Brought up again, the list shows the inbox as it is now.
    void changeEvent(QEvent* event) override;

private:
    QString chosen() const;
    void openChosen();
    void discardChosen();

    std::function<void(const QString&)> m_open;
    QListWidget* m_rows;
    QPushButton* m_openButton;
    QPushButton* m_discard;
};
