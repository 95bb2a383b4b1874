// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A queue that wants a password, asked in a dialog of the window on behalf of a worker thread that
// waits for the answer. The wait ends with the dialog, or with the worker's stop, so that closing
// the window never waits on the question. The password goes to the print server for one request
// and is kept nowhere: the field is emptied as it is read.
#include <QDialog>
#include <string>

#include "Worker.h"
#include "printing.h"

class QLineEdit;

class PasswordDialog : public QDialog {
    Q_OBJECT

public:
    PasswordDialog(const printing::PasswordRequest& request, QWidget* parent);
    // The password typed, taken out of the field.
    std::string takePassword();

private:
    QLineEdit* m_password;
};

// A prompt for the connections of the worker behind `link`: a dialog over `receiver`'s window,
// shown on its thread (`receiver` is the one the worker posts to). Cancel, or the worker's stop,
// gives up, and the request then fails as NotAllowed.
printing::PasswordPrompt AskInDialog(QWidget* receiver, const WorkerLink& link);
