// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says for each kind of failure, in Russian: one row per cause, each with words
// that belong to it alone and with what to do next, so that two sentences swapped, one left
// empty or English left inside show here.
#include <gtest/gtest.h>

#include <QSet>
#include <cerrno>
#include <new>
#include <stdexcept>

#include "FailureText.h"
#include "PrintFlowTexts.h"
#include "PrintMessages.h"
#include "PrintTexts.h"
#include "QStringPrinting.h"
#include "ReadDocument.h"
#include "RussianText.h"
#include "SaveTexts.h"

namespace {

// One row of the file-failure table: a name for the trace, the error to render, and two fragments
// that FailureText must both contain. The cause fragment is meant to belong to this row alone. The
// uniqueness check in the loop catches two rows that render the same whole text, but not two rows
// that share a fragment.
struct FileRow {
    const char* name;
    runfiles::Error error;
    const char* cause;  // words that belong to this row alone
    const char* next;   // what to do about it
};

TEST(FailureTexts, EachFileFailureSaysItsOwnCauseAndWhatToDo) {
    using runfiles::Failure;
    using runfiles::Option;
    // The folder part is there only to be missing: every text must name the file as «report.pdf»
    // and never show "/somewhere". A text that printed the whole path would fail every row.
    const std::string path = "/somewhere/report.pdf";
    // The three Unreadable rows differ only in errno (EACCES, EIO, EOVERFLOW) and must still give
    // three distinct texts with three different causes, so the errno, not only the failure kind,
    // picks the sentence. Rows built from an Option are refused options: the loop reads their
    // failure() as BadOptions and their option() to tell them apart.
    const FileRow rows[] = {
        {"NotFound", {Failure::NotFound, path, "no such file", ENOENT}, "не найден", "откройте"},
        {"NotAFile", {Failure::NotAFile, path, "is a folder"}, "папка", "Выберите"},
        {"NoPermission",
         {Failure::Unreadable, path, "cannot be read", EACCES},
         "прав на чтение",
         "владельца"},
        {"MediumGone",
         {Failure::Unreadable, path, "cannot be read", EIO},
         "не подключён",
         "Подключите"},
        {"OtherReadError",
         {Failure::Unreadable, path, "cannot be read", EOVERFLOW},
         "не удаётся прочитать",
         "откройте"},
        {"NotPdf", {Failure::NotPdf, path, "is not a PDF"}, "не документ PDF", "Выберите"},
        {"Damaged", {Failure::Damaged, path, "bad"}, "повреждён", "сохраните"},
        {"NoPages", {Failure::NoPages, path, "none"}, "нет ни одной страницы", "Выберите"},
        {"Locked", {Failure::Locked, path, "password"}, "паролем", "Снимите"},
        {"PrintForbidden", {Failure::PrintForbidden, path, "no"}, "запретил", "Попросите"},
        {"NoOutputFolder",
         {Failure::NoOutputFolder, path, "no"},
         "Папка для файла «report.pdf» не существует",
         "другую папку"},
        {"OutputNotWritable",
         {Failure::OutputNotWritable, path, "no"},
         "нельзя записывать",
         "другую папку"},
        {"OutputExists",
         {Failure::OutputExists, path, "exists"},
         "Файл «report.pdf» уже существует и не изменён",
         "другое имя"},
        {"WriteFailed",
         {Failure::WriteFailed, path, "disk full"},
         "не удалось записать",
         "Освободите"},
        {"PerSide", {Option::PerSide, path, "2, 4 or 8"}, "страниц на стороне", "2, 4 или 8"},
        {"PageCount",
         {Option::PageCount, path, "too many pages"},
         "слишком много страниц",
         "Разделите"},
        {"Signature", {Option::Signature, path, "does not fit"}, "Тетрадь", "тетради поменьше"},
        {"Copies", {Option::Copies, path, "too many copies"}, "экземпляров", "Уменьшите"},
        {"Creep",
         {Option::Creep, path, "a creep of 1.0 mm"},
         "Сдвиг страниц к сгибу",
         "толщину бумаги"},
        {"SheetShape", {Option::SheetShape, path, "sheets only"}, "только листы", "Сохраните"},
        {"Sheet", {Option::Sheet, path, "no sheet 9"}, "нет такого листа", "Выберите"},
        {"OutputPath", {Option::OutputPath, path, "is the input"}, "поверх", "другое имя"},
        {"UnnamedOption", {Failure::BadOptions, path, "bad"}, "не подходят", "Измените"},
    };
    // Collects each rendered text. A text met a second time means two causes read alike to the
    // user, which fails whatever the order of the rows.
    QSet<QString> seen;
    for (const FileRow& row : rows) {
        const QString text = FailureText(row.error);
        SCOPED_TRACE(std::string(row.name) + ": " + text.toStdString());
        // Only containment is checked, so the wording around each fragment may change freely;
        // rewording or dropping a fragment fails here.
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.cause)));
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.next)));
        EXPECT_TRUE(text.contains(QStringLiteral("«report.pdf»")));
        EXPECT_FALSE(text.contains(QStringLiteral("/somewhere")));
        // Every error here carries an English detail such as "disk full", yet each text must pass
        // RussianOutsideQuotes.
        EXPECT_TRUE(RussianOutsideQuotes(text));
        // A refused option is said as itself, never as another one.
        if (row.error.failure() == Failure::BadOptions && row.error.option() != Option::PerSide) {
            EXPECT_FALSE(text.contains(QString::fromUtf8("страниц на")));
        }
        // Checked before the insert, so the first text is never compared with itself.
        EXPECT_FALSE(seen.contains(text));
        seen.insert(text);
    }
}

