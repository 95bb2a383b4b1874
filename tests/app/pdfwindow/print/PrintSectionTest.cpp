// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF window's printing against the private print server (queues alpha, zulu, held and
// password): the printers, both runs with the stack put back between them, a cancelled job sent
// again, a server that does not answer, a queue that asks for a password, a window closed while a
// job is followed, a document whose read hangs, a job the server forgot, and what it
// remembers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "AnswerQuestion.h"
#include "ArrivalNote.h"
#include "OpenPdfWindow.h"
#include "PdfWindow.h"
#include "PrintFlowTexts.h"
#include "PrintSection.h"
#include "QStringPrinting.h"
#include "RussianText.h"
#include "SaveSection.h"
#include "SheetPreview.h"
#include "Worker.h"
#include "printing_test_support.h"

namespace {

using printing_test::PageTexts;
using printing_test::RunProgram;

// A job goes through the server's filters; a slow machine may take a while.
constexpr int JobWait = 60000;

std::string Printed(const char* queue) {
    return printing_test::PrivateCupsDir() + "/printed/" + queue + ".pdf";
}

class WindowPrinting : public testing::Test {
protected:
    static void SetUpTestSuite() {
        QCoreApplication::setOrganizationName(QStringLiteral("booklet-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("pdfwindow-print"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
    }
    void SetUp() override {
        ASSERT_FALSE(printing_test::PrivateCupsDir().empty()) << "run under with_private_cups.sh";
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("settings"));
        ASSERT_EQ(RunProgram({"lpadmin", "-d", "zulu"}), 0);
        ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=no-hold"}), 0);
        OpenWindow();
    }
    void TearDown() override {
        RunProgram({"cupsenable", "alpha"});
        RunProgram({"cupsaccept", "alpha"});
        RunProgram({"lpadmin", "-p", "held", "-D", ""});
        RunProgram({"lpadmin", "-p", "held", "-v", "file://" + Printed("held")});
        RunProgram({"cancel", "-a"});
        // A print left pending is not the next test's.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
            .removeRecursively();
    }

    // A new window, shown, its printers listed.
    void OpenWindow() {
        window = std::make_unique<PdfWindow>();
        QSignalSpy listed(window->printing(), &PrintSection::printersListed);
        window->show();
        ASSERT_TRUE(listed.wait(20000)) << "no printer list";
        ASSERT_TRUE(listed.at(0).at(0).toBool()) << Shown("printStatus").toStdString();
    }
    // A PDF of `pages` pages, each saying "page N" as text; A4 upright, or turned on its side.
    QString OpenPdf(int pages, bool landscape = false) {
        std::vector<std::string> texts;
        for (int page = 1; page <= pages; ++page) texts.push_back("page " + std::to_string(page));
        const QString path = folder.filePath(QStringLiteral("doc.pdf"));
        QFile file(path);
        const std::string bytes = landscape ? printing_test::MakePdf(texts, 842, 595)
                                            : printing_test::MakePdf(texts, 595, 842);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        file.close();
        EXPECT_GT(OpenAndWait(*window, path), 0);
        return path;
    }
    template <typename T = QWidget>
    T* Child(const char* name) const {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Shown(const char* name) const { return Child<QLabel>(name)->text(); }
    void ChoosePrinter(const char* queue) {
        auto* printers = Child<QComboBox>("printer");
        const int index = printers->findData(QString::fromLatin1(queue));
        ASSERT_GE(index, 0) << queue;
        printers->setCurrentIndex(index);
        emit printers->activated(index);
    }
    // Clicks `button` and waits for the run it starts to end; whether it reached the printer.
    bool RunAndWait(const char* button) {
        QSignalSpy ended(window->printing(), &PrintSection::runEnded);
        Child<QPushButton>(button)->click();
        EXPECT_TRUE(window->printing()->busy());
        if (!ended.wait(JobWait)) {
            ADD_FAILURE() << "the run did not end; shown: " << Shown("printStatus").toStdString();
            return false;
        }
        return ended.at(0).at(0).toBool();
    }
    bool NoPrintSaved() const { return window->printing()->store().Saved().empty(); }
    bool WaitForStatus(const char* words) {
        const QString expected = QString::fromUtf8(words);
        QElapsedTimer timer;
        timer.start();
        while (!Shown("printStatus").contains(expected) && timer.elapsed() < JobWait)
            QTest::qWait(50);
        return Shown("printStatus").contains(expected);
    }

    QTemporaryDir folder;
    std::unique_ptr<PdfWindow> window;
};

TEST_F(WindowPrinting, ListsThePrintersTheDefaultFirst) {
    auto* printers = Child<QComboBox>("printer");
    QStringList ours;  // a machine may find other printers on its network
    for (int i = 0; i < printers->count(); ++i)
        if (QStringList{"alpha", "held", "zulu"}.contains(printers->itemData(i).toString()))
            ours << printers->itemData(i).toString();
    EXPECT_EQ(ours, (QStringList{"zulu", "alpha", "held"}));
    EXPECT_EQ(printers->itemData(0).toString(), "zulu");
    EXPECT_TRUE(printers->itemText(0).contains(QString::fromUtf8("по умолчанию")));
    EXPECT_EQ(printers->currentIndex(), 0);
}

// A queue with a description is shown and named by it, its queue name a hint.
TEST_F(WindowPrinting, APrinterIsNamedByItsDescriptionItsQueueAHint) {
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-D", "Принтер в коридоре"}), 0);
    QSignalSpy listed(window->printing(), &PrintSection::printersListed);
    window->printing()->listPrinters();
    ASSERT_TRUE(listed.wait(20000));
    auto* printers = Child<QComboBox>("printer");
    const int index = printers->findData(QStringLiteral("held"));
    ASSERT_GE(index, 0);
    EXPECT_EQ(printers->itemText(index), QString::fromUtf8("Принтер в коридоре"));
    EXPECT_TRUE(printers->itemData(index, Qt::ToolTipRole).toString().contains(u"held"));

    OpenPdf(4);
    ChoosePrinter("held");
    EXPECT_TRUE(printers->toolTip().contains(u"held"));
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    EXPECT_TRUE(window->printing()->pendingPrint().endsWith(
        QString::fromUtf8("на принтере «Принтер в коридоре»")))
        << window->printing()->pendingPrint().toStdString();
}

// What reaches the printer: the first printed side of each run, as pdftotext reads it. Eight
// pages, two per side: sheet 1 is 8|1 over 2|7, sheet 2 is 6|3 over 4|5; the backs come last
// sheet first unless the printer reverses them itself.
struct RunCase {
    const char* name;
    int sheet;  // 0: the whole run
    bool reverseBacks;
    std::size_t sides;
    std::vector<std::string> firstFront, firstBack;
    const char* frontsSaid;  // how the status begins once each run is handed over
    const char* backsSaid;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class BothRuns : public WindowPrinting, public testing::WithParamInterface<RunCase> {};

TEST_P(BothRuns, FrontsThenTheStackPutBackThenBacks) {
    const RunCase& c = GetParam();
    OpenPdf(8);
    Child<QCheckBox>("reverseBacks")->setChecked(c.reverseBacks);
    ChoosePrinter("alpha");
    auto* backs = Child<QPushButton>("printBacks");
    auto* instruction = Child("instruction");
    EXPECT_FALSE(backs->isEnabled());
    EXPECT_FALSE(instruction->isVisible());

    if (c.sheet == 0) {
        ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    } else {
        QSignalSpy ended(window->printing(), &PrintSection::runEnded);
        window->printing()->reprintSheet(c.sheet);
        ASSERT_TRUE(ended.wait(JobWait));
        ASSERT_TRUE(ended.at(0).at(0).toBool()) << Shown("printStatus").toStdString();
    }
    std::vector<std::string> pages = PageTexts(Printed("alpha"));
    ASSERT_EQ(pages.size(), c.sides);
    for (const std::string& text : c.firstFront)
        EXPECT_NE(pages[0].find(text), std::string::npos) << pages[0];
    // Between the runs: the instruction, and the backs may go.
    EXPECT_TRUE(instruction->isVisible());
    EXPECT_TRUE(backs->isEnabled());
    EXPECT_TRUE(Shown("printStatus").startsWith(QString::fromUtf8(c.frontsSaid)))
        << Shown("printStatus").toStdString();
    EXPECT_TRUE(Shown("printStatus").contains(QString::fromUtf8("а не когда вышла бумага")));

    ASSERT_TRUE(RunAndWait("printBacks")) << Shown("printStatus").toStdString();
    pages = PageTexts(Printed("alpha"));
    ASSERT_EQ(pages.size(), c.sides);
    for (const std::string& text : c.firstBack)
        EXPECT_NE(pages[0].find(text), std::string::npos) << pages[0];
    EXPECT_FALSE(instruction->isVisible());
    EXPECT_FALSE(backs->isEnabled());
    EXPECT_FALSE(Child("sendAgain")->isVisible());
    EXPECT_EQ(Shown("printStatus"),
              QString::fromUtf8(c.backsSaid) +
                  QString::fromUtf8(" принтеру; печать закончится, когда выйдет последний лист."));
}

INSTANTIATE_TEST_SUITE_P(
    PdfWindow, BothRuns,
    testing::Values(RunCase{"WholeRun", 0, false, 2, {"page 8", "page 1"}, {"page 4", "page 5"},
                            "Лицевые стороны переданы принтеру.", "Обороты переданы"},
                    RunCase{"BacksReversed", 0, true, 2, {"page 8", "page 1"},
                            {"page 2", "page 7"}, "Лицевые стороны переданы принтеру.",
                            "Обороты переданы"},
                    // One sheet is said in the singular.
                    RunCase{"OneSheet", 2, false, 1, {"page 6", "page 3"}, {"page 4", "page 5"},
                            "Лицевая сторона листа 2 передана принтеру.", "Оборот листа 2 передан"}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// The test booklet, in Russian, then how to read it: four pictures, each naming the boxes to tick,
// and a button under each that ticks them.
TEST_F(WindowPrinting, TheTestBookletGoesThroughTheSamePathAndShowsHowToReadIt) {
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printTestBooklet")) << Shown("printStatus").toStdString();
    const std::vector<std::string> fronts = PageTexts(Printed("alpha"));
    EXPECT_EQ(fronts.size(), 2u);  // 8 pages, 2 per side, 2 sheets
    EXPECT_NE(fronts.at(0).find("лист 1 из 2, лицевая сторона"), std::string::npos) << fronts.at(0);
    EXPECT_TRUE(Child("instruction")->isVisible());
    auto guide = [this] { return window->findChild<QDialog*>(QStringLiteral("testBookletGuide")); };
    EXPECT_TRUE(!guide() || !guide()->isVisible());  // not before the backs are out
    ASSERT_TRUE(RunAndWait("printBacks")) << Shown("printStatus").toStdString();
    const std::vector<std::string> backs = PageTexts(Printed("alpha"));
    EXPECT_EQ(backs.size(), 2u);
    EXPECT_NE(backs.at(0).find("оборот"), std::string::npos) << backs.at(0);

    ASSERT_TRUE(guide() && guide()->isVisible());
    QStringList captions;
    for (const QLabel* label : guide()->findChildren<QLabel*>()) captions << label->text();
    const QString said = captions.join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains(QString::fromUtf8("«Обороты в обратном порядке»"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8("«Обороты повёрнуты на 180°»"))) << said.toStdString();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    EXPECT_TRUE(guide()->grab().save(QStringLiteral(SCREENSHOT_DIR "/test-booklet-guide.png")));
    const struct {
        const char* button;
        bool reverse, turn;
    } outcomes[] = {{"reversedAndTurnedBacks", true, true},
                    {"turnedBacks", false, true},
                    {"reversedBacks", true, false},
                    {"plainBacks", false, false}};
    for (const auto& outcome : outcomes) {
        SCOPED_TRACE(outcome.button);
        guide()->show();
        auto* button = guide()->findChild<QPushButton*>(QString::fromLatin1(outcome.button));
        ASSERT_TRUE(button);
        button->click();
        EXPECT_FALSE(guide()->isVisible());
        EXPECT_EQ(Child<QCheckBox>("reverseBacks")->isChecked(), outcome.reverse);
        EXPECT_EQ(Child<QCheckBox>("turnBacks")->isChecked(), outcome.turn);
    }
}

TEST_F(WindowPrinting, ACancelledJobIsReportedWithTheServersReasonAndCanGoAgain) {
    OpenPdf(4);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    ChoosePrinter("held");
    QSignalSpy ended(window->printing(), &PrintSection::runEnded);
    Child<QPushButton>("printFronts")->click();
    // The state is shown while the job waits, and the window goes on meanwhile.
    ASSERT_TRUE(WaitForStatus("задержано")) << Shown("printStatus").toStdString();
    EXPECT_FALSE(Child<QPushButton>("printFronts")->isEnabled());
    ASSERT_EQ(RunProgram({"cancel", "-a", "held"}), 0);
    ASSERT_TRUE(ended.wait(JobWait));
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    const QString shown = Shown("printStatus");
    EXPECT_TRUE(shown.startsWith(
        QString::fromUtf8("Лицевые стороны не напечатаны. Задание отменено на сервере печати.")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("нажмите «Печатать лицевые»"),
                               Qt::CaseInsensitive))
        << shown.toStdString();
    EXPECT_TRUE(RussianOutsideQuotes(shown)) << shown.toStdString();
    // One button tries again: the fronts' own.
    EXPECT_FALSE(Child("sendAgain")->isVisible());
    EXPECT_TRUE(Child<QPushButton>("printFronts")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("printBacks")->isEnabled());

    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=no-hold"}), 0);
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    EXPECT_EQ(PageTexts(Printed("held")).size(), 1u);
    EXPECT_FALSE(Child("sendAgain")->isVisible());
    EXPECT_TRUE(Child<QPushButton>("printBacks")->isEnabled());
}

// A job cancelled while it printed says that some sheets may be out already, and where to take
// them from. Its queue writes into a pipe that the test holds open and never reads, so that the
// job stays printing until it is cancelled.
TEST_F(WindowPrinting, AJobCancelledWhileItPrintsSaysSomeSheetsMayBeOut) {
    const std::string pipe = printing_test::PrivateCupsDir() + "/printed/stuck";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-v", "file://" + pipe}), 0);
    OpenPdf(400);
    ChoosePrinter("held");
    QSignalSpy ended(window->printing(), &PrintSection::runEnded);
    Child<QPushButton>("printFronts")->click();
    const bool printing = WaitForStatus("печатается");
    if (printing) Child<QPushButton>("cancelJob")->click();
    const bool over = printing && ended.wait(JobWait);
    RunProgram({"cancel", "-a"});
    close(reader);
    unlink(pipe.c_str());
    ASSERT_TRUE(over) << Shown("printStatus").toStdString();
    const QString shown = Shown("printStatus");
    EXPECT_TRUE(shown.contains(QString::fromUtf8("сервер печати отменил задание")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(SheetsMayBeOutText())) << shown.toStdString();
    EXPECT_LT(shown.indexOf(SheetsMayBeOutText()),
              shown.indexOf(QString::fromUtf8("Нажмите «Печатать лицевые»")))
        << shown.toStdString();
    EXPECT_TRUE(RussianOutsideQuotes(shown)) << shown.toStdString();
}

// Closing the window waits on nothing: a wait on the print server would take its timeout, one
// on a held job or an unanswered question would never end. Anything shorter than the timeout is
// no such wait, however loaded the machine.
constexpr qint64 ClosingBound =
    std::chrono::duration_cast<std::chrono::milliseconds>(PrintServerTimeout).count();

qint64 MillisecondsToClose(std::unique_ptr<PdfWindow>& window) {
    QElapsedTimer timer;
    timer.start();
    window.reset();
    return timer.elapsed();
}

// Until every worker thread has ended, stopped or not: then all it was going to do is done.
bool WorkersEnded() { return QTest::qWaitFor([] { return Worker::running() == 0; }, JobWait); }

bool Queued(const char* queue) {
    const std::string listed = printing_test::PrivateCupsDir() + "/queued.txt";
    printing_test::RunProgram({"lpstat", "-o", queue}, listed);
    return !printing_test::ReadFile(listed).empty();
}

TEST_F(WindowPrinting, AWindowClosedWhileAJobIsFollowedStopsFollowingIt) {
    OpenPdf(4);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    ChoosePrinter("held");
    Child<QPushButton>("printFronts")->click();
    ASSERT_TRUE(WaitForStatus("задержано")) << Shown("printStatus").toStdString();
    EXPECT_LT(MillisecondsToClose(window), ClosingBound);
    ASSERT_TRUE(WorkersEnded());  // the thread heard the stop; nothing it posts arrives
    QCoreApplication::processEvents();
    // Nobody follows the job any more, and it was not cancelled: it may still print.
    EXPECT_TRUE(Queued("held"));
}

// Every job the queue ever took, done, cancelled or waiting.
int JobsEver(const char* queue) {
    const std::string listed = printing_test::PrivateCupsDir() + "/ever.txt";
    printing_test::RunProgram({"lpstat", "-W", "all", "-o", queue}, listed);
    const std::string text = printing_test::ReadFile(listed);
    return int(std::count(text.begin(), text.end(), '\n'));
}

// A window closed while the sheets of its fronts are being made sends nothing, not even a job
// cancelled at once: nobody would put the stack back for it.
TEST_F(WindowPrinting, AWindowClosedWhileTheSheetsAreMadeSendsNothing) {
    OpenPdf(400);
    ChoosePrinter("alpha");
    const int before = JobsEver("alpha");
    Child<QPushButton>("printFronts")->click();
    EXPECT_LT(MillisecondsToClose(window), ClosingBound);
    ASSERT_TRUE(WorkersEnded());  // had it gone on, the thread would have sent the job first
    EXPECT_EQ(JobsEver("alpha"), before);
}

// The document's read hangs as the backs are checked (a FIFO nobody writes to, as on a dead
// medium): the cancel ends the run at once with nothing sent and the backs still waiting, and a
// window closed while the read hangs goes at once.
TEST_F(WindowPrinting, ACancelOrACloseWhileTheFileHangsSendsNothingAndWaitsForNothing) {
    const QString path = OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    const int before = JobsEver("alpha");
    const QByteArray fifo = path.toLocal8Bit();
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QSignalSpy ended(window->printing(), &PrintSection::runEnded);
    Child<QPushButton>("printBacks")->click();
    QTest::qWait(500);  // on its way to the file, or waiting on it: either way nothing goes
    auto* cancel = Child<QPushButton>("cancelJob");
    ASSERT_TRUE(cancel->isVisible());
    ASSERT_TRUE(cancel->isEnabled()) << "no cancel before the job has a number";
    cancel->click();
    EXPECT_FALSE(window->printing()->busy());
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    EXPECT_TRUE(Shown("printStatus").contains(QString::fromUtf8("не отправлены")))
        << Shown("printStatus").toStdString();
    EXPECT_TRUE(window->printing()->backsPending());
    EXPECT_TRUE(Child<QPushButton>("printBacks")->isEnabled());

    Child<QPushButton>("printBacks")->click();
    QTest::qWait(500);
    EXPECT_LT(MillisecondsToClose(window), ClosingBound);
    const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);  // lets the reads go
    if (writer >= 0) ::close(writer);
    ASSERT_TRUE(WorkersEnded());
    EXPECT_EQ(JobsEver("alpha"), before);
}

TEST_F(WindowPrinting, RemembersThePrinterAndThePaperPath) {
    ChoosePrinter("alpha");
    Child<QCheckBox>("reverseBacks")->setChecked(true);
    Child<QCheckBox>("turnBacks")->setChecked(true);
    OpenWindow();
    EXPECT_EQ(Child<QComboBox>("printer")->currentData().toString(), "alpha");
    EXPECT_TRUE(Child<QCheckBox>("reverseBacks")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("turnBacks")->isChecked());
    EXPECT_TRUE(window->pdf().paper().reverseBacks);
    EXPECT_TRUE(window->pdf().paper().turnBacks);

    Child<QCheckBox>("turnBacks")->setChecked(false);
    OpenWindow();
    EXPECT_TRUE(Child<QCheckBox>("reverseBacks")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("turnBacks")->isChecked());
}

// A socket that takes connections into its backlog and never answers.
class SilentSocket {
public:
    explicit SilentSocket(const std::string& path) : FFd(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bind(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(FFd, 16);
    }
    ~SilentSocket() { close(FFd); }

private:
    int FFd;
};

struct NoServerCase {
    const char* name;
    bool silent;  // a socket that never answers, else nothing at the path at all
};

void PrintTo(const NoServerCase& c, std::ostream* out) { *out << c.name; }

class NoServer : public WindowPrinting, public testing::WithParamInterface<NoServerCase> {};

TEST_P(NoServer, IsReportedWithinSecondsAndTheWindowGoesOn) {
    const std::string path = folder.filePath("cups.sock").toStdString();
    std::unique_ptr<SilentSocket> socket;
    if (GetParam().silent) socket = std::make_unique<SilentSocket>(path);
    const QByteArray saved = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QByteArray::fromStdString(path));

    int ticks = 0;  // the window's event loop runs while the server is asked
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QSignalSpy listed(window->printing(), &PrintSection::printersListed);
    QElapsedTimer timer;
    timer.start();
    window->printing()->listPrinters();
    const bool came = listed.wait(20000);
    const qint64 took = timer.elapsed();
    qputenv("CUPS_SERVER", saved);

    ASSERT_TRUE(came);
    EXPECT_FALSE(listed.at(0).at(0).toBool());
    EXPECT_LT(took, 10000) << "the connection's timeout is a few seconds";
    if (GetParam().silent) {
        EXPECT_GT(ticks, 10);
    }
    const QString said = Shown("printStatus");
    EXPECT_TRUE(said.startsWith(QString::fromUtf8("Сервер печати не отвечает."))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QString::fromUtf8("и нажмите «Обновить»."))) << said.toStdString();
    EXPECT_TRUE(RussianOutsideQuotes(said)) << said.toStdString();
    EXPECT_FALSE(Child<QPushButton>("printFronts")->isEnabled());
    // A document opened next leaves the empty printer list explained.
    OpenPdf(2);
    EXPECT_EQ(Shown("printStatus"), said);
}

INSTANTIATE_TEST_SUITE_P(PdfWindow, NoServer,
                         testing::Values(NoServerCase{"NothingListens", false},
                                         NoServerCase{"SilentServer", true}),
                         [](const testing::TestParamInfo<NoServerCase>& info) {
                             return info.param.name;
                         });

TEST_F(WindowPrinting, AWindowClosedWhileASilentServerIsAskedGoesAtOnce) {
    const std::string path = folder.filePath("silent.sock").toStdString();
    const SilentSocket socket(path);
    ASSERT_TRUE(WorkersEnded());  // the only thread left is the new window's
    const QByteArray saved = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QByteArray::fromStdString(path));
    window = std::make_unique<PdfWindow>();
    window->show();  // asks for the printers
    QTest::qWait(100);
    MillisecondsToClose(window);
    // Gone while its thread still waits on the server, which it does for the whole timeout.
    EXPECT_GT(Worker::running(), 0) << "the window waited for the server's answer";
    qputenv("CUPS_SERVER", saved);
}

TEST_F(WindowPrinting, TheCancelButtonCancelsAHeldJobAndSaysTheServerDid) {
    OpenPdf(4);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    ChoosePrinter("held");
    auto* cancel = Child<QPushButton>("cancelJob");
    EXPECT_FALSE(cancel->isVisible());
    QSignalSpy ended(window->printing(), &PrintSection::runEnded);
    Child<QPushButton>("printFronts")->click();
    ASSERT_TRUE(WaitForStatus("задержано")) << Shown("printStatus").toStdString();
    ASSERT_TRUE(cancel->isVisible());
    ASSERT_TRUE(cancel->isEnabled());
    cancel->click();
    ASSERT_TRUE(ended.wait(JobWait));
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    EXPECT_TRUE(Shown("printStatus").contains(QString::fromUtf8("сервер печати отменил задание")))
        << Shown("printStatus").toStdString();
    EXPECT_TRUE(Shown("printStatus").contains(QString::fromUtf8("Нажмите «Печатать лицевые»")))
        << Shown("printStatus").toStdString();
    EXPECT_FALSE(Queued("held"));
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(Child("sendAgain")->isVisible());
    EXPECT_TRUE(Child<QPushButton>("printFronts")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("printBacks")->isEnabled());
}

// The window's thread stalls while the fronts are begun, made and sent, so that it has heard
// nothing of the job when «Отменить задание» is pressed: the flow, which sent it, says so, and the
// job is cancelled on the server and said as cancelled, never as not sent.
TEST_F(WindowPrinting, ACancelPressedWhileTheWindowStalledIsTheFlowsToDecide) {
    OpenPdf(4);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    ChoosePrinter("held");
    QSignalSpy ended(window->printing(), &PrintSection::runEnded);
    Child<QPushButton>("printFronts")->click();
    QElapsedTimer stalled;  // no event is handled here: what the worker posts waits
    stalled.start();
    while (!Queued("held") && stalled.elapsed() < JobWait) QThread::msleep(50);
    ASSERT_TRUE(Queued("held"));
    Child<QPushButton>("cancelJob")->click();
    ASSERT_TRUE(ended.count() == 1 || ended.wait(JobWait));
    const QString shown = Shown("printStatus");
    EXPECT_FALSE(shown.contains(QString::fromUtf8("не отправлены"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("сервер печати отменил задание")))
        << shown.toStdString();
    ASSERT_TRUE(WorkersEnded());
    EXPECT_FALSE(Queued("held"));
    EXPECT_FALSE(window->printing()->backsPending());
    EXPECT_TRUE(Child<QPushButton>("printFronts")->isEnabled());
}

// The cancel goes on a connection of its own, which here finds no server: the window says the
// job was not cancelled, and why, and goes on following it.
TEST_F(WindowPrinting, ACancelThatFailsIsAFailureWithTheReason) {
    OpenPdf(4);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    ChoosePrinter("held");
    Child<QPushButton>("printFronts")->click();
    ASSERT_TRUE(WaitForStatus("задержано")) << Shown("printStatus").toStdString();
    const std::string nowhere = folder.filePath("nowhere.sock").toStdString();
    const QByteArray saved = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QByteArray::fromStdString(nowhere));
    Child<QPushButton>("cancelJob")->click();
    const bool said = WaitForStatus("не отменено");
    qputenv("CUPS_SERVER", saved);
    ASSERT_TRUE(said) << Shown("printStatus").toStdString();
    const QString shown = Shown("printStatus");
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Сервер печати не отвечает")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Success"))) << shown.toStdString();
    // The job is still there and still followed; the cancel may be tried again, and then works.
    EXPECT_TRUE(Queued("held"));
    EXPECT_TRUE(window->printing()->busy());
    QSignalSpy ended(window->printing(), &PrintSection::runEnded);
    ASSERT_TRUE(Child<QPushButton>("cancelJob")->isEnabled());
    Child<QPushButton>("cancelJob")->click();
    ASSERT_TRUE(ended.wait(JobWait));
    EXPECT_TRUE(Shown("printStatus").contains(QString::fromUtf8("сервер печати отменил задание")))
        << Shown("printStatus").toStdString();
    EXPECT_FALSE(Queued("held"));
}

// The queue "password" asks for a password to print. Over its socket the server knows its caller
// without one, which libcups offers no CGI program: while this lives, the window is one.
class PasswordQueue {
public:
    PasswordQueue() {
        EXPECT_EQ(RunProgram({"lpadmin", "-p", "password", "-o", "printer-op-policy=password"}), 0);
        qputenv("GATEWAY_INTERFACE", "CGI/1.1");
    }
    ~PasswordQueue() { qunsetenv("GATEWAY_INTERFACE"); }
    PasswordQueue(const PasswordQueue&) = delete;
    PasswordQueue& operator=(const PasswordQueue&) = delete;
};

// Answers each password dialog of `window` as it comes up: `password` typed and OK, or Cancel
// when there is none. Keeps what each dialog asked and on which thread it was shown.
class PasswordAnswers : public QObject {
public:
    PasswordAnswers(QWidget* window, std::optional<QString> password)
        : FWindow(window), FPassword(std::move(password)) {
        connect(&FPoll, &QTimer::timeout, this, &PasswordAnswers::Answer);
        FPoll.start(20);
    }
    // Leaves the next dialog up, for the test to see what happens meanwhile.
    void Hold() { FHolding = true; }
    QStringList asked;
    bool onWindowThread = true;

private:
    void Answer() {
        if (!FWindow) return;  // closed by the test: nothing more to answer
        for (auto* dialog : FWindow->findChildren<QDialog*>(QStringLiteral("printPassword"))) {
            if (!dialog->isVisible() || FSeen.contains(dialog)) continue;
            FSeen << dialog;
            asked << dialog->findChild<QLabel*>(QStringLiteral("passwordQuestion"))->text();
            onWindowThread = onWindowThread && dialog->thread() == QThread::currentThread();
            if (FHolding) continue;
            if (FPassword) {
                dialog->findChild<QLineEdit*>(QStringLiteral("password"))->setText(*FPassword);
                dialog->accept();
            } else {
                dialog->reject();
            }
        }
    }
    QPointer<QWidget> FWindow;
    std::optional<QString> FPassword;
    bool FHolding = false;
    // Guards, not addresses: a new dialog may come where an answered one was freed.
    QList<QPointer<QObject>> FSeen;
    QTimer FPoll;
};

struct PasswordCase {
    const char* name;
    std::optional<QString> answer;  // none: the dialog is cancelled
};

void PrintTo(const PasswordCase& c, std::ostream* out) { *out << c.name; }

class PasswordAsked : public WindowPrinting, public testing::WithParamInterface<PasswordCase> {};

// A queue that wants a password is asked for it in the window's own dialog while the worker waits;
// a wrong password or Cancel ends the run as not allowed, with nothing queued.
TEST_P(PasswordAsked, InADialogOfTheWindowAndTheRunEndsWithoutIt) {
    OpenPdf(4);
    ChoosePrinter("password");
    const PasswordQueue queue;
    const PasswordAnswers answers(window.get(), GetParam().answer);
    EXPECT_FALSE(RunAndWait("printFronts"));
    ASSERT_FALSE(answers.asked.isEmpty()) << "no password dialog";
    EXPECT_TRUE(answers.onWindowThread);
    EXPECT_TRUE(answers.asked[0].contains(QStringLiteral("«password»")))
        << answers.asked[0].toStdString();
    if (GetParam().answer) {
        EXPECT_LE(answers.asked.size(), 3);
        if (answers.asked.size() > 1) {
            EXPECT_TRUE(answers.asked[1].startsWith(QString::fromUtf8("Пароль не подошёл")));
        }
    } else {
        EXPECT_EQ(answers.asked.size(), 1);
    }
    const QString shown = Shown("printStatus");
    EXPECT_TRUE(shown.contains(QString::fromUtf8("не напечатаны"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("пароль"))) << shown.toStdString();
    EXPECT_FALSE(Queued("password"));
    EXPECT_TRUE(Child<QPushButton>("printFronts")->isEnabled());
    EXPECT_TRUE(NoPrintSaved());
}

INSTANTIATE_TEST_SUITE_P(PdfWindow, PasswordAsked,
                         testing::Values(PasswordCase{"WrongPassword", QStringLiteral("not it")},
                                         PasswordCase{"Cancelled", std::nullopt}),
                         [](const testing::TestParamInfo<PasswordCase>& info) {
                             return info.param.name;
                         });

// The worker waits on the question, never the window: closing it with the dialog up goes at once,
// and the job is not sent.
TEST_F(WindowPrinting, AWindowClosedWhileAPasswordIsAskedGoesAtOnce) {
    OpenPdf(4);
    ChoosePrinter("password");
    const PasswordQueue queue;
    PasswordAnswers answers(window.get(), std::nullopt);
    answers.Hold();
    Child<QPushButton>("printFronts")->click();
    QElapsedTimer timer;
    timer.start();
    while (answers.asked.isEmpty() && window->printing()->busy() && timer.elapsed() < JobWait)
        QTest::qWait(20);
    ASSERT_FALSE(answers.asked.isEmpty()) << "no password dialog";
    EXPECT_LT(MillisecondsToClose(window), ClosingBound);
    ASSERT_TRUE(WorkersEnded());  // the worker heard the stop and gave up
    QCoreApplication::processEvents();
    EXPECT_FALSE(Queued("password"));
}

TEST_F(WindowPrinting, PrintingAgainToAStoppedPrinterSaysItIsAnotherAttempt) {
    OpenPdf(4);
    ChoosePrinter("alpha");
    ASSERT_EQ(RunProgram({"cupsdisable", "alpha"}), 0);
    EXPECT_FALSE(RunAndWait("printFronts"));
    const QString first = Shown("printStatus");
    EXPECT_TRUE(first.contains(QString::fromUtf8("не напечатаны"))) << first.toStdString();
    EXPECT_FALSE(RunAndWait("printFronts"));
    const QString second = Shown("printStatus");
    RunProgram({"cupsenable", "alpha"});
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.contains(QString::fromUtf8("попытка 2"))) << second.toStdString();
}

// A queue that takes no job says so in Russian, with what to do and the one button that tries
// again: the job it stopped was cancelled, so the fronts go anew.
struct QueueCase {
    const char* name;
    const char* command;  // what the administrator did to the queue
    const char* said;
    const char* next;
};

void PrintTo(const QueueCase& c, std::ostream* out) { *out << c.name; }

class QueueRefusing : public WindowPrinting, public testing::WithParamInterface<QueueCase> {};

TEST_P(QueueRefusing, SaysWhyAndWhatToDoInRussian) {
    OpenPdf(4);
    ChoosePrinter("alpha");
    ASSERT_EQ(RunProgram({GetParam().command, "alpha"}), 0);
    EXPECT_FALSE(RunAndWait("printFronts"));
    const QString shown = Shown("printStatus");
    EXPECT_TRUE(shown.contains(QString::fromUtf8(GetParam().said))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(GetParam().next))) << shown.toStdString();
    EXPECT_TRUE(RussianOutsideQuotes(shown)) << shown.toStdString();
    EXPECT_FALSE(Child("sendAgain")->isVisible());
    EXPECT_TRUE(Child<QPushButton>("printFronts")->isEnabled());
    EXPECT_TRUE(NoPrintSaved());
}

