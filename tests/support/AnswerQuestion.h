// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers a question box that a window asks in a loop of its own (QMessageBox::exec).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Answers the next question box with its button `button`, once the box is up; `asked`, if given,
// hears the question.
inline void AnswerNextQuestion(const char* button, QString* asked = nullptr) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, asked, text = QString::fromUtf8(button)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (asked) *asked = box->text();
        for (QAbstractButton* choice : box->buttons())
            if (choice->text() == text) {
                poll->deleteLater();
                choice->click();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString() << " in " << box->text().toStdString();
        poll->deleteLater();
        box->reject();
    });
    poll->start(20);
}