// Whatever a read throws, the window says it in Russian with what to do; a library's or the
// system's English words come only quoted, after the Russian sentence.
TEST(FailureTexts, EveryReadFailureIsSaidInRussianWithWhatToDo) {
    // Each row must name «report.pdf», including the rows whose exception carries no path at all
    // (bad_alloc, runtime_error, the int 42). For those rows the name can only come from this
    // argument.
    const QString path = QStringLiteral("/d/report.pdf");
    // Rows hold std::exception_ptr so that one function is fed unrelated thrown types: the
    // library's Error types, std::bad_alloc, a plain std::runtime_error, and even an int, as a
    // catch-all handler would see them.
    const struct {
        const char* name;
        std::exception_ptr error;
        const char* cause;
        const char* next;
        const char* quoted = nullptr;  // the English detail shown after the Russian sentence
    } rows[] = {
        {"Damaged",
         std::make_exception_ptr(runfiles::Error(runfiles::Failure::Damaged, "/d/report.pdf", "x")),
         "повреждён", "сохраните"},
        {"MediumHangs",
         std::make_exception_ptr(session::Error(session::Failure::Unreachable, "/d/report.pdf",
                                                "it gave nothing for 30 s", ETIMEDOUT)),
         "не отвечает", "откройте файл снова"},
        {"ReadStopped",
         std::make_exception_ptr(
             printing::Error(printing::Failure::WaitStopped, "reading the file was stopped")),
         "прервано", "Откройте его снова"},
        {"NoMemory", std::make_exception_ptr(std::bad_alloc()), "памяти",
         "Закройте другие программы"},
        {"LibrarysOwnWords",
         std::make_exception_ptr(std::runtime_error("qpdf: unexpected object type")),
         "непредвиденной ошибки", "Откройте его снова", "qpdf: unexpected object type"},
        {"NothingKnown", std::make_exception_ptr(42), "непредвиденной ошибки",
         "Откройте его снова"},
    };
    for (const auto& row : rows) {
        const QString text = ReadFailureText(row.error, path);
        SCOPED_TRACE(std::string(row.name) + ": " + text.toStdString());
        // The cause is looked up first, and the next step must stand after it, so the order
        // "cause, then what to do" is enforced. If the cause is missing, the index is -1 and
        // EXPECT_GE fails even when the next-step check passes.
        const qsizetype cause = text.indexOf(QString::fromUtf8(row.cause));
        EXPECT_GE(cause, 0);
        EXPECT_GT(text.indexOf(QString::fromUtf8(row.next)), cause);
        EXPECT_TRUE(text.contains(QStringLiteral("«report.pdf»")));
        EXPECT_TRUE(RussianOutsideQuotes(text));
        // Only the runtime_error row sets quoted. Its words must appear inside «» and after the
        // Russian cause, so a library's message is never the first thing read.
        if (row.quoted) {
            EXPECT_GT(text.indexOf(QString::fromUtf8("«%1»").arg(QString::fromUtf8(row.quoted))),
                      cause);
        }
    }
}