INSTANTIATE_TEST_SUITE_P(
    PdfWindow, QueueRefusing,
    testing::Values(
        QueueCase{"Stopped", "cupsdisable",
                  "Лицевые стороны не напечатаны. Принтер остановлен на сервере печати, поэтому "
                  "задание снято.",
                  "Устраните причину и нажмите «Печатать лицевые»."},
        QueueCase{"NotAccepting", "cupsreject",
                  "Лицевые стороны не напечатаны. Принтер сейчас не принимает заданий.",
                  "Включите приём заданий на сервере печати или выберите другой принтер, затем "
                  "нажмите «Печатать лицевые»."}),
    [](const testing::TestParamInfo<QueueCase>& info) { return info.param.name; });

// Where each page number stands on the first page of a PDF: "4@L 5@R" reads page 4 on the left
// half and page 5 on the right (T or B added when the page is landscape-split top and bottom),
// as pdftotext finds the words. Printing turns and scales nothing within a half.
std::string NumberPlaces(const std::string& pdf) {
    const std::string html = pdf + ".html";
    if (RunProgram({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html}) != 0) return "unread";
    const std::string text = printing_test::ReadFile(html);
    const QRegularExpression pageSize(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\d+)</word>)re"));
    const QString all = QString::fromStdString(text);
    const auto size = pageSize.match(all);
    if (!size.hasMatch()) return "no page";
    const double width = size.captured(1).toDouble(), height = size.captured(2).toDouble();
    QStringList places;
    for (auto it = word.globalMatch(all); it.hasNext();) {
        const auto m = it.next();
        const double x = (m.captured(1).toDouble() + m.captured(3).toDouble()) / 2;
        const double y = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2;
        places << m.captured(5) + QLatin1Char('@') + QLatin1Char(x < width / 2 ? 'L' : 'R') +
                      QLatin1Char(y < height / 2 ? 'T' : 'B');
    }
    places.sort();
    return places.join(QLatin1Char(' ')).toStdString();
}

