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
        {Failure::PrintForbidden, "запретил"},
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
        EXPECT_TRUE(text.endsWith(QString::fromUtf8("Ответ сервера печати: server's own words.")));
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
    const std::pair<int, const char*> each[] = {{1, "по 1 странице"},   {2, "по 2 страницы"},
                                                {4, "по 4 страницы"},   {8, "по 8 страниц"},
                                                {16, "по 16 страниц"},  {21, "по 21 странице"},
                                                {32, "по 32 страницы"}, {112, "по 112 страниц"}};
    for (const auto& [pages, text] : each) EXPECT_EQ(PagesEach(pages), QString::fromUtf8(text));
}

TEST(FailureTexts, TheServersReasonClosesAsASentence) {
    const std::pair<const char*, const char*> rows[] = {
        {"Forbidden", "Ответ сервера печати: Forbidden."},
        {"Printer is busy.", "Ответ сервера печати: Printer is busy."},
        {"Really?", "Ответ сервера печати: Really?"}};
    for (const auto& [detail, end] : rows) {
        PrintOutcome outcome;
        outcome.printError = printing::Error(printing::Failure::Refused, detail);
        EXPECT_TRUE(PrintFailureText(outcome).endsWith(QString::fromUtf8(end)))
            << PrintFailureText(outcome).toStdString();
    }
    PrintOutcome silent;
    silent.printError = printing::Error(printing::Failure::Refused, "");
    EXPECT_EQ(PrintFailureText(silent), QString::fromUtf8("Сервер печати не принял задание."));
}

TEST(FailureTexts, ARunAndItsVerbAgreeInNumberAndGender) {
    using runfiles::Run;
    const struct {
        Run run;
        int sheet;
        const char* said;
    } rows[] = {{Run::Front, 0, "Лицевые стороны переданы"},
                {Run::Back, 0, "Обороты переданы"},
                {Run::Front, 3, "Лицевая сторона листа 3 передана"},
                {Run::Back, 3, "Оборот листа 3 передан"}};
    for (const auto& row : rows)
        EXPECT_EQ(RunLabel(row.run, row.sheet) + QLatin1Char(' ') +
                      RunAgreed(row.run, row.sheet, "переданы", "передана", "передан"),
                  QString::fromUtf8(row.said));
}

}  // namespace
