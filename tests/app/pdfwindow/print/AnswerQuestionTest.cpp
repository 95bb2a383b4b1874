// SPDX-License-Identifier: GPL-3.0-or-later
// An answer a test queued and never used goes with that test: this suite runs in one process, and
// a spilled answer would answer the next test's question. The two tests run in this order.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "AnswerQuestion.h"

namespace {

// Fails, or ends, before the question it expected comes.
TEST(QueuedAnswers, OneLeftByATestThatEndsBeforeItsQuestion) { AnswerNextQuestion("Да"); }

TEST(QueuedAnswers, AnswerNoLaterTestsQuestion) {
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("Вопрос этого теста"));
    box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* own = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    // Due after any answer still polling: Qt fires timers in the order they are due.
    QTimer::singleShot(100, own, &QPushButton::click);
    box.exec();
    EXPECT_EQ(box.clickedButton(), own) << "answered by an earlier test";
}

}  // namespace