struct PathCase {
    const char* name;
    runfiles::PaperPath paper;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class PaperPaths : public WindowPrinting, public testing::WithParamInterface<PathCase> {};

// The two settings reach what the window saves and what it prints: the library's own sheets for
// that paper path, byte for byte where saved, number for number where printed.
TEST_P(PaperPaths, TheWindowsBacksAreTheLibrarysForThePath) {
    const runfiles::PaperPath paper = GetParam().paper;
    // Landscape pages, two to an upright sheet, which the queue prints as it comes, unturned.
    const QString input = OpenPdf(8, true);
    Child<QCheckBox>("reverseBacks")->setChecked(paper.reverseBacks);
    Child<QCheckBox>("turnBacks")->setChecked(paper.turnBacks);

    QTemporaryDir library;
    const runfiles::OutputNames expected{library.filePath("e.front.pdf").toStdString(),
                                         library.filePath("e.back.pdf").toStdString()};
    runfiles::Options options;
    options.perSide = 2;
    options.output = runfiles::Output::Sheets;
    options.paper = paper;
    runfiles::WriteRuns(runfiles::Document::Open(input.toStdString()), options, expected.front,
                        expected.back, runfiles::Overwrite::No);

    const runfiles::OutputNames names{folder.filePath("s.front.pdf").toStdString(),
                                      folder.filePath("s.back.pdf").toStdString()};
    QSignalSpy saved(window->saves(), &SaveSection::saved);
    window->saves()->save(runfiles::Output::Sheets, names, runfiles::Overwrite::Yes);
    ASSERT_TRUE(saved.wait(20000));
    ASSERT_TRUE(saved.at(0).at(0).toBool()) << window->problem().toStdString();
    EXPECT_TRUE(printing_test::ReadFile(names.back) == printing_test::ReadFile(expected.back))
        << "the saved backs are not the library's";
    EXPECT_TRUE(printing_test::ReadFile(names.front) == printing_test::ReadFile(expected.front))
        << "the saved fronts are not the library's";

    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    ASSERT_TRUE(RunAndWait("printBacks")) << Shown("printStatus").toStdString();
    const std::string printed = NumberPlaces(Printed("alpha"));
    EXPECT_EQ(printed, NumberPlaces(expected.back));
    EXPECT_EQ(QString::fromStdString(printed).count(QLatin1Char('@')), 2) << printed;
}

INSTANTIATE_TEST_SUITE_P(
    PdfWindow, PaperPaths,
    testing::Values(PathCase{"Plain", {false, false}}, PathCase{"Reversed", {true, false}},
                    PathCase{"Turned", {false, true}}, PathCase{"ReversedAndTurned", {true, true}}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// Whether `part` of the window is drawn in `picture`: inside it, and not one flat colour there.
bool DrawnIn(const QImage& picture, const QWidget* window, const QWidget* part) {
    if (!part->isVisible()) return false;
    const qreal ratio = picture.devicePixelRatio();
    const QRect place(part->mapTo(window, QPoint(0, 0)) * ratio, part->size() * ratio);
    if (!picture.rect().contains(place)) return false;
    const QImage inside = picture.copy(place);
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x)
            if (inside.pixel(x, y) != inside.pixel(0, 0)) return true;
    return false;
}

// Backs made of another file would waste the stack: a file replaced between the runs stops the
// print, sends nothing, and says why.
TEST_F(WindowPrinting, AFileReplacedBetweenTheRunsIsNotPrintedAsTheBacks) {
    const QString path = OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    const std::string fronts = printing_test::ReadFile(Printed("alpha"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const std::string other =
            printing_test::MakePdf({"other 1", "other 2", "other 3"}, 595, 842);
        file.write(other.data(), qint64(other.size()));
    }
    EXPECT_FALSE(RunAndWait("printBacks"));
    EXPECT_TRUE(Shown("printStatus").contains(QString::fromUtf8("изменился")))
        << Shown("printStatus").toStdString();
    EXPECT_TRUE(printing_test::ReadFile(Printed("alpha")) == fronts)
        << "something else was printed";
    EXPECT_FALSE(Child<QPushButton>("printBacks")->isEnabled());
    EXPECT_FALSE(Child("instruction")->isVisible());
    EXPECT_FALSE(window->printing()->backsPending());
    EXPECT_TRUE(NoPrintSaved());
}

// Another document with the backs of the first pending: the first stays until its backs are
// printed or dropped, and the second starts with nothing of the first.
TEST_F(WindowPrinting, ASecondDocumentWithBacksPendingAsksFirst) {
    const QString first = OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    const QString second = folder.filePath(QStringLiteral("second.pdf"));
    ASSERT_TRUE(QFile::copy(first, second));

    AnswerNextQuestion("Сначала напечатать обороты");
    window->Open(second);
    QTest::qWait(200);
    EXPECT_EQ(window->pdf().path(), first);
    EXPECT_TRUE(Child<QPushButton>("printBacks")->isEnabled());
    EXPECT_TRUE(Child("instruction")->isVisible());

    AnswerNextQuestion("Отказаться от оборотов");
    QSignalSpy opened(window.get(), &PdfWindow::documentOpened);
    window->Open(second);
    ASSERT_TRUE(opened.wait(20000));
    EXPECT_EQ(window->pdf().path(), second);
    EXPECT_FALSE(Child<QPushButton>("printBacks")->isEnabled());
    EXPECT_FALSE(Child("instruction")->isVisible());
    EXPECT_EQ(Shown("printStatus"), "");
    EXPECT_TRUE(NoPrintSaved());
}

// One print at a time: with the test booklet's backs waiting in the tray, another print asks
// first; the test booklet's backs are dropped only when the user says so.
TEST_F(WindowPrinting, TheTestBookletsPendingBacksAreAskedAboutBeforeAnotherPrint) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printTestBooklet")) << Shown("printStatus").toStdString();
    for (const char* button : {"printFronts", "printTestBooklet"}) {
        SCOPED_TRACE(button);
        QString asked;
        AnswerNextQuestion("Отмена", &asked);
        Child<QPushButton>(button)->click();
        EXPECT_TRUE(asked.contains(QString::fromUtf8("тестовой брошюры"))) << asked.toStdString();
        EXPECT_FALSE(window->printing()->busy());
        EXPECT_TRUE(Child("instruction")->isVisible());
        EXPECT_TRUE(Child<QPushButton>("printBacks")->isEnabled());
    }
    AnswerNextQuestion("Отказаться от оборотов");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    const std::vector<std::string> fronts = PageTexts(Printed("alpha"));
    ASSERT_EQ(fronts.size(), 2u);
    EXPECT_NE(fronts[0].find("page"), std::string::npos) << fronts[0];
    EXPECT_TRUE(window->printing()->backsPending());
}

// The backs dropped, whose print is forgotten off the window's thread, and the fronts printed
// again at once: the new print waits for the window's own drop rather than take it for another
// program printing the document.
TEST_F(WindowPrinting, APrintRightAfterADropWaitsForTheDrop) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
        ASSERT_TRUE(window->printing()->backsPending());
        window->printing()->dropBacks();
    }
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    EXPECT_TRUE(window->printing()->backsPending());
}

