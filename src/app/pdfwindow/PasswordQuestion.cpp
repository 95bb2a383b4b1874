// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordQuestion.h"

#include <string.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// Builds the question the dialog asks: it names the print server when the request names no
// printer, else the printer. Any attempt after the first, such as attempt 2, is prefixed with a
// note that the last password did not fit.
QString Question(const printing::PasswordRequest& request) {
    const QString user = QString::fromStdString(request.user);
    QString text = request.printer.empty()
                       ? QString::fromUtf8("Сервер печати «%1» просит пароль пользователя «%2».")
                             .arg(QString::fromStdString(request.server), user)
                       : QString::fromUtf8(
                             "Чтобы печатать на принтере «%1», сервер печати просит пароль "
                             "пользователя «%2».")
                             .arg(QString::fromStdString(request.printer), user);
    if (request.attempt > 1) text = QString::fromUtf8("Пароль не подошёл. ") + text;
    return text;
}

// What the dialog answers the waiting worker.
struct Answer {
    // Guards done and password, which the dialog's thread writes and the worker reads.
    std::mutex mutex;
    std::condition_variable_any given;
    bool done = false;
    std::optional<std::string> password;

    // Stores the answer and marks it done under the lock, then wakes the waiting worker. A nullopt
    // means the user cancelled.
    void give(std::optional<std::string> typed) {
        {
            const std::lock_guard lock(mutex);
            password = std::move(typed);
            done = true;
        }
        given.notify_all();
    }
};

}  // namespace

PasswordDialog::PasswordDialog(const printing::PasswordRequest& request, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("printPassword"));
    setWindowTitle(QString::fromUtf8("Пароль для печати"));
    auto* question = new QLabel(Question(request));
    question->setObjectName(QStringLiteral("passwordQuestion"));
    question->setWordWrap(true);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* note = new QLabel(
        QString::fromUtf8("Пароль уходит серверу печати с этим запросом и нигде не хранится."));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(m_password);
    layout->addWidget(note);
    layout->addWidget(buttons);
    m_password->setFocus();
}

// Reads the field, then empties it and overwrites this copy's characters with zeros, so the text
// is left only in the returned string.
std::string PasswordDialog::takePassword() {
    QString typed = m_password->text();
    m_password->clear();
    std::string password = typed.toStdString();
    typed.fill(QChar(u'\0'));
    return password;
}

// The returned prompt runs on the worker thread. It posts the dialog to the receiver's thread and
// blocks until the dialog ends or the worker is stopped.
printing::PasswordPrompt AskInDialog(QWidget* receiver, const WorkerLink& link) {
    return [receiver, link](const printing::PasswordRequest& request) {
        // Shared, because the dialog can still finish after a stopped worker has stopped waiting
        // and returned.
        auto answer = std::make_shared<Answer>();
        // Delivered only while the receiver lives and the worker has not been told to stop.
        link.post([receiver, request, answer] {
            auto* dialog = new PasswordDialog(request, receiver->window());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            // finished comes on both OK and Cancel. Only an accepted dialog gives the taken
            // password.
            QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
                answer->give(result == QDialog::Accepted
                                 ? std::optional<std::string>(dialog->takePassword())
                                 : std::nullopt);
            });
            // open() returns at once, so the posted call never blocks the receiver's event loop
            // while the user types.
            dialog->open();
        });
        std::unique_lock lock(answer->mutex);
        // Ends when done is set or the worker's stop is requested, and the predicate is checked
        // under the lock.
        answer->given.wait(lock, link.stop(), [&] { return answer->done; });
        std::optional<std::string> password;
        // After a stop, done may still be false, and the prompt then returns nullopt.
        if (answer->done && answer->password) {
            password = *answer->password;
            // Zeroes the shared copy once the password is copied out.
            explicit_bzero(answer->password->data(), answer->password->size());
        }
        return password;
    };
}
