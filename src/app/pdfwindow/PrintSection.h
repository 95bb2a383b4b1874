// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing straight to a printer with manual duplex: the fronts, then the stack put back into the
// tray unturned, then the backs; the test booklet the same way; one spoiled sheet again. Listing
// the printers and following a job run on worker threads whose results come back queued to the
// window's thread; closing the window stops the following and joins the thread. The printer and
// the paper path are remembered for the next time.
#include <QWidget>
#include <optional>
#include <thread>

#include "PrintRun.h"

class OpenedPdf;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class PrintSection : public QWidget {
    Q_OBJECT

public:
    explicit PrintSection(OpenedPdf& pdf, QWidget* parent = nullptr);
    ~PrintSection() override;

    // Asks the print server for its printers again.
    void listPrinters();
    void printFronts();
    void printBacks();
    void printTestBooklet();
    void reprintSheet(int sheet);
    // Sends again the run that failed last.
    void sendAgain();
    // A job is being sent or followed.
    bool busy() const { return m_busy; }

signals:
    void printersListed(bool ok);
    // A run ended: handed to the printer, or not.
    void runEnded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Stage { Idle, Fronts, AwaitingBacks, Backs };
    void refresh();
    void showPrinters(const std::vector<printing::Printer>& printers, const PrintOutcome& outcome);
    void startFronts(const std::string& input, const QString& name, int sheet);
    void start(const RunRequest& request);
    void showState(const printing::JobStatus& status);
    void ended(const PrintOutcome& outcome);
    void rememberPaper();

    OpenedPdf& m_pdf;
    QComboBox* m_printer;
    QPushButton* m_refresh;
    QCheckBox* m_reverse;
    QCheckBox* m_turn;
    QPushButton* m_fronts;
    QPushButton* m_backs;
    QWidget* m_instruction;
    QLabel* m_status;
    QPushButton* m_again;
    QPushButton* m_testBooklet;
    QSpinBox* m_sheet;
    QPushButton* m_reprint;
    Stage m_stage = Stage::Idle;
    bool m_busy = false;
    bool m_listing = false;
    bool m_listed = false;
    RunRequest m_running;
    std::optional<RunRequest> m_failed;
    // Last, so that they stop and join before anything they report to goes.
    std::jthread m_lister;
    std::jthread m_follower;
};