// Quitting with the backs pending asks; the print is kept, and the next start offers its backs,
// which then print as they would have before.
TEST_F(WindowPrinting, BacksPendingAtQuitArePrintedAfterARestart) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    AnswerNextQuestion("Остаться");
    EXPECT_FALSE(window->MayQuit());
    AnswerNextQuestion("Выйти");
    EXPECT_TRUE(window->MayQuit());
    EXPECT_FALSE(NoPrintSaved());

    OpenWindow();  // the program started again
    QString asked;
    AnswerNextQuestion("Продолжить печать", &asked);
    QSignalSpy opened(window.get(), &PdfWindow::documentOpened);
    ASSERT_TRUE(window->OfferPendingPrint());
    ASSERT_TRUE(opened.wait(20000));
    EXPECT_TRUE(asked.contains(QStringLiteral("«doc.pdf»"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QString::fromUtf8("2 листа"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("«alpha»"))) << asked.toStdString();
    EXPECT_TRUE(Child("instruction")->isVisible());
    ASSERT_TRUE(RunAndWait("printBacks")) << Shown("printStatus").toStdString();
    const std::vector<std::string> pages = PageTexts(Printed("alpha"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("page 4"), std::string::npos) << pages[0];
    EXPECT_TRUE(NoPrintSaved());
    EXPECT_FALSE(window->OfferPendingPrint());  // nothing left to offer
}

// The kept print's backs said sent as a job the server has no record of, as when its history
// was purged.
void ForgetTheBacksJob() {
    const QDir state(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    const QStringList saved = state.entryList({QStringLiteral("*.session")});
    ASSERT_EQ(saved.size(), 1);
    QFile file(state.filePath(saved.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace(QRegularExpression(QStringLiteral("(?m)^step=.*$")), QStringLiteral("step=backs-sent"));
    text.replace(QRegularExpression(QStringLiteral("(?m)^job=.*$")), QStringLiteral("job=99999"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// A job the server forgot is neither failed nor sent again by itself: the window offers both
// answers, and the print goes on as the user says.
TEST_F(WindowPrinting, AJobTheServerForgotIsTakenAsPrintedOrSentAgainAsTheUserSays) {
    struct Case {
        const char* name;
        const char* answer;  // the button
        int jobsSent;
    };
    const Case cases[] = {{"it came out", "takeAsPrinted", 0}, {"not out", "sendAgain", 1}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        OpenPdf(8);
        ChoosePrinter("alpha");
        ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
        AnswerNextQuestion("Выйти");
        ASSERT_TRUE(window->MayQuit());
        window.reset();
        ForgetTheBacksJob();
        const int before = JobsEver("alpha");

        OpenWindow();
        AnswerNextQuestion("Продолжить печать");
        QSignalSpy ended(window->printing(), &PrintSection::runEnded);
        ASSERT_TRUE(window->OfferPendingPrint());
        ASSERT_TRUE(ended.wait(JobWait));
        EXPECT_FALSE(ended.at(0).at(0).toBool());
        EXPECT_TRUE(Child("sendAgain")->isVisible());
        ASSERT_TRUE(Child("takeAsPrinted")->isVisible()) << Shown("printStatus").toStdString();
        if (row.jobsSent)
            EXPECT_TRUE(RunAndWait(row.answer)) << Shown("printStatus").toStdString();
        else
            Child<QPushButton>(row.answer)->click();
        ASSERT_TRUE(WorkersEnded());
        EXPECT_FALSE(window->printing()->backsPending());
        EXPECT_FALSE(Child("takeAsPrinted")->isVisible());
        EXPECT_TRUE(NoPrintSaved());
        EXPECT_EQ(JobsEver("alpha"), before + row.jobsSent);
    }
}

// Esc and Ctrl+W with the backs pending ask as quitting does: staying keeps the window open, and
// closing it keeps the print.
TEST_F(WindowPrinting, ClosingWithBacksPendingAsksFirst) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QString asked;
        AnswerNextQuestion("Остаться", &asked);
        QTest::keyClick(window.get(), keys.key(), keys.keyboardModifiers());
        // Only the window closes, and the question says so.
        EXPECT_TRUE(asked.contains(QString::fromUtf8("Обороты"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QString::fromUtf8("Закрыть окно?"))) << asked.toStdString();
        EXPECT_FALSE(asked.contains(QString::fromUtf8("Выйти"))) << asked.toStdString();
        EXPECT_TRUE(window->isVisible());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        AnswerNextQuestion("Закрыть окно");
        QTest::keyClick(window.get(), keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(window->printing()->backsPending());
}

// A two-sided print left running has no backs: the offer at start says what is left, following
// its one job.
TEST_F(WindowPrinting, ATwoSidedPrintLeftRunningIsOfferedAsOneJob) {
    session::State state;
    state.document = "/home/u/both.pdf";
    state.digest = std::string(64, 'a');
    state.documentPages = 8;
    state.duplex = true;
    state.sheets = 2;
    state.printer = "zulu";
    state.step = session::Step::FrontsSent;
    state.job = 7;
    window->printing()->store().Save(state);
    QString asked;
    AnswerNextQuestion("Позже", &asked);
    EXPECT_FALSE(window->OfferPendingPrint());
    EXPECT_TRUE(asked.contains(QString::fromUtf8("с обеих сторон"))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QString::fromUtf8("оборот"))) << asked.toStdString();
    EXPECT_FALSE(NoPrintSaved()) << "put off, not forgotten";
}

// A drop whose saved state cannot be removed says so in the window: the print will be offered
// again, and what to do. Its state file is swapped for a folder, which nobody, root included,
// removes as a file.
TEST_F(WindowPrinting, ADropThatCannotBeSavedSaysThePrintIsOfferedAgainAndWhatToDo) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    const QDir state(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    const QStringList saved = state.entryList({QStringLiteral("*.session")});
    ASSERT_EQ(saved.size(), 1);
    const QString kept = state.filePath(saved.first());
    ASSERT_TRUE(QFile::remove(kept));
    ASSERT_TRUE(QDir().mkpath(kept + QStringLiteral("/in-the-way")));

    window->printing()->dropBacks();
    ASSERT_TRUE(WaitForStatus("не удалось убрать")) << Shown("printStatus").toStdString();
    const QString shown = Shown("printStatus");
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Печать «doc.pdf» не удалось убрать")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("будет предложена снова"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("откажитесь от печати ещё раз")))
        << shown.toStdString();
    EXPECT_TRUE(RussianOutsideQuotes(shown)) << shown.toStdString();
    EXPECT_TRUE(QFileInfo::exists(kept));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    QTest::qWait(100);  // the window takes its new size from the event loop
    const QImage picture = window->grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(SCREENSHOT_DIR "/pdf-window-drop-failed.png")));
    EXPECT_TRUE(DrawnIn(picture, window.get(), Child("printStatus")));
}

// The question at start names the printer as the window's list does: by its description, which a
// window not shown yet asks the server for; by its queue name where the server gives none or does
// not answer.
TEST_F(WindowPrinting, APrintLeftPendingIsOfferedOnItsPrintersDescription) {
    const struct {
        const char* name;
        const char* description;
        bool serverAnswers;
        const char* named;
    } rows[] = {
        {"Described", "Принтер в коридоре", true, "на принтере «Принтер в коридоре»"},
        {"NotDescribed", "", true, "на принтере «held»"},
        {"NoServer", "Принтер в коридоре", false, "на принтере «held»"},
    };
    session::State state;
    state.document = "/home/u/report.pdf";
    state.digest = std::string(64, 'a');
    state.documentPages = 8;
    state.sheets = 2;
    state.printer = "held";
    state.step = session::Step::Backs;
    window->printing()->store().Save(state);
    const QByteArray server = qgetenv("CUPS_SERVER");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-D", row.description}), 0);
        if (!row.serverAnswers)
            qputenv("CUPS_SERVER", folder.filePath(QStringLiteral("nowhere.sock")).toUtf8());
        // As at start: the window is not shown, its printers not asked for.
        window = std::make_unique<PdfWindow>();
        QSignalSpy listed(window->printing(), &PrintSection::printersListed);
        QString asked;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            answer.stop();
            if (listed.isEmpty()) listed.wait(20000);
            asked = box->text();
            box->reject();  // «Позже»
        });
        answer.start(20);
        EXPECT_FALSE(window->OfferPendingPrint());
        qputenv("CUPS_SERVER", server);
        EXPECT_TRUE(asked.contains(QString::fromUtf8(row.named))) << asked.toStdString();
        EXPECT_FALSE(NoPrintSaved()) << "put off, not forgotten";
    }
}

// Taken up at start, before the window is shown, a print keeps its own printer chosen, whatever
// the list chose when it came.
TEST_F(WindowPrinting, APrintResumedBeforeTheWindowIsShownKeepsItsPrinterChosen) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    AnswerNextQuestion("Выйти");
    ASSERT_TRUE(window->MayQuit());
    QSettings().setValue(QStringLiteral("printing/printer"), QStringLiteral("zulu"));

    window = std::make_unique<PdfWindow>();  // the program started again
    QSignalSpy listed(window->printing(), &PrintSection::printersListed);
    AnswerNextQuestion("Продолжить печать");
    QSignalSpy opened(window.get(), &PdfWindow::documentOpened);
    ASSERT_TRUE(window->OfferPendingPrint());
    ASSERT_TRUE(opened.count() > 0 || opened.wait(20000));
    ASSERT_TRUE(listed.count() > 0 || listed.wait(20000));
    window->show();
    EXPECT_EQ(Child<QComboBox>("printer")->currentData().toString(), QStringLiteral("alpha"));
    EXPECT_FALSE(Shown("printStatus").contains(QString::fromUtf8("Внимание")))
        << Shown("printStatus").toStdString();
}

// A print resumed at start shows the stack it was printed with, not the new window's defaults: the
// picture and the sheet count then describe the paper waiting in the tray.
TEST_F(WindowPrinting, APrintResumedAtStartShowsItsOwnStack) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    Child<QSpinBox>("copies")->setValue(2);
    Child<QDoubleSpinBox>("creep")->setValue(0.2);
    Child<QSpinBox>("signature")->setValue(1);
    auto* paper = Child<QComboBox>("sheetPaper");
    paper->setCurrentIndex(paper->findData(static_cast<int>(runfiles::Paper::A3)));
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    AnswerNextQuestion("Выйти");
    ASSERT_TRUE(window->MayQuit());

    OpenWindow();  // the program started again
    AnswerNextQuestion("Продолжить печать");
    QSignalSpy opened(window.get(), &PdfWindow::documentOpened);
    ASSERT_TRUE(window->OfferPendingPrint());
    ASSERT_TRUE(opened.wait(20000));
    EXPECT_EQ(Child<QSpinBox>("copies")->value(), 2);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("creep")->value(), 0.2);
    EXPECT_EQ(Child<QSpinBox>("signature")->value(), 1);
    EXPECT_EQ(Child<QComboBox>("sheetPaper")->currentData().toInt(),
              static_cast<int>(runfiles::Paper::A3));
    EXPECT_EQ(window->pdf().stack().sheets, 4);
    EXPECT_FALSE(Child("printNote")->isVisible()) << Shown("printNote").toStdString();
    ASSERT_TRUE(RunAndWait("printBacks")) << Shown("printStatus").toStdString();
    EXPECT_EQ(PageTexts(Printed("alpha")).size(), 4u) << "the backs of both copies";
}

