// SPDX-License-Identifier: GPL-3.0-or-later
// The longest stall of the PDF window's event loop while it opens a large PDF, prints its fronts
// on a queue that holds the job, follows the job while the print server stops answering, and is
// closed in the middle of it. A timer ticks every millisecond; a stall is the longest time between
// two ticks. Run by bench/print_stall.sh under the private print server.
// Usage: print_stall PAGES QUEUE SERVER-PID
#include <signal.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "PdfWindow.h"
#include "PrintSection.h"
#include "printing_test_support.h"

namespace {

class StallWatch {
public:
    StallWatch() {
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_ticker.start(1);
    }
    // The longest stall since the last call, in milliseconds; starts the next span.
    double takeWorst() {
        const qint64 now = m_clock.nsecsElapsed();
        const double worst = double(std::max(m_worst, now - m_last)) / 1e6;
        m_worst = 0;
        m_last = now;
        return worst;
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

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
    if (argc != 4) {
        std::fprintf(stderr, "usage: print_stall PAGES QUEUE SERVER-PID\n");
        return 2;
    }
    const int pages = std::atoi(argv[1]);
    const QString queue = QString::fromLocal8Bit(argv[2]);
    const pid_t server = std::atoi(argv[3]);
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
    const double openStall = watch.takeWorst();  // the call itself
    if (!RunUntil([&] { return opened >= 0; }, 300)) return 1;
    std::printf("%-44s %8lld ms, longest stall %7.1f ms\n", "open (read off the window's thread)",
                phase.elapsed(), std::max(openStall, watch.takeWorst()));
    if (opened != pages) return 1;

    phase.restart();
    window->findChild<QPushButton*>(QStringLiteral("printFronts"))->click();
    const bool held =
        RunUntil([&] { return Status(*window).contains(QString::fromUtf8("задержано")); }, 600);
    std::printf("%-44s %8lld ms, longest stall %7.1f ms\n", "fronts built, sent and held",
                phase.elapsed(), watch.takeWorst());
    if (!held) {
        std::fprintf(stderr, "the job was not held: %s\n", qPrintable(Status(*window)));
        return 1;
    }

    kill(server, SIGSTOP);  // the server stops answering; the window keeps following the job
    phase.restart();
    RunUntil([] { return false; }, 3);
    std::printf("%-44s %8lld ms, longest stall %7.1f ms\n", "followed with a silent server",
                phase.elapsed(), watch.takeWorst());

    phase.restart();
    window.reset();
    const qint64 closing = phase.elapsed();
    RunUntil([] { return false; }, 1);
    const double quitStall = watch.takeWorst();
    std::printf("%-44s %8lld ms, longest stall %7.1f ms\n", "closed mid-job", closing, quitStall);
    kill(server, SIGCONT);
    return 0;
}
