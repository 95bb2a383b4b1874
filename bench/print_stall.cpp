// SPDX-License-Identifier: GPL-3.0-or-later
// The longest stall of the PDF window's event loop while it opens a large PDF, prints its fronts
// in signatures with a creep on a queue that holds the job, lets the job go, sends the backs to
// another printer and then drops them (each step saved to disk), prints one sheet again and
// follows it while the print server stops answering, and is closed in the middle of it. A timer
// ticks every millisecond; a stall is the longest time between two ticks; it is also given less
// the time the thread waited in the kernel's run queue, as on a loaded machine that alone passes
// the goal. Run by bench/print_stall.sh under the private print
// server.
// Usage: print_stall PAGES QUEUE OTHER-QUEUE SERVER-PID
#include <signal.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "PdfWindow.h"
#include "PrintSection.h"
#include "printing_test_support.h"

namespace {

// The calling thread's time on a processor and time waiting in the run queue for one, in
// nanoseconds (the kernel's schedstat): what a stall was made of when other programs held the
// processors.
struct Scheduled {
    qint64 ran = 0;
    qint64 queued = 0;
};
Scheduled ThreadScheduled() {
    Scheduled scheduled;
    if (std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r")) {
        long long ran = 0, queued = 0;
        if (std::fscanf(file, "%lld %lld", &ran, &queued) == 2) scheduled = {ran, queued};
        std::fclose(file);
    }
    return scheduled;
}

class StallWatch {
public:
    StallWatch() {
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_lastScheduled = ThreadScheduled();
        m_ticker.start(1);
    }
    struct Worst {
        double stall;  // the longest time between two ticks, ms
        // The longest time between two ticks less the time the window's thread waited for a
        // processor meanwhile: its own work or waits, which is what the window must keep short.
        double own;
    };
    // The worst since the last call; starts the next span.
    Worst takeWorst() {
        tick();
        const Worst worst{double(m_worst) / 1e6, double(m_worstOwn) / 1e6};
        m_worst = 0;
        m_worstOwn = 0;
        return worst;
    }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        const Scheduled scheduled = ThreadScheduled();
        const qint64 stall = now - m_last;
        m_worst = std::max(m_worst, stall);
        m_worstOwn = std::max(m_worstOwn, stall - (scheduled.queued - m_lastScheduled.queued));
        m_last = now;
        m_lastScheduled = scheduled;
    }
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    Scheduled m_lastScheduled;
    qint64 m_worst = 0;
    qint64 m_worstOwn = 0;
};

void Report(const char* phase, qint64 elapsed, StallWatch::Worst worst) {
    std::printf("%-38s %7lld ms, longest stall %6.1f ms, less waits for a processor %6.1f ms\n",
                phase, elapsed, worst.stall, worst.own);
}

// Runs the event loop until `done` holds or `seconds` pass; whether it held.
bool RunUntil(const std::function<bool()>& done, int seconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return done();
}

