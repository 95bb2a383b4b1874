// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says for each kind of failure, in Russian: one row per kind, each with a word
// that belongs to it alone, so that two sentences swapped or one left empty show here.
#include <gtest/gtest.h>

#include <QSet>

#include "FailureText.h"
#include "PrintTexts.h"
#include "QStringPrinting.h"

namespace {

struct FileRow {
    runfiles::Failure failure;
    const char* word;
};

TEST(FailureTexts, EachFileFailureHasItsOwnSentenceNamingTheFile) {
    using runfiles::Failure;
    const FileRow rows[] = {
        {Failure::NotFound, "не найден"},
        {Failure::NotAFile, "папка"},
        {Failure::Unreadable, "прав на чтение"},
        {Failure::NotPdf, "не документ PDF"},
        {Failure::Damaged, "повреждён"},
        {Failure::NoPages, "нет ни одной страницы"},
        {Failure::Locked, "паролем"},
        {Failure::NoOutputFolder, "Папки"},
        {Failure::OutputNotWritable, "нельзя записывать"},
        {Failure::OutputExists, "уже есть"},
        {Failure::WriteFailed, "не удалось записать"},
        {Failure::BadOptions, "число страниц"},
    };
    QSet<QString> seen;
    for (const FileRow& row : rows) {
        const QString text =
            FailureText(runfiles::Error(row.failure, "/somewhere/report.pdf", "reason"));
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.word)));
        EXPECT_TRUE(text.contains(QStringLiteral("«report.pdf»")));
        EXPECT_FALSE(text.contains(QStringLiteral("/somewhere")));
        EXPECT_FALSE(seen.contains(text));
        seen.insert(text);
    }
}

struct PrintRow {
    printing::Failure failure;
    const char* word;
};

TEST(FailureTexts, EachPrintFailureHasItsOwnSentenceAndTheServersWords) {
    using printing::Failure;
    const PrintRow rows[] = {
        {Failure::NoServer, "не отвечает"},
        {Failure::NoSuchPrinter, "Такого принтера нет"},
        {Failure::NotAccepting, "не принимает"},
        {Failure::NotAllowed, "пароль"},
        {Failure::Refused, "не принял"},
        {Failure::Stopped, "остановилась"},
        {Failure::Cancelled, "отменено"},
        {Failure::Aborted, "не смогла"},
        {Failure::TimedOut, "время"},
        {Failure::WaitStopped, "Слежение"},
    };
    QSet<QString> seen;
    for (const PrintRow& row : rows) {
        PrintOutcome outcome;
        outcome.printError = printing::Error(row.failure, "server's own words");
        const QString text = PrintFailureText(outcome);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.word)));
        EXPECT_TRUE(text.endsWith(QString::fromUtf8("Ответ сервера печати: server's own words")));
        const QString sentence = text.section(QString::fromUtf8(" Ответ сервера"), 0, 0);
        EXPECT_FALSE(sentence.isEmpty());
        EXPECT_FALSE(seen.contains(sentence));
        seen.insert(sentence);
    }
    // A file the print could not be made of is said as the file's failure.
    PrintOutcome file;
    file.fileError = runfiles::Error(runfiles::Failure::Damaged, "/d/book.pdf", "bad");
    EXPECT_EQ(PrintFailureText(file), FailureText(*file.fileError));
}

TEST(FailureTexts, EachPrintSessionFailureHasItsOwnSentenceNamingTheFile) {
    using session::Failure;
    const std::pair<Failure, const char*> rows[] = {{Failure::Changed, "изменился"},
                                                    {Failure::NoSession, "нет начатой печати"},
                                                    {Failure::StateFolder, "не удалось сохранить"}};
    QSet<QString> seen;
    for (const auto& [failure, word] : rows) {
        const QString text = SessionFailureText(session::Error(failure, "/d/report.pdf", "why"));
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QString::fromUtf8(word)));
        EXPECT_TRUE(text.contains(QStringLiteral("«report.pdf»")));
        EXPECT_FALSE(seen.contains(text));
        seen.insert(text);
    }
    PrintOutcome outcome;
    outcome.sessionError = session::Error(Failure::Changed, "/d/report.pdf", "why");
    EXPECT_EQ(PrintFailureText(outcome), SessionFailureText(*outcome.sessionError));
}

TEST(FailureTexts, SheetsAreCountedInRussian) {
    const std::pair<int, const char*> rows[] = {
        {1, "1 лист"},       {2, "2 листа"},      {4, "4 листа"},  {5, "5 листов"},
        {11, "11 листов"},   {12, "12 листов"},   {21, "21 лист"}, {22, "22 листа"},
        {111, "111 листов"}, {1002, "1002 листа"}};
    for (const auto& [sheets, text] : rows) EXPECT_EQ(SheetCount(sheets), QString::fromUtf8(text));
}

}  // namespace