// A failure no library foresees is said in Russian with what to do; its own English words are
// quoted after the Russian sentence, and left out where they say nothing.
TEST(FailureTexts, AnUnforeseenFailureIsSaidInRussianItsOwnWordsQuoted) {
    // The two lambdas reach the same kind of text through two entry points: a PrintOutcome with
    // only `unexpected` set, and NotSavedText. "Повторить" is the button label that the print text
    // must quote as the next step.
    const auto printing = [](const char* detail) {
        PrintOutcome outcome;
        outcome.unexpected = QString::fromUtf8(detail);
        return PrintFailureText(outcome, QString::fromUtf8("Повторить"));
    };
    const auto saving = [](const char* detail) { return NotSavedText(QString::fromUtf8(detail)); };
    const struct {
        const char* name;
        QString text;
        const char* what;
        const char* next;
        // A null here marks the detail "?", which says nothing. The text must then contain no "?"
        // anywhere, so the detail was dropped rather than quoted.
        const char* quoted;  // nullptr: nothing quoted
    } rows[] = {
        {"PrintWithWords", printing("std::bad_cast"), "Печать не удалась", "«Повторить»",
         "std::bad_cast"},
        {"PrintWithout", printing("?"), "Печать не удалась", "«Повторить»", nullptr},
        {"SaveWithWords", saving("std::bad_alloc"), "Файлы не сохранены", "Сохраните снова",
         "std::bad_alloc"},
        {"SaveWithout", saving("?"), "Файлы не сохранены", "Сохраните снова", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ": " + row.text.toStdString());
        EXPECT_TRUE(row.text.startsWith(QString::fromUtf8(row.what)));
        EXPECT_TRUE(row.text.contains(QString::fromUtf8(row.next)));
        EXPECT_TRUE(RussianOutsideQuotes(row.text));
        if (row.quoted) {
            EXPECT_TRUE(row.text.contains(QString::fromUtf8("«%1»").arg(row.quoted)));
        } else {
            EXPECT_FALSE(row.text.contains(QStringLiteral("?")));
        }
    }
}

// A refused option keeps its name when the print session says which file it concerns.
TEST(FailureTexts, AnOptionRefusedWithinAPrintKeepsItsName) {
    // An option error is built with an empty path and then given a file by the two-argument
    // constructor. The wrapped error must keep option Creep and failure BadOptions. what() becomes
    // "path: detail", here "/d/book.pdf: a creep of 1.0 mm".
    const runfiles::Error refused(runfiles::Option::Creep, {}, "a creep of 1.0 mm");
    const runfiles::Error named(refused, "/d/book.pdf");
    EXPECT_EQ(named.option(), runfiles::Option::Creep);
    EXPECT_EQ(named.failure(), runfiles::Failure::BadOptions);
    EXPECT_TRUE(FailureText(named).contains(QString::fromUtf8("Сдвиг страниц к сгибу")));
    EXPECT_EQ(std::string(named.what()), "/d/book.pdf: a creep of 1.0 mm");
}

// `never` holds a fragment whose presence would make the row claim something false. For example,
// "может ещё" must not appear for a job that was cancelled, nor "снято" for one that was not.
struct ServerRow {
    const char* name;
    printing::Error error;
    const char* said;  // the cause, then what to do, in that order
    const char* then;
    const char* never = nullptr;  // what this row must not claim
};

// Wraps a plain printing::Error in the four-argument constructor, together with the fixed 7, a
// JobLeft and a cancel detail (empty by default). The Stopped and TimedOut rows are built this
// way.
printing::Error Left(printing::Failure failure, const char* detail, printing::JobLeft left,
                     const char* cancelDetail = "") {
    return printing::Error(printing::Error(failure, detail), 7, left, cancelDetail);
}

