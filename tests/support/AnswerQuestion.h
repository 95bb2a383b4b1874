// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers a question box that a window asks in a loop of its own (QMessageBox::exec).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace answer_question {

// The answers still waiting for their box. Each test ends with none: an answer left by a test that
// failed before its question came would otherwise answer the next test's.
class Waiting : public testing::EmptyTestEventListener {
public:
    static QObject& Answers() {
        static QObject* answers = [] {
            auto* holder = new QObject;
            testing::UnitTest::GetInstance()->listeners().Append(new Waiting(holder));
            return holder;
        }();
        return *answers;
    }

private:
    explicit Waiting(QObject* answers) : FAnswers(answers) {}
    void OnTestEnd(const testing::TestInfo&) override { qDeleteAll(FAnswers->children()); }
    QObject* FAnswers;
};

}  // namespace answer_question

// Answers the next question box with its button `button`, once the box is up; `asked`, if given,
// hears the question. Within the test only.
inline void AnswerNextQuestion(const char* button, QString* asked = nullptr) {
    auto* poll = new QTimer(&answer_question::Waiting::Answers());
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
