// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing straight to a printer with manual duplex, as the view of a session::PrintFlow, which
// owns the steps: the fronts, then the stack put back into the tray unturned, then the backs; the
// test booklet the same way; one spoiled sheet again; the job cancelled. This section shows where
// the flow stands and asks the user's questions; the printer row is a PrinterChooser and the
// messages' room and words are PrintMessages'. Beginning a print, sending and following a job
// and cancelling it run on worker threads whose results come back queued to the window's thread;
// closing the window asks them to stop and waits for none of them but the keeper's saves, bounded
// (SaveWaitAtExit). The paper path is remembered for the next time.
#include <QWidget>
#include <optional>

#include "PrintRun.h"
#include "Worker.h"

// How long the section, as it goes, waits for the steps it saves off the window's thread.
inline constexpr std::chrono::milliseconds SaveWaitAtExit = std::chrono::seconds(3);

class OpenedPdf;
class PrinterChooser;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TestBookletGuide;

class PrintSection : public QWidget {
    Q_OBJECT

public:
    explicit PrintSection(OpenedPdf& pdf, QWidget* parent = nullptr);
    ~PrintSection() override;

    // Asks the print server for its printers again.
    void listPrinters();
    // Asks for them unless they were asked for already; printersListed() says when they came.
    void listPrintersOnce();
    // How `queue` is shown: by its description once the printers are listed, else by its name.
    QString printerShown(const std::string& queue) const;
    // The backs when the stack waits for them, else the fronts, if either may go now.
    void printNextRun();
    void printFronts();
    void printBacks();
    void printTestBooklet();
    void reprintSheet(int sheet);
    // Sends again the run that failed last.
    void sendAgain();
    // Takes a job the server forgot as printed: the print goes on from the step after it.
    void takeAsPrinted();
    // Asks the server to cancel the job being followed.
    void cancelJob();
    // A job is being sent or followed.
    bool busy() const { return m_busy; }
    // A print was sent and is not over (session::State::Pending).
    bool backsPending() const;
    // "report.pdf" (5 листов) on «alpha»: the print whose backs are pending, for a question.
    QString pendingPrint() const;
    // What the user leaves with the backs pending: the program, or only the window.
    enum class Leaving { Program, Window };
    // Asks whether to leave with the backs pending; true when there are none or the user leaves.
    // The print stays saved either way.
    bool mayQuit(Leaving leaving = Leaving::Program);
    // Forgets the pending backs, here and in the state folder.
    void dropBacks();
    // Forgets the print saved for `document` (State::document), not taken up.
    void forgetSaved(const session::State& saved);
    // Carries on with a print saved before: its backs wait for the button, a run the server
    // still has is followed again.
    void resume(std::shared_ptr<session::PrintFlow> print);
    // Where the prints in progress are kept.
    const session::Store& store() const { return m_store; }

signals:
    void printersListed(bool ok);
    // The printer chosen now prints both sides itself, or not (or there is none).
    void printerTwoSided(bool twoSided);
    // A run ended: handed to the printer, or not.
    void runEnded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Stage { Idle, Fronts, AwaitingBacks, Backs };
    void refresh();
    void forgetDocument();
    void printerChosen();
    void noteSettingsOfThePrint();
    void startPrint(int sheet);
    // Both sides at once, where the printer prints them and the user chose it.
    bool twoSided() const;
    // The test booklet's backs wait in the tray: another print goes only once the user drops them.
    bool mayStartAnother();
    void showPrinters(const PrintOutcome& outcome, int count);

    void start(const RunRequest& request);
    void showState(const printing::JobStatus& status);
    void ended(const PrintOutcome& outcome);
    void cancelAnswered(int job, const PrintOutcome& outcome);
    // Writes the steps `flow` took with session::Saving::Later, off the window's thread.
    // `dropped` names the document of a print given up, whose failed save stays said.
    void keep(std::shared_ptr<session::PrintFlow> flow, QString dropped = {});
    // Runs `save` off the window's thread after the saves before it; the next print waits for it.
    void saveInTurn(Worker::Work save);
    void dropFailed(const QString& document);
    void rememberPaper();
    // «Отправить снова» is the only button that tries the failed run again.
    bool againNeeded() const;
    // The button that tries the failed run again, as a message names it.
    QString retryName() const;
    // What stays said whatever document is opened: the printers' listing, a print not dropped.
    QString standingProblems() const;
    // After the test booklet: how to read it, and the boxes to tick.
    void showTestBookletGuide();

    OpenedPdf& m_pdf;
    PrinterChooser* m_printers;
    QCheckBox* m_reverse;
    QCheckBox* m_turn;
    QPushButton* m_fronts;
    QPushButton* m_backs;
    QWidget* m_instruction;
    QLabel* m_instructionText;
    QLabel* m_status;
    QLabel* m_note;  // what a change of settings between the runs does
    QPushButton* m_again;
    QPushButton* m_printedAnyway;  // a job the server forgot came out
    QPushButton* m_cancel;
    QPushButton* m_testBooklet;
    QSpinBox* m_sheet;
    QPushButton* m_reprint;
    TestBookletGuide* m_guide = nullptr;  // made when a test booklet is first out
    Stage m_stage = Stage::Idle;
    bool m_busy = false;
    int m_job = 0;              // the job followed now, once the server has given its id
    int m_cancelledJob = 0;     // the test booklet's job the user cancelled
    // The user's cancel of a flow's run: the flow says whether its job went, and what became of it.
    std::shared_ptr<session::RunCancel> m_runCancel;
    bool m_cancelling = false;  // a cancel is on its way to the server
    int m_attempt = 0;          // how often the same run was sent in a row
    bool m_jobUnknown = false;  // the run failed as a job the server no longer knows
    bool m_unsent = false;      // cancelled before its job reached the server
    bool m_seenPrinting = false;  // the job followed was seen printing: sheets may be out
    bool m_queueStopped = false;  // its queue was last seen stopped
    QString m_printersProblem;    // why the printer list is empty, until the next listing
    QString m_dropProblem;        // a print given up that stays saved
    session::Store m_store;
    // The booklet print whose fronts were sent, until its backs are done or dropped; it owns the
    // steps, this section shows them.
    std::shared_ptr<session::PrintFlow> m_print;
    RunRequest m_running;
    std::optional<RunRequest> m_failed;
    Worker m_follower{this};
    Worker m_canceller{this};
    Worker m_keeper{this};
    std::shared_future<void> m_saved;  // the last save saveInTurn started is written
};
