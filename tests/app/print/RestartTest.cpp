// SPDX-License-Identifier: GPL-3.0-or-later
// The program quit with the backs of a print pending and started again: the print is offered at
// start, kept when put off, forgotten when dropped, also when the program quits at once on a slow
// disk, and its backs printed once accepted, against the private print server.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "AnswerQuestion.h"
#include "MainPdfFixture.h"
#include "PrintSection.h"
#include "printing_test_support.h"

namespace {

constexpr int JobWait = 60000;

// A disk slow to remove a kept print's file, so that the program's end can come first.
std::atomic<int> SlowRemovalMs{0};

}  // namespace

// Stands in for the C library's own for the whole program, the print library's calls included.
extern "C" int unlink(const char* path) {
    if (const int ms = SlowRemovalMs.load(); ms > 0 && std::strstr(path, "/print-"))
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

namespace {

class ProgramPrinting : public MainWindowPdf {
protected:
    ~ProgramPrinting() override {
        printing_test::RunProgram({"cancel", "-a"});
        QDir(StateFolder()).removeRecursively();
    }
    static QString StateFolder() {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
    static bool PrintSaved() {
        return !QDir(StateFolder()).entryList({QStringLiteral("print-*")}, QDir::Files).isEmpty();
    }
    QString WriteTextPdf(int pages) {
        std::vector<std::string> texts;
        for (int page = 1; page <= pages; ++page) texts.push_back("page " + std::to_string(page));
        const std::string bytes = printing_test::MakePdf(texts, 595, 842);
        const QString path = folder.filePath(QStringLiteral("doc.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        return path;
    }
    // Runs `button` of the PDF window on the queue alpha; whether it reached the printer.
    static bool Print(const char* button) {
        auto* printers = Made->findChild<QComboBox*>(QStringLiteral("printer"));
        if (!QTest::qWaitFor([&] { return printers->findData(QStringLiteral("alpha")) >= 0; },
                             20000)) {
            ADD_FAILURE() << "alpha is not listed";
            return false;
        }
        const int alpha = printers->findData(QStringLiteral("alpha"));
        if (printers->currentIndex() != alpha) {
            printers->setCurrentIndex(alpha);
            emit printers->activated(alpha);
        }
        QSignalSpy ended(Made->printing(), &PrintSection::runEnded);
        Made->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        return ended.wait(JobWait) && ended.at(0).at(0).toBool();
    }
    // The program ends and starts again: a new main window, the PDF window not made yet.
    void Restart() {
        Quit();
        application.CreateForm(Form1);
        form = Form1;
        form->Show();
    }
    // The main window goes, and the PDF window with it, as when the program ends.
    void Quit() {
        Made = nullptr;
        TComponent::Free(form);
        form = nullptr;
    }
    // The fronts of a PDF of `pages` pages printed on alpha, then "Выход": the PDF window asks,
    // and the print stays for the next start.
    void PrintFrontsAndQuit(int pages) {
        form->OpenPdf(WriteTextPdf(pages));
        ASSERT_TRUE(WaitUntilRead(Made));
        ASSERT_TRUE(Print("printFronts"));
        AnswerNextQuestion("Выйти");
        QTest::mouseClick(form->Button1->View(), Qt::LeftButton);
        ASSERT_TRUE(application.Terminated());
        EXPECT_TRUE(PrintSaved());
    }
    // A start after a quit, the offer of the print kept answered with `button`; `asked` hears it.
    void StartAndAnswer(const char* button, QString* asked = nullptr) {
        Restart();
        AnswerNextQuestion(button, asked);
        form->OfferPendingPrint();
        ASSERT_NE(Made, nullptr);
    }
};

TEST_F(ProgramPrinting, BacksPendingAtQuitAreOfferedAtTheNextStartAndPrinted) {
    ASSERT_NO_FATAL_FAILURE(PrintFrontsAndQuit(8));
    // Put off at the next start: nothing opens, and the print stays.
    ASSERT_NO_FATAL_FAILURE(StartAndAnswer("Позже"));
    EXPECT_FALSE(Made->isVisible());
    EXPECT_TRUE(PrintSaved());

    QString asked;
    ASSERT_NO_FATAL_FAILURE(StartAndAnswer("Продолжить печать", &asked));
    EXPECT_TRUE(asked.contains(QStringLiteral("«doc.pdf»"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QString::fromUtf8("2 листа"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("«alpha»"))) << asked.toStdString();
    ASSERT_TRUE(WaitUntilRead(Made));
    EXPECT_TRUE(Made->isVisible());
    EXPECT_EQ(form->RxCalcEdit1->Value(), 8);
    // The backs wait for the printers' list as well as for the document: either may come last.
    auto* backs = Made->findChild<QPushButton*>(QStringLiteral("printBacks"));
    ASSERT_TRUE(QTest::qWaitFor([backs] { return backs->isEnabled(); }, 20000));
    ASSERT_TRUE(Print("printBacks"));
    const std::vector<std::string> pages =
        printing_test::PageTexts(printing_test::PrivateCupsDir() + "/printed/alpha.pdf");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("page 4"), std::string::npos) << pages[0];
    EXPECT_FALSE(PrintSaved());
}

// Dropped at the next start: forgotten, nothing opens, and the start after asks nothing.
TEST_F(ProgramPrinting, APrintDroppedAtStartIsForgotten) {
    ASSERT_NO_FATAL_FAILURE(PrintFrontsAndQuit(4));
    ASSERT_NO_FATAL_FAILURE(StartAndAnswer("Отказаться от оборотов"));
    EXPECT_FALSE(Made->isVisible());
    // The print is forgotten off the window's thread, a moment after the answer.
    EXPECT_TRUE(QTest::qWaitFor([] { return !PrintSaved(); }, 10000));

    Restart();
    form->OfferPendingPrint();
    EXPECT_EQ(Made, nullptr);  // nothing saved: the module is not even loaded
}

// Dropped at the next start and the program quit at once, while the disk is slow to forget the
// print: its end waits for the disk, for a while. Past that wait it says the drop may be lost.
TEST_F(ProgramPrinting, APrintDroppedJustBeforeTheProgramQuitsIsForgottenOnTheDisk) {
    struct Case {
        const char* name;
        std::chrono::milliseconds removal;
        bool forgottenAtTheEnd;
    };
    const Case cases[] = {
        {"a slow disk", std::chrono::milliseconds(400), true},
        {"a disk slower than the wait", SaveWaitAtExit + std::chrono::seconds(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(PrintFrontsAndQuit(4));
        SlowRemovalMs = int(c.removal.count());
        static QStringList warned;
        warned.clear();
        const QtMessageHandler before = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { warned << text; });
        ASSERT_NO_FATAL_FAILURE(StartAndAnswer("Отказаться от оборотов"));
        Quit();
        qInstallMessageHandler(before);
        SlowRemovalMs = 0;
        EXPECT_EQ(!PrintSaved(), c.forgottenAtTheEnd);
        const bool saidLost = warned.filter(QStringLiteral("may be lost")).size() == 1;
        EXPECT_EQ(saidLost, !c.forgottenAtTheEnd) << warned.join(QLatin1Char('\n')).toStdString();
        // The removal ends on its own all the same.
        EXPECT_TRUE(QTest::qWaitFor([] { return !PrintSaved(); }, 10000));
        application.CreateForm(Form1);
        form = Form1;
        form->Show();
    }
}

}  // namespace