TEST(FailureTexts, EachPrintServerFailureSaysItsCauseInRussianAndWhatToDo) {
    using printing::Failure;
    using printing::JobLeft;
    // The three NotAllowed rows differ only in detail ("Forbidden", "Unauthorized",
    // "client-error-not-authorized") and must give three different texts, so the server's words
    // choose between no permission, a password, and a general refusal. The two PrinterStopped rows
    // differ only in JobLeft.
    const ServerRow rows[] = {
        {"NoAnswer",
         {Failure::NoServer, "/run/cups/cups.sock: no answer within 2000 ms"},
         "Сервер печати не отвечает.",
         "служба печати запущена"},
        {"NoSuchQueue",
         {Failure::NoSuchPrinter, "The printer or class does not exist."},
         "Такого принтера нет",
         "выберите принтер"},
        {"NotAccepting",
         {Failure::NotAccepting, "Destination \"booklet\" is not accepting jobs."},
         "не принимает заданий",
         "Включите приём заданий"},
        {"Forbidden", {Failure::NotAllowed, "Forbidden"}, "не разрешает вам", "администратор"},
        {"Unauthorized", {Failure::NotAllowed, "Unauthorized"}, "пароля", "введите верный пароль"},
        {"NotAllowed",
         {Failure::NotAllowed, "client-error-not-authorized"},
         "не разрешил печать",
         "администратор"},
        {"PrinterStopped",
         Left(Failure::Stopped, "printer-stopped; the printer is stopped", JobLeft::Cancelled),
         "Принтер остановлен на сервере печати, поэтому задание снято.",
         "Устраните причину и нажмите «Повторить».", "может ещё"},
        {"PrinterStoppedJobLeft",
         Left(Failure::Stopped, "printer-stopped; the printer is stopped", JobLeft::NotCancelled,
              "Forbidden"),
         "Принтер остановлен на сервере печати", "может ещё напечататься", "снято"},
        {"JobStopped", Left(Failure::Stopped, "job-stopped; Filter failed", JobLeft::Cancelled),
         "Задание остановилось на сервере печати, поэтому оно снято.", "Устраните причину"},
        {"TimedOut", Left(Failure::TimedOut, "job-printing", JobLeft::Cancelled), "не закончилось",
         "снято"},
        {"CancelledByUser",
         {Failure::Cancelled, "job-canceled-by-user"},
         "отменено",
         "пользователь"},
        {"Aborted", {Failure::Aborted, "aborted-by-system"}, "не смогла напечатать", "Проверьте"},
        {"Refused", {Failure::Refused, "client-error-bad-request"}, "не принял", "«Повторить»"},
        {"WaitStopped", {Failure::WaitStopped, "nothing was sent"}, "Слежение", "«Повторить»"},
        {"NoSuchJob",
         {Failure::NoSuchJob, "Job #7 does not exist."},
         "больше не знает",
         "«Повторить»"},
    };
    QSet<QString> seen;
    for (const ServerRow& row : rows) {
        PrintOutcome outcome;
        outcome.printError = row.error;
        // Every row gets the same retry label, and every text must quote it as «Повторить», so the
        // caller's label is what the user is told to press.
        const QString text = PrintFailureText(outcome, QString::fromUtf8("Повторить"));
        SCOPED_TRACE(std::string(row.name) + ": " + text.toStdString());
        const qsizetype said = text.indexOf(QString::fromUtf8(row.said));
        EXPECT_GE(said, 0);
        EXPECT_GT(text.indexOf(QString::fromUtf8(row.then)), said);
        EXPECT_TRUE(text.contains(QString::fromUtf8("«Повторить»")));
        if (row.never) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(row.never)));
        }
        EXPECT_TRUE(RussianOutsideQuotes(text));
        EXPECT_FALSE(seen.contains(text));
        seen.insert(text);
    }
    // A job that stopped on a queue seen stopped was stopped by the printer, whatever the
    // server's words for it ("Paused").
    PrintOutcome paused;
    // "Paused" is not a detail the texts know. With QueueSeen::Stopped the whole text must still
    // equal the printer-stopped sentence, with nothing of the server's words quoted.
    paused.printError = Left(Failure::Stopped, "Paused", JobLeft::Cancelled);
    EXPECT_EQ(PrintFailureText(paused, QString::fromUtf8("Повторить"), FrontsOut::Yes,
                               QueueSeen::Stopped),
              QString::fromUtf8("Принтер остановлен на сервере печати, поэтому задание снято. "
                                "Устраните причину и нажмите «Повторить»."));
    // The library's own words for a server that is not there are never shown as the server's.
    PrintOutcome noSocket;
    // This detail is the library's own, a socket path followed by a system error. The expected
    // text is exactly the plain no-answer sentence, with nothing quoted.
    noSocket.printError =
        printing::Error(Failure::NoServer, "/run/cups/cups.sock: No such file or directory");
    EXPECT_EQ(PrintFailureText(noSocket, QString::fromUtf8("Повторить")),
              QString::fromUtf8("Сервер печати не отвечает. Проверьте, что служба печати "
                                "запущена, и нажмите «Повторить»."));
}

