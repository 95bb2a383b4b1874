// SPDX-License-Identifier: GPL-3.0-or-later
// A document printed to the program: named by its title, with the offer to save it, and its
// inbox file removed once the window lets it go, but never a file opened by hand; saved as a PDF
// whole or not at all, the very document the dialog was opened for. A job arriving while a
// document is shown asks before taking its place.
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QSpinBox>
#include <QTimer>
#include <csignal>
#include <functional>

#include "AnswerQuestion.h"
#include "ArrivalNote.h"
#include "PdfWindowFixture.h"
#include "PrintedDocument.h"

namespace {

class PrintedDocumentTest : public PdfWindowTest {
protected:
    bool Offered() const { return window.printed()->isVisible(); }
    // Opens a printed document and waits until it is read: its page count, -1 when nothing came.
    int OpenPrintedAndWait(const QString& path) {
        QSignalSpy opened(&window, &PdfWindow::documentOpened);
        window.OpenPrinted(path);
        if (!opened.wait(60000)) return -1;
        return opened.at(0).at(0).toInt();
    }
};

TEST_F(PrintedDocumentTest, ShowsTheJobsTitleAndOffersToSaveIt) {
    const QString printed = WritePdf(QStringLiteral("Отчёт (2).pdf"), 3);
    EXPECT_EQ(OpenPrintedAndWait(printed), 3);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Отчёт (2) — документ PDF"));
    EXPECT_TRUE(Offered());
    EXPECT_NE(window.findChild<QPushButton*>(QStringLiteral("saveAsPdf")), nullptr);
    EXPECT_TRUE(QFile::exists(printed));
}

// The copies asked for in the other program's print dialog come in the document's name, which no
// title can forge (a title's ':' becomes '_'), and become the stack's copies, within their bound.
TEST_F(PrintedDocumentTest, TakesTheCopiesAskedForWhenPrinted) {
    const struct {
        const char* name;
        int copies;
    } cases[] = {
        {"Отчёт (копий: 3).pdf", 3},
        {"Отчёт (копий: 3) (2).pdf", 3},
        {"Отчёт.pdf", 1},
        {"Отчёт (копий_ 3).pdf", 1},
        {"Отчёт (копий: 3) и ещё.pdf", 1},
        {"Отчёт (копий: 5000).pdf", 999},
        {"Отчёт (копий: 0).pdf", 1},
    };
    const auto copies = [this] { return window.findChild<QSpinBox*>(QStringLiteral("copies"))->value(); };
    for (const auto& c : cases) {
        ASSERT_GT(OpenPrintedAndWait(WritePdf(QString::fromUtf8(c.name), 2)), 0) << c.name;
        EXPECT_EQ(copies(), c.copies) << c.name;
    }
    OpenAndWait(window, WritePdf(QString::fromUtf8("Мой (копий: 3).pdf"), 2));
    EXPECT_EQ(copies(), 1) << "a document opened by hand";
}

TEST_F(PrintedDocumentTest, RemovesItsFileWhenTheWindowMovesOnOrCloses) {
    const struct {
        const char* what;
        std::function<void()> letGo;
    } cases[] = {
        {"closed", [this] { window.close(); }},
        {"another document opened",
         [this] { OpenAndWait(window, WritePdf(QStringLiteral("mine.pdf"), 2)); }},
        {"another printed document opened",
         [this] { OpenPrintedAndWait(WritePdf(QStringLiteral("next.pdf"), 2)); }},
    };
    for (const auto& c : cases) {
        const QString printed = WritePdf(QStringLiteral("printed.pdf"), 3);
        OpenPrintedAndWait(printed);
        c.letGo();
        EXPECT_FALSE(QFile::exists(printed)) << c.what;
    }
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("mine.pdf"))));
}

TEST_F(PrintedDocumentTest, KeepsFilesOpenedByHand) {
    const QString mine = WritePdf(QStringLiteral("mine.pdf"), 3);
    OpenAndWait(window, mine);
    EXPECT_FALSE(Offered());
    OpenAndWait(window, WritePdf(QStringLiteral("other.pdf"), 2));
    window.close();
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("other.pdf"))));
}

TEST_F(PrintedDocumentTest, KeepsTheFileWhenTheSameDocumentIsOpenedAgain) {
    const QString printed = WritePdf(QStringLiteral("printed.pdf"), 3);
    OpenPrintedAndWait(printed);
    OpenPrintedAndWait(printed);
    EXPECT_TRUE(QFile::exists(printed));
    EXPECT_TRUE(Offered());
}