// Between the runs the backs keep the fronts' pages per side and paper path, and say so; another
// printer is warned of and then used.
TEST_F(WindowPrinting, BetweenTheRunsTheBacksKeepTheFrontsSettings) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    EXPECT_FALSE(Child<QCheckBox>("reverseBacks")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>("turnBacks")->isEnabled());
    window->SetPagesPerSide(4);
    EXPECT_TRUE(Child("printNote")->isVisible());
    EXPECT_TRUE(Shown("printNote").contains(QString::fromUtf8("по 2 страницы")))
        << Shown("printNote").toStdString();
    ChoosePrinter("zulu");
    EXPECT_TRUE(Shown("printStatus").contains(QString::fromUtf8("Внимание")))
        << Shown("printStatus").toStdString();
    EXPECT_TRUE(Shown("printStatus").contains(QStringLiteral("«zulu»")));
    ASSERT_TRUE(RunAndWait("printBacks")) << Shown("printStatus").toStdString();
    const std::vector<std::string> pages = PageTexts(Printed("zulu"));
    ASSERT_EQ(pages.size(), 2u);  // two sides of two pages, not one of four
    EXPECT_NE(pages[0].find("page 4"), std::string::npos) << pages[0];
    EXPECT_FALSE(Child("printNote")->isVisible());
}