// Words of the server's that the window does not know are quoted as the server's, after the
// Russian sentence and before the next step; the program's own words never are.
TEST(FailureTexts, TheServersUnknownWordsAreQuotedAsItsOwn) {
    // Detail and expected quote, paired. "Printer is busy." is quoted without its period, while
    // "Really?" keeps its question mark. From "job-canceled-by-user; Media jam" only the part
    // after the semicolon is quoted.
    const std::pair<const char*, const char*> rows[] = {
        {"Printer is busy.", "Сервер печати ответил: «Printer is busy»."},
        {"Really?", "Сервер печати ответил: «Really?»."},
        {"job-canceled-by-user; Media jam", "Сервер печати ответил: «Media jam»."},
    };
    for (const auto& [detail, quoted] : rows) {
        PrintOutcome outcome;
        outcome.printError = printing::Error(printing::Failure::Refused, detail);
        const QString text = PrintFailureText(outcome, QString::fromUtf8("Повторить"));
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("Сервер печати не принял задание. ")));
        EXPECT_TRUE(text.contains(QString::fromUtf8(quoted)));
        EXPECT_LT(text.indexOf(QString::fromUtf8(quoted)),
                  text.indexOf(QString::fromUtf8("«Повторить»")));
    }
    PrintOutcome silent;
    // An empty detail adds no "ответил" sentence at all, rather than an empty quote.
    silent.printError = printing::Error(printing::Failure::Refused, "");
    EXPECT_FALSE(PrintFailureText(silent, QString::fromUtf8("Повторить"))
                     .contains(QString::fromUtf8("ответил")));
    // A file the print could not be made of is said as the file's failure.
    PrintOutcome file;
    // With only fileError set and an empty label, the print text must equal FailureText of that
    // error exactly, character for character.
    file.fileError = runfiles::Error(runfiles::Failure::Damaged, "/d/book.pdf", "bad");
    EXPECT_EQ(PrintFailureText(file, {}), FailureText(*file.fileError));
}

// frontsOut tells whether the fronts had already gone out. It changes the wording of the same
// failure, as the two Changed rows show.
struct SessionRow {
    const char* name;
    session::Error error;
    FrontsOut frontsOut;
    const char* cause;
    const char* next;
    const char* never = nullptr;
};