QString Status(const PdfWindow& window) {
    return window.findChild<QLabel*>(QStringLiteral("printStatus"))->text();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: print_stall PAGES QUEUE OTHER-QUEUE SERVER-PID\n");
        return 2;
    }
    const int pages = std::atoi(argv[1]);
    const QString queue = QString::fromLocal8Bit(argv[2]);
    const QString other = QString::fromLocal8Bit(argv[3]);
    const pid_t server = std::atoi(argv[4]);
    QCoreApplication::setOrganizationName(QStringLiteral("booklet-bench"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.pdf"));
    {
        std::vector<std::string> texts;
        for (int page = 1; page <= pages; ++page) texts.push_back("page " + std::to_string(page));
        const std::string bytes = printing_test::MakePdf(texts, 595, 842);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(bytes.data(), qint64(bytes.size()));
        std::printf("input: %d pages, %zu bytes\n", pages, bytes.size());
    }

    // Lets the held fronts go, as someone at the server would, from a process started while this
    // one is small: forking it later, with the document in memory, would be the benchmark's own
    // stall.
    QProcess releaser;
    releaser.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("read job && exec lp -i \"$job\" -H resume >/dev/null")});
    if (!releaser.waitForStarted()) return 1;

    auto window = std::make_unique<PdfWindow>();
    bool listed = false;
    QObject::connect(window->printing(), &PrintSection::printersListed, [&] { listed = true; });
    window->show();
    if (!RunUntil([&] { return listed; }, 20)) return 1;
    auto* printers = window->findChild<QComboBox*>(QStringLiteral("printer"));
    printers->setCurrentIndex(printers->findData(queue));

    StallWatch watch;
    QElapsedTimer phase;
    int opened = -1;
    QObject::connect(window.get(), &PdfWindow::documentOpened, [&](int count) { opened = count; });
    phase.start();
    window->Open(path);
    if (!RunUntil([&] { return opened >= 0; }, 300)) return 1;
    Report("open (read off the window's thread)", phase.elapsed(), watch.takeWorst());
    if (opened != pages) return 1;

    // A stack of signatures with a creep: the print checks it by making a sheet first, a while
    // for a large document, and none of it on the window's thread.
    phase.restart();
    window->findChild<QSpinBox*>(QStringLiteral("signature"))->setValue(8);
    window->findChild<QDoubleSpinBox*>(QStringLiteral("creep"))->setValue(0.1);
    RunUntil([] { return false; }, 1);
    Report("signatures and a creep chosen", phase.elapsed(), watch.takeWorst());
    phase.restart();
    window->findChild<QPushButton*>(QStringLiteral("printFronts"))->click();
    const bool held =
        RunUntil([&] { return Status(*window).contains(QString::fromUtf8("задержано")); }, 600);
    Report("fronts built, sent and held", phase.elapsed(), watch.takeWorst());
    if (!held) {
        std::fprintf(stderr, "the job was not held: %s\n", qPrintable(Status(*window)));
        return 1;
    }

    // The fronts let go: the print waits for its backs, saved.
    phase.restart();
    const QString job =
        QRegularExpression(QString::fromUtf8("задание (\\d+)")).match(Status(*window)).captured(1);
    releaser.write((job + QLatin1Char('\n')).toUtf8());
    if (!RunUntil([&] { return window->printing()->backsPending() && !window->printing()->busy(); },
                  120))
        return 1;
    Report("fronts let go and completed", phase.elapsed(), watch.takeWorst());
    // Another printer for the backs, then the backs dropped: each a step saved and synced.
    phase.restart();
    printers->setCurrentIndex(printers->findData(other));
    emit printers->activated(printers->currentIndex());
    RunUntil([] { return false; }, 1);
    Report("another printer for the backs", phase.elapsed(), watch.takeWorst());
    phase.restart();
    window->printing()->dropBacks();
    RunUntil([] { return false; }, 1);
    Report("the backs dropped", phase.elapsed(), watch.takeWorst());
    if (window->printing()->backsPending()) return 1;
    printers->setCurrentIndex(printers->findData(queue));
    emit printers->activated(printers->currentIndex());

    // One sheet again, held, to be followed.
    phase.restart();
    window->findChild<QPushButton*>(QStringLiteral("reprint"))->click();
    if (!RunUntil([&] { return Status(*window).contains(QString::fromUtf8("задержано")); }, 600))
        return 1;
    Report("one sheet sent and held", phase.elapsed(), watch.takeWorst());

    kill(server, SIGSTOP);  // the server stops answering; the window keeps following the job
    phase.restart();
    RunUntil([] { return false; }, 3);
    Report("followed with a silent server", phase.elapsed(), watch.takeWorst());

    phase.restart();
    window.reset();
    const qint64 closing = phase.elapsed();
    RunUntil([] { return false; }, 1);
    Report("closed mid-job", closing, watch.takeWorst());
    kill(server, SIGCONT);
    return 0;
}