// The stack chosen after the fronts changes nothing of their backs, and the window says so.
TEST_F(WindowPrinting, BetweenTheRunsTheBacksKeepTheFrontsStack) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    EXPECT_FALSE(Child("printNote")->isVisible());
    Child<QSpinBox>("copies")->setValue(2);
    EXPECT_TRUE(Child("printNote")->isVisible());
    EXPECT_TRUE(Shown("printNote").contains(QString::fromUtf8("экземплярами")))
        << Shown("printNote").toStdString();
    ASSERT_TRUE(RunAndWait("printBacks")) << Shown("printStatus").toStdString();
    EXPECT_EQ(PageTexts(Printed("alpha")).size(), 2u) << "the backs of one copy, as its fronts";
}

TEST_F(WindowPrinting, ScreenshotBetweenTheRunsShowsTheInstructionAndTheBacksButton) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    OpenPdf(8);
    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    QTest::qWait(100);  // the window takes its new size from the event loop
    const QImage picture = window->grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(SCREENSHOT_DIR "/pdf-window-print.png")));
    EXPECT_TRUE(DrawnIn(picture, window.get(), Child("instructionText")));
    EXPECT_TRUE(DrawnIn(picture, window.get(), Child("printBacks")));
    EXPECT_TRUE(Child<QPushButton>("printBacks")->isEnabled());
    EXPECT_TRUE(Shown("instructionText").contains(QStringLiteral("«doc.pdf»")));
    EXPECT_TRUE(Shown("instructionText").contains(QString::fromUtf8("2 листа")));
}