// A new job never takes the place of the document shown unasked: the question names both, «Нет»
// keeps the one shown and leaves the new one waiting, with a note that says so; only the answer
// to open it does, and the one it replaces was seen, so it goes.
TEST_F(PrintedDocumentTest, AJobArrivingWhileADocumentIsShownAsksFirst) {
    const struct {
        const char* answer;
        bool replaced;
    } rows[] = {{"Нет", false}, {"Открыть «Второй»", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        const QString shown = WritePdf(QStringLiteral("Первый.pdf"), 3);
        const QString arrived = WritePdf(QStringLiteral("Второй.pdf"), 5);
        ASSERT_EQ(OpenPrintedAndWait(shown), 3);
        QString asked;
        AnswerNextQuestion(row.answer, &asked);
        QSignalSpy opened(&window, &PdfWindow::documentOpened);
        window.PrintedArrived(arrived);
        EXPECT_TRUE(asked.contains(QString::fromUtf8("«Первый»"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QString::fromUtf8("«Второй»"))) << asked.toStdString();
        EXPECT_EQ(opened.wait(row.replaced ? 60000 : 300), row.replaced);
        EXPECT_EQ(window.pdf().path(), row.replaced ? arrived : shown);
        EXPECT_EQ(QFile::exists(shown), !row.replaced);
        EXPECT_TRUE(QFile::exists(arrived)) << "the new document is gone";
        EXPECT_EQ(window.arrivals()->isVisible(), !row.replaced);
        window.close();
        QFile::remove(shown);
        QFile::remove(arrived);
    }
}

// With no document shown, or the window closed, a job opens at once; the same document again only
// brings the window up.
TEST_F(PrintedDocumentTest, AJobArrivingWithNothingShownOpensAtOnce) {
    const QString first = WritePdf(QStringLiteral("First.pdf"), 3);
    QSignalSpy opened(&window, &PdfWindow::documentOpened);
    window.PrintedArrived(first);
    ASSERT_TRUE(opened.wait(60000));
    window.PrintedArrived(first);
    EXPECT_FALSE(opened.wait(300)) << "read again";
    window.close();
    const QString second = WritePdf(QStringLiteral("Second.pdf"), 5);
    window.PrintedArrived(second);
    ASSERT_TRUE(opened.wait(60000));
    EXPECT_EQ(window.pdf().path(), second);
    EXPECT_TRUE(window.isVisible());
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// A save that cannot write all of it (the disk full, here a file size limit) keeps the file it
// was to replace, and leaves nothing else behind.
TEST_F(PrintedDocumentTest, AFailedSaveKeepsTheFileThere) {
    const QString printed = WritePdf(QStringLiteral("printed.pdf"), 40);
    const QString target = folder.filePath(QStringLiteral("kept.pdf"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("%PDF-1.4 the old one\n");
    }
    QFile source(printed);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_GT(source.size(), 4096);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = PrintedDocument::SaveCopy(source, target);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Bytes(target), QByteArray("%PDF-1.4 the old one\n"));
    EXPECT_EQ(Files(), (QStringList{"kept.pdf", "printed.pdf"}));
    source.seek(0);
    EXPECT_TRUE(PrintedDocument::SaveCopy(source, target));
    EXPECT_TRUE(Bytes(target) == Bytes(printed)) << "not saved whole";
}

// Another job arrives while the save dialog is open, and replaces the document shown: what is
// saved is still the document the dialog was opened for. The dialog starts in the home folder
// when there is no documents folder.
TEST_F(PrintedDocumentTest, SavesTheDocumentTheDialogWasOpenedFor) {
    QTemporaryDir home;
    const QByteArray homeBefore = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const QString first = WritePdf(QStringLiteral("First.pdf"), 3);
    const QByteArray firstBytes = Bytes(first);
    OpenPrintedAndWait(first);
    const QString second = WritePdf(QStringLiteral("Second.pdf"), 5);
    const QString target = folder.filePath(QStringLiteral("saved.pdf"));
    QString startedIn;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        startedIn = dialog->directory().absolutePath();
        window.OpenPrinted(second);
        dialog->selectFile(target);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    window.findChild<QPushButton*>(QStringLiteral("saveAsPdf"))->click();
    qputenv("HOME", homeBefore);
    EXPECT_EQ(startedIn, QDir(home.path()).absolutePath());
    EXPECT_TRUE(Bytes(target) == firstBytes) << "not the document the dialog was opened for: " << Bytes(target).size() << " bytes of " << firstBytes.size() << "; " << Files().join(QStringLiteral(", ")).toStdString();
}

}  // namespace