TEST(FailureTexts, EachPrintSessionFailureSaysItsOwnCauseAndWhatToDo) {
    using session::Failure;
    const std::string path = "/d/report.pdf";
    // Changed appears twice, differing only in FrontsOut: with No the text must not speak of the
    // fronts' printing, with Yes it must ask for the fronts again. The three Unreachable rows
    // differ only in errno, and ENOMEDIUM must not speak of rights ("прав").
    const SessionRow rows[] = {
        {"ChangedBeforeTheFronts",
         {Failure::Changed, path, "why"},
         FrontsOut::No,
         "изменился после того, как был открыт",
         "Откройте",
         "после печати лицевых"},
        {"ChangedAfterTheFronts",
         {Failure::Changed, path, "why"},
         FrontsOut::Yes,
         "изменился после печати лицевых сторон",
         "Напечатайте лицевые заново"},
        {"Gone",
         {Failure::Unreachable, path, "why", ENOENT},
         FrontsOut::Yes,
         "не найден",
         "когда файл вернётся"},
        {"NoPermission",
         {Failure::Unreachable, path, "why", EACCES},
         FrontsOut::Yes,
         "Нет прав на чтение",
         "когда права вернутся"},
        {"MediumGone",
         {Failure::Unreachable, path, "why", ENOMEDIUM},
         FrontsOut::Yes,
         "не подключён",
         "Подключите",
         "прав"},
        {"Locked", {Failure::Locked, path, "why"}, FrontsOut::Yes, "уже печатается", "Дождитесь"},
        {"JobOut",
         {Failure::JobOut, path, "why"},
         FrontsOut::Yes,
         "может напечататься",
         "Дождитесь"},
        {"JobUnknown",
         {Failure::JobUnknown, path, "why"},
         FrontsOut::Yes,
         "больше не знает",
         "нажмите «Листы вышли»; если нет, нажмите «Отправить снова»"},
        {"NoSession",
         {Failure::NoSession, path, "why"},
         FrontsOut::Yes,
         "нет начатой печати",
         "Напечатайте лицевые"},
        {"StateFolder",
         {Failure::StateFolder, path, "why"},
         FrontsOut::Yes,
         "не удалось сохранить",
         "Не закрывайте"},
    };
    QSet<QString> seen;
    for (const SessionRow& row : rows) {
        const QString text = SessionFailureText(row.error, row.frontsOut);
        SCOPED_TRACE(std::string(row.name) + ": " + text.toStdString());
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.cause)));
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.next)));
        if (row.never) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(row.never)));
        }
        EXPECT_TRUE(RussianOutsideQuotes(text));
        EXPECT_FALSE(seen.contains(text));
        seen.insert(text);
    }
    PrintOutcome outcome;
    outcome.sessionError = session::Error(Failure::Changed, path, "why");
    // With only sessionError set, the print text must equal SessionFailureText of that error for
    // the same FrontsOut.
    EXPECT_EQ(PrintFailureText(outcome, {}, FrontsOut::No),
              SessionFailureText(*outcome.sessionError, FrontsOut::No));
}

// The print's own turns that went wrong say what happened and what to do, each its own words.
TEST(FailureTexts, APrintsOwnTurnsSayWhatHappenedAndWhatToDo) {
    // The rows hold texts that are already rendered. Two of them check that arguments reach the
    // words: both the name and the folder are quoted in the drop failure, and the 20 of
    // NotAnsweringText shows as "за 20 с".
    const struct {
        const char* name;
        QString text;
        const char* what;
        const char* next;
    } rows[] = {
        {"CancelledWhilePrinting", SheetsMayBeOutText(), "Часть листов могла уже выйти",
         "уберите их"},
        {"DropNotSaved",
         DropFailedText(QStringLiteral("a.pdf"), QStringLiteral("/home/u/.local/share/booklet")),
         "Печать «a.pdf» не удалось убрать из «/home/u/.local/share/booklet»",
         "откажитесь от печати ещё раз"},
        {"SavedPrintUnreadable",
         SetAsideText(QStringLiteral("/home/u/.local/share/booklet/print-1.session.unreadable")),
         "Сохранённую печать не удалось прочитать", "напечатайте его заново"},
        {"MediumSilent", NotAnsweringText(QStringLiteral("/media/u/a.pdf"), 20),
         "за 20 с из него не пришло ни байта", "откройте файл снова"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ": " + row.text.toStdString());
        const qsizetype what = row.text.indexOf(QString::fromUtf8(row.what));
        EXPECT_GE(what, 0);
        EXPECT_GT(row.text.indexOf(QString::fromUtf8(row.next)), what);
        EXPECT_TRUE(RussianOutsideQuotes(row.text));
    }
}