// The two-sided choice is offered only for a printer that prints both sides; there, both sides of
// every sheet go in one job whose sides name the edge the sheets need, and nothing waits for a
// stack to be put back.
TEST_F(WindowPrinting, BothSidesAtOnceOnlyOnAPrinterThatPrintsThem) {
    // alpha's driver without its duplex option: a printer of one side.
    const std::string oneSided = printing_test::OneSidedDriver("alpha");
    const QString ppdPath = folder.filePath(QStringLiteral("onesided.ppd"));
    QFile file(ppdPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(oneSided.data(), qint64(oneSided.size()));
    file.close();
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "onesided", "-E", "-v",
                          "file://" + printing_test::PrivateCupsDir() + "/printed/onesided.pdf",
                          "-P", ppdPath.toStdString()}),
              0);
    QSignalSpy listed(window->printing(), &PrintSection::printersListed);
    Child<QPushButton>("refreshPrinters")->click();
    ASSERT_TRUE(listed.wait(20000));
    const QString input = OpenPdf(8);

    auto* twoSided = Child<QCheckBox>("twoSided");
    EXPECT_TRUE(twoSided->isEnabled()) << "zulu, chosen as the default, prints both sides";
    ChoosePrinter("onesided");
    EXPECT_FALSE(twoSided->isEnabled());
    EXPECT_TRUE(Shown("twoSidedNote").contains(QString::fromUtf8("на одной стороне")));
    ChoosePrinter("alpha");
    ASSERT_TRUE(twoSided->isEnabled());
    twoSided->setChecked(true);
    // No fronts and backs, no stack to put back: the button says what goes, and the paper path,
    // which only a stack put back takes, cannot be chosen.
    const auto manual = [this] {
        return std::vector<bool>{
            Child<QPushButton>("printFronts")->text().remove(QLatin1Char('&')).contains(
                QString::fromUtf8("лицевые")),
            Child<QCheckBox>("reverseBacks")->isEnabled(), Child<QCheckBox>("turnBacks")->isEnabled()};
    };
    EXPECT_EQ(manual(), (std::vector<bool>{false, false, false}));
    // The checked box means nothing on the printer of one side: the manual way, fronts first.
    ChoosePrinter("onesided");
    EXPECT_EQ(manual(), (std::vector<bool>{true, true, true}));
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    EXPECT_TRUE(window->printing()->backsPending());
    window->printing()->dropBacks();

    ChoosePrinter("alpha");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    EXPECT_FALSE(window->printing()->backsPending()) << "no stack to put back";
    EXPECT_FALSE(Child("instruction")->isVisible());
    EXPECT_FALSE(Child<QPushButton>("printBacks")->isEnabled());
    // The job is the queue's last one.
    const std::string completed = printing_test::PrivateCupsDir() + "/completed.txt";
    ASSERT_EQ(RunProgram({"lpstat", "-W", "completed", "-o", "alpha"}, completed), 0);
    int job = 0;
    const QRegularExpression jobNumber(QStringLiteral("^alpha-(\\d+) "),
                                       QRegularExpression::MultilineOption);
    for (auto it = jobNumber.globalMatch(QString::fromStdString(printing_test::ReadFile(completed)));
         it.hasNext();)
        job = std::max(job, it.next().captured(1).toInt());
    runfiles::Options options;
    options.output = runfiles::Output::Sheets;
    const std::string expected = runfiles::RunBytes(runfiles::Document::Open(input.toStdString()),
                                                    options, runfiles::Run::Duplex);
    const std::string spooled =
        printing_test::ReadFile(printing_test::PrivateCupsDir() + "/spool/d" +
                                QString::number(job).rightJustified(5, QLatin1Char('0')).toStdString() +
                                "-001");
    EXPECT_TRUE(spooled == expected) << "job " << job << ": other bytes than the library's";
    const std::string jobOptions = printing_test::JobOptions(job);
    EXPECT_NE(jobOptions.find(" sides=two-sided-short-edge "), std::string::npos) << jobOptions;
    // The job's title, which the server's queue shows, speaks of no backs.
    const std::string log = printing_test::ReadFile(printing_test::PrivateCupsDir() + "/log/error_log");
    const std::string titleKey = "[Job " + std::to_string(job) + "] argv[3]=\"";
    const std::size_t title = log.find(titleKey);
    ASSERT_NE(title, std::string::npos) << titleKey;
    const std::string named = log.substr(title + titleKey.size(),
                                         log.find('"', title + titleKey.size()) - title - titleKey.size());
    EXPECT_EQ(named.find("обороты"), std::string::npos) << named;
    EXPECT_EQ(named.find("лицевые"), std::string::npos) << named;
    EXPECT_EQ(PageTexts(Printed("alpha")).size(), 4u) << "both sides of two sheets";
    ASSERT_EQ(RunProgram({"lpadmin", "-x", "onesided"}), 0);
}

// The stack options as they look with a thick booklet cut into signatures and a creep chosen.
TEST_F(WindowPrinting, ScreenshotOfSignaturesAndCreep) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    OpenPdf(100);  // 25 sheets: too thick for one booklet
    EXPECT_TRUE(Child("thickSuggestion")->isVisible()) << "said with the choices closed";
    Child<QToolButton>("stackChoices")->click();
    Child<QPushButton>("applySuggestion")->click();
    Child<QDoubleSpinBox>("creep")->setValue(0.5);
    window->preview()->setSheet(13);
    QTest::qWait(100);  // the window takes its new size from the event loop
    const QImage picture = window->grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(SCREENSHOT_DIR "/pdf-window-stack.png")));
    EXPECT_TRUE(DrawnIn(picture, window.get(), Child("signatures")));
    EXPECT_TRUE(DrawnIn(picture, window.get(), Child("creepExplanation")));
    EXPECT_EQ(Shown("signatures"), QString::fromUtf8("2 тетради по 13 листов, в последней 12 листов"));
    EXPECT_EQ(Shown("sheetPlace"), QString::fromUtf8("из 25 — тетрадь 1 из 2, её лист 13 из 13"));
}

// Where each control of the window is, in the window, and the window's size: what a state must
// leave as it was.
struct Places {
    QSize window;
    std::map<QString, QRect> controls;
};

// A control in the window's scroll area has its place in what the area scrolls: the area may
// scroll to bring a new message into sight, which moves nothing within it.
Places PlacesOf(const QWidget& window) {
    Places places{window.size(), {}};
    const auto* sections = window.findChild<QScrollArea*>(QStringLiteral("sections"));
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || !control->isVisibleTo(&window) ||
            !(qobject_cast<const QAbstractButton*>(control) ||
              qobject_cast<const QComboBox*>(control) ||
              qobject_cast<const QAbstractSpinBox*>(control)))
            continue;
        const QWidget* within =
            sections && sections->widget()->isAncestorOf(control) ? sections->widget() : &window;
        places.controls[control->objectName()] =
            QRect(control->mapTo(within, QPoint(0, 0)), control->size());
    }
    return places;
}

// The name screenshots take: the screen they were taken on and the scale, when not the default.
QString ScreenshotName(const char* state) {
    QString name = QStringLiteral(SCREENSHOT_DIR "/pdf-window-%1").arg(QString::fromLatin1(state));
    if (!qEnvironmentVariableIsEmpty("BOOKLET_SCREEN"))
        name += QLatin1Char('-') + qEnvironmentVariable("BOOKLET_SCREEN");
    if (qApp->devicePixelRatio() != 1) name += QStringLiteral("-scale-%1").arg(qApp->devicePixelRatio());
    return name + QStringLiteral(".png");
}

// A paper the chosen printer does not list is warned of next to the printer, before printing,
// as the paper or the printer changes; printing stays possible and nothing moves. The private
// server's generic driver has A4 and A5 but no A3; "wide" is that driver with A3.
TEST_F(WindowPrinting, APaperThePrinterDoesNotListIsWarnedOf) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    std::string driver =
        printing_test::ReadFile(printing_test::PrivateCupsDir() + "/ppd/alpha.ppd");
    // A3 beside each of the driver's A4 lines.
    const std::pair<const char*, const char*> a3Lines[] = {
        {"*PageSize", "\"\""},
        {"*PageRegion", "\"\""},
        {"*ImageableArea", "\"18 36 824 1155\""},
        {"*PaperDimension", "\"842 1191\""},
    };
    for (const auto& [key, value] : a3Lines) {
        const std::size_t a4 = driver.find(std::string(key) + " A4/A4:");
        ASSERT_NE(a4, std::string::npos) << key;
        driver.insert(a4, std::string(key) + " A3/A3: " + value + "\n");
    }
    const QString ppdPath = folder.filePath(QStringLiteral("wide.ppd"));
    QFile file(ppdPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(driver.data(), qint64(driver.size()));
    file.close();
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "wide", "-E", "-v", "file:///dev/null", "-P",
                          ppdPath.toStdString()}),
              0);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-D", "Принтер в коридоре"}), 0);
    QSignalSpy listed(window->printing(), &PrintSection::printersListed);
    window->printing()->listPrinters();
    ASSERT_TRUE(listed.wait(20000));
    OpenPdf(8);         // A4 pages
    QTest::qWait(200);  // the window takes its size from the event loop
    const Places unwarned = PlacesOf(*window);

    struct Step {
        const char* name;
        const char* queue;
        runfiles::Paper paper;
        const char* warned;  // the paper the warning names, or none
    };
    const Step steps[] = {
        {"TheDocumentsOwnA4", "held", runfiles::Paper::FirstPage, nullptr},
        {"A3", "held", runfiles::Paper::A3, "A3"},
        {"A4Chosen", "held", runfiles::Paper::A4, nullptr},
        {"A3Again", "held", runfiles::Paper::A3, "A3"},
        {"APrinterWithA3", "wide", runfiles::Paper::A3, nullptr},
        {"BackToAPrinterWithoutA3", "held", runfiles::Paper::A3, "A3"},
        {"Legal", "held", runfiles::Paper::Legal, nullptr},
    };
    auto* paper = Child<QComboBox>("sheetPaper");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ChoosePrinter(step.queue);
        paper->setCurrentIndex(paper->findData(static_cast<int>(step.paper)));
        const QString warning = Shown("paperWarning");
        if (!step.warned) {
            EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
            continue;
        }
        EXPECT_TRUE(warning.startsWith(QString::fromUtf8("Принтер «Принтер в коридоре» не знает "
                                                         "бумаги %1:")
                                           .arg(QString::fromLatin1(step.warned))))
            << warning.toStdString();
        EXPECT_TRUE(
            warning.contains(QString::fromUtf8("Выберите другую бумагу или другой принтер")));
        EXPECT_TRUE(Child("paperWarning")->isVisible());
        EXPECT_TRUE(Child<QPushButton>("printFronts")->isEnabled()) << "a warning blocks nothing";
        QTest::qWait(200);
        const Places warned = PlacesOf(*window);
        EXPECT_EQ(warned.window, unwarned.window);
        for (const auto& [name, place] : warned.controls) {
            if (unwarned.controls.count(name)) {
                EXPECT_EQ(place, unwarned.controls.at(name)) << name.toStdString();
            }
        }
    }
    paper->setCurrentIndex(paper->findData(static_cast<int>(runfiles::Paper::A3)));
    EXPECT_TRUE(window->grab().save(ScreenshotName("paper-warning")));

    // A document of a size no printer lists, on its own paper: named by its size.
    const QString odd = folder.filePath(QStringLiteral("odd.pdf"));
    QFile oddFile(odd);
    ASSERT_TRUE(oddFile.open(QIODevice::WriteOnly));
    const std::string bytes = printing_test::MakePdf({"page 1", "page 2"}, 300, 400);
    oddFile.write(bytes.data(), qint64(bytes.size()));
    oddFile.close();
    ASSERT_GT(OpenAndWait(*window, odd), 0);
    paper->setCurrentIndex(paper->findData(static_cast<int>(runfiles::Paper::FirstPage)));
    EXPECT_TRUE(Shown("paperWarning").contains(QString::fromUtf8("бумаги 106×141 мм:")))
        << Shown("paperWarning").toStdString();
    ASSERT_EQ(RunProgram({"lpadmin", "-x", "wide"}), 0);
}

// Idle, busy, failed, the fronts sent, files saved: the window keeps its size and every control
// its place, so that nothing jumps under the pointer. Each state's picture is written for review.
TEST_F(WindowPrinting, EveryStateKeepsTheWindowsSizeAndTheControlsPlaces) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    OpenPdf(8);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    ChoosePrinter("held");
    QTest::qWait(200);  // the window takes its size from the event loop
    const Places idle = PlacesOf(*window);
    ASSERT_FALSE(idle.controls.empty());
    EXPECT_TRUE(window->grab().save(ScreenshotName("idle")));
    const auto expectUnmoved = [&](const char* state) {
        QTest::qWait(200);
        const Places now = PlacesOf(*window);
        EXPECT_EQ(now.window, idle.window) << state;
        // A control that shows only in this state has its room in every state.
        for (const auto& [name, place] : now.controls) {
            if (idle.controls.count(name)) {
                EXPECT_EQ(place, idle.controls.at(name)) << state << ": " << name.toStdString();
            }
        }
        EXPECT_TRUE(window->grab().save(ScreenshotName(state)));
    };

    QSignalSpy ended(window->printing(), &PrintSection::runEnded);
    Child<QPushButton>("printFronts")->click();
    ASSERT_TRUE(WaitForStatus("задержано")) << Shown("printStatus").toStdString();
    EXPECT_TRUE(Child("cancelJob")->isVisible());
    expectUnmoved("busy");

    ASSERT_EQ(RunProgram({"cancel", "-a", "held"}), 0);
    ASSERT_TRUE(ended.wait(JobWait));
    // The fronts' own button tries again.
    EXPECT_TRUE(Child<QPushButton>("printFronts")->isEnabled());
    expectUnmoved("failed");

    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=no-hold"}), 0);
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    EXPECT_TRUE(Child("instruction")->isVisible());
    expectUnmoved("fronts-sent");

    QSignalSpy saved(window->saves(), &SaveSection::saved);
    window->saves()->save(runfiles::Output::Pages,
                          runfiles::DefaultOutputNames(folder.filePath("saved.pdf").toStdString()),
                          runfiles::Overwrite::No);
    ASSERT_TRUE(saved.wait(20000));
    EXPECT_TRUE(Child<QLabel>("status")->text().startsWith(QString::fromUtf8("Сохранены")));
    expectUnmoved("saved");
}

}  // namespace

namespace {

// Ctrl+P prints what comes next: the fronts, then, with the stack put back, the backs.
// Jobs printed to the program during a print, between the runs and while the backs are sent, ask
// nothing and change nothing of it: the window notes them, and offers the documents waiting once
// the print is over.
TEST_F(WindowPrinting, JobsArrivingDuringAPrintAreOfferedWhenItIsOver) {
    int offers = 0;
    window->SetWaitingOffer([&offers] { ++offers; });
    // A question would stop the print until answered: each one is said, and turned down.
    QStringList asked;
    QTimer questions;
    questions.callOnTimeout([&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked << box->text();
            box->reject();
        }
    });
    questions.start(20);
    const QString shown = OpenPdf(8);
    ChoosePrinter("held");
    ASSERT_TRUE(RunAndWait("printFronts")) << Shown("printStatus").toStdString();
    const auto arrive = [this, &asked](const char* name) {
        const QString path = folder.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(QFile::copy(window->pdf().path(), path));
        window->PrintedArrived(path);
        QTest::qWait(200);
        EXPECT_EQ(asked, QStringList{}) << name;
        EXPECT_EQ(window->pdf().path(), folder.filePath(QStringLiteral("doc.pdf"))) << name;
        EXPECT_TRUE(Child("arrivals")->isVisible()) << name;
        EXPECT_TRUE(QFile::exists(path)) << name;
    };
    arrive("Между прогонами.pdf");
    // The backs are held on the server until the job has arrived, however fast the machine.
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    QSignalSpy ended(window->printing(), &PrintSection::runEnded);
    Child<QPushButton>("printBacks")->click();
    ASSERT_TRUE(WaitForStatus("задержано")) << Shown("printStatus").toStdString();
    arrive("Во время оборотов.pdf");
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(ended.count(), 0);
    ASSERT_EQ(RunProgram({"sh", "-c", "lp -i \"$(lpstat -o held | cut -d' ' -f1)\" -H resume"}), 0);
    ASSERT_TRUE(ended.wait(JobWait));
    ASSERT_TRUE(ended.at(0).at(0).toBool()) << Shown("printStatus").toStdString();
    EXPECT_EQ(offers, 1);
    EXPECT_FALSE(Child("arrivals")->isVisible());
    EXPECT_EQ(window->pdf().path(), shown);
}

// Focus stays where the user left it while a print is made and sent, on a control the print
// disables too; a press there meanwhile does nothing. Tab then moves on, and the control is
// disabled after all.
TEST_F(WindowPrinting, TheFocusStaysWhereTheUserLeftItDuringAPrint) {
    const struct {
        const char* focused;
        QKeyCombination starts;
    } rows[] = {
        {"printFronts", QKeyCombination(Qt::Key_Space)},
        {"reverseBacks", Qt::CTRL | Qt::Key_P},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.focused);
        OpenWindow();
        OpenPdf(8);
        ChoosePrinter("alpha");
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        auto* control = Child<QAbstractButton>(row.focused);
        control->setFocus(Qt::TabFocusReason);
        const bool checked = control->isChecked();
        QSignalSpy ended(window->printing(), &PrintSection::runEnded);
        QTest::keyClick(control, row.starts.key(), row.starts.keyboardModifiers());
        ASSERT_TRUE(window->printing()->busy());
        const auto focused = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
        };
        EXPECT_EQ(focused(), QString::fromLatin1(row.focused)) << "while the job is sent";
        EXPECT_TRUE(window->grab().save(
            QStringLiteral(SCREENSHOT_DIR "/pdf-window-focus-kept-%1.png").arg(row.focused)));
        QTest::keyClick(control, Qt::Key_Space);
        QTest::qWait(300);
        EXPECT_EQ(control->isChecked(), checked) << "a press while printing was taken";
        ASSERT_TRUE(!ended.isEmpty() || ended.wait(JobWait));  // a quick job ends meanwhile
        QTest::qWait(100);
        EXPECT_EQ(ended.count(), 1) << "a press while printing printed again";
        EXPECT_EQ(focused(), QString::fromLatin1(row.focused)) << "once the fronts are out";
        // Disabled between the runs, it lets the focus go on by Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(focused(), QString::fromLatin1(row.focused));
        EXPECT_FALSE(control->isEnabled());
        // The next row's window starts with no print to offer.
        window->printing()->dropBacks();
        ASSERT_TRUE(QTest::qWaitFor([&] { return NoPrintSaved(); }, 20000));
    }
}

TEST_F(WindowPrinting, CtrlPPrintsTheFrontsThenTheBacks) {
    OpenPdf(8);
    ChoosePrinter("alpha");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const char* run : {"fronts", "backs"}) {
        QSignalSpy ended(window->printing(), &PrintSection::runEnded);
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_TRUE(ended.wait(JobWait)) << run;
        EXPECT_TRUE(ended.at(0).at(0).toBool()) << run << ": " << Shown("printStatus").toStdString();
        EXPECT_EQ(PageTexts(Printed("alpha")).size(), 2u) << run;
    }
    EXPECT_FALSE(window->printing()->backsPending());
}

}  // namespace