// A print's progress that cannot be kept names the folder it is kept in, never a file of its own.
TEST(FailureTexts, AProgressNotKeptNamesTheStateFolder) {
    const std::string folder = "/home/u/.local/share/booklet";
    // The folder itself, a session file inside it, and a ".new" file beside that: all three must
    // name the folder and never "print-". A path inside the folder is reported as the folder, and
    // the folder as given.
    for (const std::string& path :
         {folder, folder + "/print-3fa2c1.session", folder + "/print-3fa2c1.session.new"}) {
        const QString text =
            SessionFailureText(session::Error(session::Failure::StateFolder, path, "why"));
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QStringLiteral("«/home/u/.local/share/booklet»")));
        EXPECT_FALSE(text.contains(QStringLiteral("print-")));
    }
}

TEST(FailureTexts, OneSheetIsPutBackAsOneSheet) {
    EXPECT_EQ(PutBackInstruction(QStringLiteral("a.pdf"), 5),
              QString::fromUtf8("Когда выйдут все листы «a.pdf» (5 листов), положите стопку "
                                "обратно в лоток как есть, не переворачивая, затем нажмите "
                                "«Печатать обороты»."));
    // With one sheet the count disappears, and the verb and pronoun turn singular ("выйдет",
    // "его"). With 5 sheets the plural is used and the count goes in parentheses.
    EXPECT_EQ(PutBackInstruction(QStringLiteral("a.pdf"), 1),
              QString::fromUtf8("Когда выйдет лист «a.pdf», положите его обратно в лоток как "
                                "есть, не переворачивая, затем нажмите «Печатать обороты»."));
}

TEST(FailureTexts, SheetsAreCountedInRussian) {
    // The Russian form follows the last two digits: 1 and 21 take "лист"; 2, 4, 22 and 1002 take
    // "листа"; 5, 11, 12 and 111 take "листов". 111 checks that the 11–14 rule wins over a final
    // 1.
    const std::pair<int, const char*> rows[] = {
        {1, "1 лист"},       {2, "2 листа"},      {4, "4 листа"},  {5, "5 листов"},
        {11, "11 листов"},   {12, "12 листов"},   {21, "21 лист"}, {22, "22 листа"},
        {111, "111 листов"}, {1002, "1002 листа"}};
    for (const auto& [sheets, text] : rows) EXPECT_EQ(SheetCount(sheets), QString::fromUtf8(text));
    // After "по" the dative is used: 1 and 21 take "странице"; 2, 4 and 32 take "страницы"; 8, 16
    // and 112 take "страниц".
    const std::pair<int, const char*> each[] = {{1, "по 1 странице"},   {2, "по 2 страницы"},
                                                {4, "по 4 страницы"},   {8, "по 8 страниц"},
                                                {16, "по 16 страниц"},  {21, "по 21 странице"},
                                                {32, "по 32 страницы"}, {112, "по 112 страниц"}};
    for (const auto& [pages, text] : each) EXPECT_EQ(PagesEach(pages), QString::fromUtf8(text));
}

TEST(FailureTexts, ARunAndItsVerbAgreeInNumberAndGender) {
    using runfiles::Run;
    // Sheet 0 stands for the whole run and gives the plural label and verb. A sheet number gives
    // the singular, where Front ("сторона") and Back ("оборот") need different genders.
    const struct {
        Run run;
        int sheet;
        const char* said;
    } rows[] = {{Run::Front, 0, "Лицевые стороны переданы"},
                {Run::Back, 0, "Обороты переданы"},
                {Run::Front, 3, "Лицевая сторона листа 3 передана"},
                {Run::Back, 3, "Оборот листа 3 передан"}};
    // RunAgreed is offered the plural, feminine and masculine forms in that order and must pick
    // one. Joined to RunLabel by a single space, the two must read as one phrase.
    for (const auto& row : rows)
        EXPECT_EQ(RunLabel(row.run, row.sheet) + QLatin1Char(' ') +
                      RunAgreed(row.run, row.sheet, "переданы", "передана", "передан"),
                  QString::fromUtf8(row.said));
}

}  // namespace
