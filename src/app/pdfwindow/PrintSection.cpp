// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintSection.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStringList>
#include <QVBoxLayout>
#include <future>
#include <utility>

#include "FailureText.h"
#include "OpenedPdf.h"
#include "PaperWarning.h"
#include "PasswordQuestion.h"
#include "PrintFlowTexts.h"
#include "PrintMessages.h"
#include "PrintTexts.h"
#include "PrinterChooser.h"
#include "RestingControl.h"
#include "SheetNumberBox.h"
#include "StackPicture.h"
#include "TestBookletGuide.h"

namespace {

const char* ReverseKey = "printing/reverseBacks";
const char* TurnKey = "printing/turnBacks";

QString RunLabel(const RunRequest& request) { return ::RunLabel(request.run, request.sheet); }

QString Agreed(const RunRequest& request, const char* many, const char* feminine,
               const char* masculine) {
    return ::RunAgreed(request.run, request.sheet, many, feminine, masculine);
}

// The test booklet is two sheets whatever the pages per side.
constexpr int TestBookletSheets = 2;

// The program's state folder, where a print in progress is kept for the next start.
std::string StateFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString();
}

QSizePolicy retained(QSizePolicy policy) {
    policy.setRetainSizeWhenHidden(true);
    return policy;
}

// A button's words as a message names it: «Печатать лицевые».
QString Named(const QAbstractButton* button) { return button->text().remove(QLatin1Char('&')); }

QPushButton* Button(const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

PrintSection::PrintSection(OpenedPdf& pdf, QWidget* parent)
    : QWidget(parent), m_pdf(pdf), m_store(StateFolder()) {
    m_printers = new PrinterChooser;
    m_reverse = new QCheckBox(QString::fromUtf8("&Обороты в обратном порядке"));
    m_reverse->setObjectName(QStringLiteral("reverseBacks"));
    m_turn = new QCheckBox(QString::fromUtf8("Обороты по&вёрнуты на 180°"));
    m_turn->setObjectName(QStringLiteral("turnBacks"));
    const QString paperHint = QString::fromUtf8(
        "Как принтер возвращает стопку; какие нужны, покажет тестовая брошюра. Действует и на "
        "сохраняемые листы.");
    m_reverse->setToolTip(paperHint);
    m_turn->setToolTip(paperHint);
    m_fronts = Button("Печатать ли&цевые", "printFronts");
    m_backs = Button("Печатать обо&роты", "printBacks");

    m_instruction = new QWidget;
    m_instruction->setObjectName(QStringLiteral("instruction"));
    m_instructionText = new QLabel;
    m_instructionText->setObjectName(QStringLiteral("instructionText"));
    m_instructionText->setWordWrap(true);
    // The words over their picture, so that the words have the room's whole width.
    auto* instructionColumn = new QVBoxLayout(m_instruction);
    instructionColumn->setContentsMargins(0, 0, 0, 0);
    instructionColumn->addWidget(m_instructionText);
    instructionColumn->addWidget(new StackPicture);
    m_instruction->hide();

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("printStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("printNote"));
    m_note->setWordWrap(true);
    m_note->hide();
    m_again = Button("Отправить с&нова", "sendAgain");
    m_again->hide();
    m_printedAnyway = new QPushButton(TakeAsPrintedLabel());
    m_printedAnyway->setObjectName(QStringLiteral("takeAsPrinted"));
    m_printedAnyway->setToolTip(TakeAsPrintedHint());
    m_printedAnyway->hide();
    m_cancel = Button("Отменить &задание", "cancelJob");
    m_cancel->hide();
    m_testBooklet = Button("&Тестовая брошюра", "printTestBooklet");
    m_testBooklet->setToolTip(QString::fromUtf8(
        "Печатает две страницы-пробы тем же путём: по ним видно, какие настройки обратной стороны "
        "нужны принтеру"));
    m_sheet = SheetNumberBox("reprintSheet");
    m_sheet->setMinimum(1);
    m_reprint = Button("Перепе&чатать лист", "reprint");
    m_reprint->setToolTip(QString::fromUtf8("Обе стороны одного испорченного листа"));

    // The buttons keep their places whatever happens: the rows that come and go keep their room,
    // and the messages come below them all. The test booklet stands beside the boxes it helps to
    // tick, and the reprint's row has the width of both columns, so that the section stays
    // narrow enough for two columns beside the main window on a laptop's screen.
    m_again->setSizePolicy(retained(m_again->sizePolicy()));
    m_cancel->setSizePolicy(retained(m_cancel->sizePolicy()));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* printerColumn = new QVBoxLayout;  // the printer, and whether it has the sheets' paper
    printerColumn->addWidget(m_printers);
    printerColumn->addWidget(new PaperWarning(m_pdf, *m_printers));
    grid->addLayout(printerColumn, 0, 0, 1, 2);
    grid->addWidget(m_reverse, 1, 0);
    grid->addWidget(m_turn, 2, 0);
    grid->addWidget(m_testBooklet, 1, 1, 2, 1, Qt::AlignVCenter);
    grid->addWidget(m_fronts, 3, 0);
    grid->addWidget(m_backs, 3, 1);
    auto* sheetRow = new QHBoxLayout;
    auto* sheetLabel = new QLabel(QString::fromUtf8("Л&ист"));
    sheetLabel->setBuddy(m_sheet);
    sheetRow->addWidget(sheetLabel);
    sheetRow->addWidget(m_sheet);
    sheetRow->addWidget(m_reprint);
    sheetRow->addStretch();
    grid->addLayout(sheetRow, 4, 0, 1, 2);
    grid->addWidget(m_again, 5, 0);
    grid->addWidget(m_cancel, 5, 1);
    grid->addWidget(m_printedAnyway, 5, 1);  // never shown with the cancel: one is busy, one idle
    grid->addWidget(MessageRoom({m_instruction, m_status, m_note}), 6, 0, 1, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Tab in reading order: the boxes, the test booklet beside them, then the rows below.
    QWidget* const order[] = {m_turn, m_testBooklet, m_fronts, m_backs, m_sheet,
                              m_reprint, m_again, m_printedAnyway, m_cancel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    const QSettings settings;
    m_reverse->setChecked(settings.value(QString::fromLatin1(ReverseKey), false).toBool());
    m_turn->setChecked(settings.value(QString::fromLatin1(TurnKey), false).toBool());
    m_pdf.setPaper({m_reverse->isChecked(), m_turn->isChecked()});

    connect(m_printers, &PrinterChooser::chosen, this, &PrintSection::printerChosen);
    connect(m_printers, &PrinterChooser::twoSided, this, &PrintSection::printerTwoSided);
    connect(m_printers, &PrinterChooser::twoSided, this, &PrintSection::refresh);
    connect(m_printers, &PrinterChooser::listed, this, &PrintSection::showPrinters);
    connect(m_reverse, &QCheckBox::toggled, this, &PrintSection::rememberPaper);
    connect(m_turn, &QCheckBox::toggled, this, &PrintSection::rememberPaper);
    connect(m_fronts, &QPushButton::clicked, this, &PrintSection::printFronts);
    connect(m_backs, &QPushButton::clicked, this, &PrintSection::printBacks);
    connect(m_again, &QPushButton::clicked, this, &PrintSection::sendAgain);
    connect(m_cancel, &QPushButton::clicked, this, &PrintSection::cancelJob);
    connect(m_printedAnyway, &QPushButton::clicked, this, &PrintSection::takeAsPrinted);
    connect(m_testBooklet, &QPushButton::clicked, this, &PrintSection::printTestBooklet);
    connect(m_reprint, &QPushButton::clicked, this, [this] { reprintSheet(m_sheet->value()); });
    // One sheet for the whole window: the one drawn is the one reprinted.
    connect(m_sheet, &QSpinBox::valueChanged, &m_pdf, &OpenedPdf::setSheet);
    connect(&m_pdf, &OpenedPdf::sheetChosen, this, &PrintSection::refresh);
    connect(&m_pdf, &OpenedPdf::changed, this, &PrintSection::refresh);
    connect(&m_pdf, &OpenedPdf::changed, this, &PrintSection::noteSettingsOfThePrint);
    connect(&m_pdf, &OpenedPdf::replaced, this, &PrintSection::forgetDocument);
    refresh();
}

// The workers are asked to stop in their destructors and end on their own; nothing they post
// arrives afterwards. A job still being sent is not sent, one being followed stays queued.
PrintSection::~PrintSection() {
    // The program may end right after this: the steps saved later reach the disk first, unless
    // the disk hangs, when the wait is given up and said as what it is. Saves go in turn, so the
    // last one written means all are.
    if (m_saved.valid() && m_saved.wait_for(SaveWaitAtExit) != std::future_status::ready)
        qWarning("booklet-planner: a kept print's last step was still being saved after %d s "
                 "and may be lost",
                 int(std::chrono::duration_cast<std::chrono::seconds>(SaveWaitAtExit).count()));
}

void PrintSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    listPrintersOnce();
}

void PrintSection::listPrintersOnce() {
    if (!m_printers->asked()) listPrinters();
}

QString PrintSection::printerShown(const std::string& queue) const {
    return m_printers->shownName(queue);
}

void PrintSection::showTestBookletGuide() {
    if (!m_guide) {
        m_guide = new TestBookletGuide(this);
        connect(m_guide, &TestBookletGuide::paperChosen, this,
                [this](const runfiles::PaperPath& paper) {
                    m_reverse->setChecked(paper.reverseBacks);
                    m_turn->setChecked(paper.turnBacks);
                });
    }
    m_guide->show();
    m_guide->raise();
}

void PrintSection::rememberPaper() {
    m_pdf.setPaper({m_reverse->isChecked(), m_turn->isChecked()});
    QSettings settings;
    settings.setValue(QString::fromLatin1(ReverseKey), m_reverse->isChecked());
    settings.setValue(QString::fromLatin1(TurnKey), m_turn->isChecked());
}

void PrintSection::listPrinters() {
    if (m_printers->listing()) return;
    m_status->setText(QString::fromUtf8("Поиск принтеров…"));
    // A print waiting for its backs keeps its printer chosen.
    m_printers->setPreferred(backsPending() ? m_print->state().printer : std::string());
    m_printers->list();
    refresh();
}

void PrintSection::showPrinters(const PrintOutcome& outcome, int count) {
    // Said until the next listing, whatever document comes: an empty list never goes unexplained.
    m_printersProblem.clear();
    if (!outcome.ok())
        m_printersProblem = PrintFailureText(outcome, QString::fromUtf8("Обновить"));
    else if (count == 0)
        m_printersProblem = QString::fromUtf8(
            "На сервере печати нет ни одного принтера. Добавьте принтер в настройках печати "
            "системы и нажмите «Обновить».");
    if (!m_printersProblem.isEmpty())
        m_status->setText(m_printersProblem);
    else if (!m_busy)
        m_status->clear();
    refresh();
    emit printersListed(outcome.ok());
}

void PrintSection::refresh() {
    const bool idle = !m_busy && !m_printers->empty();
    // A stack waits in the tray for its backs: nothing else may go through the printer first,
    // and the sheets' settings stay those of the fronts.
    const bool waiting = m_stage == Stage::AwaitingBacks;
    const int sheets = m_pdf.isOpen() ? m_pdf.stack().sheets : 0;
    m_printers->setLocked(m_busy);
    // Both sides at once: one job, no stack put back, so no paper path to choose.
    const bool oneJob = twoSided();
    m_fronts->setText(QString::fromUtf8(oneJob ? "Печатать с обеи&х сторон" : "Печатать ли&цевые"));
    // A control the user left the focus on keeps it while the print goes on.
    SetUsable(m_reverse, !m_busy && !waiting && !oneJob);
    SetUsable(m_turn, !m_busy && !waiting && !oneJob);
    SetUsable(m_fronts, idle && !backsPending() && m_pdf.isOpen());
    SetUsable(m_backs, idle && waiting);
    SetUsable(m_testBooklet, idle && !backsPending());
    {
        const QSignalBlocker quiet(m_sheet);  // it follows the window's sheet, not the reverse
        m_sheet->setMaximum(std::max(sheets, 1));
        m_sheet->setValue(std::max(m_pdf.sheet(), 1));
    }
    m_sheet->setEnabled(idle && !backsPending() && sheets > 0);
    SetUsable(m_reprint, idle && !backsPending() && sheets > 0);
    m_again->setVisible(againNeeded());
    SetUsable(m_again, idle);
    m_printedAnyway->setVisible(m_jobUnknown && m_failed && m_failed->flow && !m_busy);
    SetUsable(m_printedAnyway, !m_busy);
    m_cancel->setVisible(m_busy);
    // Before its job has a number, a run is stopped here: its worker may wait on a file that
    // hangs.
    SetUsable(m_cancel, m_busy && !m_cancelling);
}

bool PrintSection::backsPending() const { return m_print && m_print->state().Pending(); }

// «Отправить снова» only where no other button does the same: a run failed as it began goes
// again by its own button, the backs by «Печатать обороты».
bool PrintSection::againNeeded() const {
    if (!m_failed || m_busy) return false;
    if (m_failed->run == runfiles::Run::Back) return m_stage != Stage::AwaitingBacks;
    return backsPending();
}

QString PrintSection::retryName() const {
    if (m_stage == Stage::AwaitingBacks) return Named(m_backs);
    if (againNeeded()) return Named(m_again);
    if (m_failed && m_failed->sheet > 0) return Named(m_reprint);
    if (m_failed && !m_failed->flow && !m_failed->begin) return Named(m_testBooklet);
    return Named(m_fronts);
}

QString PrintSection::standingProblems() const {
    QStringList problems;
    for (const QString& problem : {m_printersProblem, m_dropProblem})
        if (!problem.isEmpty()) problems << problem;
    return problems.join(QLatin1Char(' '));
}

QString PrintSection::pendingPrint() const {
    if (!m_print) return {};
    const session::State state = m_print->state();
    return QString::fromUtf8("«%1» (%2) на принтере «%3»")
        .arg(QString::fromStdString(state.DocumentName()), SheetCount(state.sheets),
             m_printers->shownName(state.printer));
}

bool PrintSection::mayQuit(Leaving leaving) {
    if (!backsPending()) return true;
    const bool program = leaving == Leaving::Program;
    QMessageBox question(
        QMessageBox::Question, QString::fromUtf8(program ? "Выход" : "Закрытие окна"),
        QString::fromUtf8(program ? "Обороты %1 ещё не напечатаны. Выйти? Печать сохранится: её "
                                    "можно будет закончить при следующем запуске."
                                  : "Обороты %1 ещё не напечатаны. Закрыть окно? Печать "
                                    "сохранится: её можно будет закончить, когда окно откроется "
                                    "снова.")
            .arg(pendingPrint()),
        QMessageBox::NoButton, window());
    question.setObjectName(QStringLiteral("quitWithBacksPending"));
    QPushButton* quit = question.addButton(QString::fromUtf8(program ? "Выйти" : "Закрыть окно"),
                                           QMessageBox::AcceptRole);
    question.setDefaultButton(
        question.addButton(QString::fromUtf8("Остаться"), QMessageBox::RejectRole));
    question.exec();
    return question.clickedButton() == quit;
}

void PrintSection::dropBacks() {
    if (m_busy || !m_print) return;
    m_dropProblem.clear();
    const QString dropped = QString::fromStdString(m_print->state().DocumentName());
    m_print->Drop(session::Saving::Later);
    keep(m_print, dropped);
    // Every hold on the flow goes, and with the last its lock on the document.
    m_print.reset();
    m_running.flow.reset();
    m_failed.reset();
    m_stage = Stage::Idle;
    m_instruction->hide();
    m_note->hide();
    refresh();
}

void PrintSection::resume(std::shared_ptr<session::PrintFlow> print) {
    if (m_busy || !print) return;
    m_print = std::move(print);
    const session::State state = m_print->state();
    // A list still on its way chooses it too when it comes.
    m_printers->setPreferred(state.printer);
    m_printers->choose(state.printer);
    m_running = {};
    m_running.flow = m_print;
    m_running.run = state.NextRun();
    m_running.sheet = state.sheet;
    m_running.title = state.DocumentName();
    m_running.sheets = state.sheets;
    if (state.RunSent()) {
        // The server has the run already: follow it, never send it twice.
        m_stage = state.NextRun() == runfiles::Run::Back ? Stage::Backs : Stage::Fronts;
        start(m_running);
        return;
    }
    m_stage = Stage::AwaitingBacks;
    m_instructionText->setText(
        PutBackInstruction(QString::fromStdString(state.DocumentName()), state.sheets));
    m_instruction->show();
    m_status->setText(QString::fromUtf8("Печать %1 продолжается с оборотов.").arg(pendingPrint()));
    noteSettingsOfThePrint();
    refresh();
}

void PrintSection::printerChosen() {
    if (!backsPending() || m_busy) return;
    const std::string chosen = m_printers->current();
    const std::string before = m_print->state().printer;
    if (chosen == before) return;
    m_print->SetPrinter(chosen, session::Saving::Later);
    keep(m_print);
    m_status->setText(QString::fromUtf8("Внимание: лицевые стороны печатались на «%1», обороты "
                                        "пойдут на «%2». Положите стопку в лоток этого принтера.")
                          .arg(m_printers->shownName(before), m_printers->shownName(chosen)));
}

// The backs are made as the fronts were, whatever the window shows now: a change says so.
void PrintSection::noteSettingsOfThePrint() {
    if (!backsPending()) {
        m_note->hide();
        return;
    }
    const session::State state = m_print->state();
    const bool samePaper = state.paper.reverseBacks == m_reverse->isChecked() &&
                           state.paper.turnBacks == m_turn->isChecked();
    const runfiles::Options now = m_pdf.options(runfiles::Output::Sheets);
    const bool sameStack = state.signature == now.signature && state.copies == now.copies &&
                           state.creep == now.creep && state.sheetPaper == now.sheetPaper;
    if (state.perSide == m_pdf.perSide() && samePaper && sameStack) {
        m_note->hide();
        return;
    }
    m_note->setText(
        QString::fromUtf8("Обороты «%1» печатаются так же, как лицевые: %2 "
                          "на стороне листа, с тем же путём бумаги, теми же "
                          "тетрадями, экземплярами и бумагой. Новые настройки "
                          "подействуют на следующую печать.")
            .arg(QString::fromStdString(state.DocumentName()), PagesEach(state.perSide)));
    m_note->show();
}

void PrintSection::forgetDocument() {
    if (m_busy) return;  // the job's own messages name its run until it ends
    m_failed.reset();
    m_attempt = 0;
    if (m_stage != Stage::AwaitingBacks) m_stage = Stage::Idle;
    m_instruction->setVisible(m_stage == Stage::AwaitingBacks);
    m_status->setText(standingProblems());
    refresh();
}

void PrintSection::printNextRun() {
    if (m_backs->isEnabled() && !Resting(m_backs))
        printBacks();
    else if (m_fronts->isEnabled() && !Resting(m_fronts))
        printFronts();
}

void PrintSection::printFronts() { startPrint(0); }

// Both sides at once only where the printer prints them; the manual way everywhere else.
bool PrintSection::twoSided() const {
    return m_pdf.stackChoice().twoSided && m_printers->currentTwoSided();
}

bool PrintSection::mayStartAnother() {
    if (m_stage != Stage::AwaitingBacks || backsPending()) return true;
    QMessageBox question(QMessageBox::Question, QString::fromUtf8("Печать"),
                         QString::fromUtf8("Обороты тестовой брошюры ещё не напечатаны: её листы "
                                           "ждут в лотке. Отказаться от них и начать другую "
                                           "печать?"),
                         QMessageBox::NoButton, window());
    question.setObjectName(QStringLiteral("testBookletBacksPending"));
    QPushButton* drop = question.addButton(QString::fromUtf8("Отказаться от оборотов"),
                                           QMessageBox::DestructiveRole);
    question.setDefaultButton(
        question.addButton(QString::fromUtf8("Отмена"), QMessageBox::RejectRole));
    question.exec();
    if (question.clickedButton() != drop) return false;
    m_stage = Stage::Idle;
    m_failed.reset();
    m_instruction->hide();
    return true;
}

void PrintSection::printTestBooklet() {
    if (m_busy || backsPending() || !mayStartAnother()) return;
    RunRequest request;
    // Two sheets of its own: the paper path is what it tests, not the stack.
    request.options.perSide = m_pdf.perSide();
    request.options.output = runfiles::Output::Sheets;
    request.options.paper = m_pdf.paper();
    request.title = QString::fromUtf8("Тестовая брошюра").toStdString();
    request.sheets = TestBookletSheets;
    m_print.reset();
    m_stage = Stage::Fronts;
    start(request);
}

void PrintSection::reprintSheet(int sheet) { startPrint(sheet); }

void PrintSection::startPrint(int sheet) {
    if (!m_pdf.isOpen() || m_busy || backsPending() || m_printers->empty() || !mayStartAnother())
        return;
    const bool twoSided = this->twoSided();
    RunRequest request;
    // The print begins on the worker: with a creep it makes a sheet first to check it, which
    // takes a while for a large document.
    request.begin = [snapshot = m_pdf.snapshot(), options = m_pdf.options(runfiles::Output::Sheets),
                     twoSided, printer = m_printers->current(), store = m_store, sheet] {
        return session::PrintFlow::Begin(snapshot, options, twoSided, printer, store, sheet);
    };
    request.run = twoSided ? runfiles::Run::Duplex : runfiles::Run::Front;
    request.sheet = sheet;
    request.title =
        QFileInfo(QString::fromStdString(m_pdf.snapshot().Path())).fileName().toStdString();
    request.sheets = sheet == 0 ? m_pdf.stack().sheets : 1;
    m_stage = Stage::Fronts;
    start(request);
}

void PrintSection::printBacks() {
    if (m_stage != Stage::AwaitingBacks) return;
    RunRequest request = m_running;  // the same print as its fronts
    request.run = runfiles::Run::Back;
    m_stage = Stage::Backs;
    start(request);
}

void PrintSection::sendAgain() {
    if (!m_failed) return;
    const RunRequest request = *m_failed;
    // A job the server forgot and the user sends again: the flow takes it as not printed.
    if (request.flow && m_jobUnknown) {
        request.flow->SendAgain(session::Saving::Later);
        keep(request.flow);
    }
    m_stage = request.run == runfiles::Run::Back ? Stage::Backs : Stage::Fronts;
    start(request);
}

void PrintSection::takeAsPrinted() {
    if (m_busy || !m_jobUnknown || !m_failed || !m_failed->flow) return;
    const std::shared_ptr<session::PrintFlow> flow = m_failed->flow;
    const RunRequest taken = *m_failed;
    flow->TakeAsPrinted(session::Saving::Later);
    keep(flow);
    m_failed.reset();
    m_jobUnknown = false;
    const session::State state = flow->state();
    m_stage = state.AwaitingBacks() ? Stage::AwaitingBacks : Stage::Idle;
    if (state.AwaitingBacks())
        m_instructionText->setText(
            PutBackInstruction(QString::fromStdString(state.DocumentName()), state.sheets));
    else
        m_print.reset();  // the print is over
    if (!m_print) m_running.flow.reset();
    m_instruction->setVisible(m_stage == Stage::AwaitingBacks);
    m_status->setText(TakenAsPrintedText(taken.run, taken.sheet));
    noteSettingsOfThePrint();
    refresh();
}

void PrintSection::saveInTurn(Worker::Work save) {
    auto written = std::make_shared<std::promise<void>>();
    std::shared_future<void> before = std::exchange(m_saved, written->get_future().share());
    m_keeper.start([before, written, save = std::move(save)](const WorkerLink& link) mutable {
        if (before.valid()) before.wait();
        save(link);
        save = nullptr;  // what it holds goes first: a flow dropped, and its document's lock
        written->set_value();
    });
}

void PrintSection::keep(std::shared_ptr<session::PrintFlow> flow, QString dropped) {
    saveInTurn([this, flow = std::move(flow), dropped](const WorkerLink& link) {
        std::optional<session::Error> failed;
        try {
            flow->SaveLatest();
        } catch (const session::Error& error) {
            failed = error;
        } catch (...) {
        }
        if (!failed) return;
        link.post([this, failed, dropped] {
            if (dropped.isEmpty()) return m_status->setText(SessionFailureText(*failed));
            dropFailed(dropped);
        });
    });
}

void PrintSection::forgetSaved(const session::State& saved) {
    saveInTurn([this, store = m_store, document = saved.document,
                name = QString::fromStdString(saved.DocumentName())](const WorkerLink& link) {
        try {
            store.Forget(document);
        } catch (const session::Error&) {
            link.post([this, name] { dropFailed(name); });
        }
    });
}

void PrintSection::dropFailed(const QString& document) {
    // The print stays saved, and is offered again at the next start: said until then.
    m_dropProblem = DropFailedText(document, QString::fromStdString(m_store.Folder()));
    m_status->setText(m_dropProblem);
}

void PrintSection::start(const RunRequest& given) {
    if (m_busy || m_printers->empty()) return;
    RunRequest request = given;
    request.printer = m_printers->current();
    if (request.flow) request.printer = request.flow->state().printer;
    // The same run of the same document after a failure, by whichever button, is another try.
    const bool again = m_failed && m_failed->run == request.run &&
                       m_failed->sheet == request.sheet && m_failed->title == request.title;
    m_attempt = again ? m_attempt + 1 : 1;
    m_runCancel = request.flow    ? request.flow->CancelOfNextRun()
                  : request.begin ? std::make_shared<session::RunCancel>()
                                  : nullptr;
    request.cancel = m_runCancel;
    request.after = m_saved;
    m_running = request;
    m_failed.reset();
    m_busy = true;
    m_unsent = false;
    m_job = 0;
    m_cancelledJob = 0;
    m_cancelling = false;
    m_seenPrinting = false;
    m_queueStopped = false;
    m_instruction->hide();
    m_status->setText(QString::fromUtf8("%1: %2 на «%3»…")
                          .arg(RunLabel(request),
                               Agreed(request, "отправляются", "отправляется", "отправляется"),
                               m_printers->shownName(request.printer)));
    refresh();
    m_follower.start([this, request](const WorkerLink& link) mutable {
        const PrintOutcome outcome = PrintAndFollow(
            request, link.stop(),
            [this, &link](const printing::JobStatus& status) {
                link.post([this, status] { showState(status); });
            },
            AskInDialog(this, link),
            [this, &link](std::shared_ptr<session::PrintFlow> flow) {
                link.post([this, flow] {
                    m_print = flow;
                    m_running.flow = flow;
                    m_running.begin = {};
                });
            });
        // Its hold on the flow goes before the window hears the end, which may drop the print
        // and begin another of the same document.
        request = {};
        link.post([this, outcome] { ended(outcome); });
    });
}

void PrintSection::cancelJob() {
    if (!m_busy || m_cancelling) return;
    // Whether a flow's job went is the flow's word: this thread may not have heard of it yet. The
    // test booklet's is known by the number the server gave.
    const bool unsent =
        m_runCancel ? m_runCancel->Ask() == session::RunCancel::Said::NotSent : m_job == 0;
    const int job = m_runCancel ? m_runCancel->Job() : m_job;
    if (unsent) {
        // Nothing has reached the server: the worker is left to end by itself (a job that
        // reaches it meanwhile is cancelled there), and the run ends now.
        m_follower.requestStop();
        m_unsent = true;
        PrintOutcome outcome;
        outcome.printError = printing::Error(printing::Failure::WaitStopped, "nothing was sent");
        ended(outcome);
        return;
    }
    m_cancelling = true;
    // Taken as ours at once: the job's end may reach the window before the cancel's answer.
    m_cancelledJob = job;
    m_status->setText(
        job ? QString::fromUtf8("%1, задание %2: отменяется…").arg(RunLabel(m_running)).arg(job)
            : QString::fromUtf8("%1: отменяется…").arg(RunLabel(m_running)));
    refresh();
    // Still on its way to the server: the flow cancels it as soon as it has its number.
    if (job == 0) return;
    m_canceller.start([this, job, cancel = m_runCancel](const WorkerLink& link) {
        const PrintOutcome outcome = cancel ? CancelRun(*cancel, AskInDialog(this, link))
                                            : CancelJob(job, AskInDialog(this, link));
        link.post([this, job, outcome] { cancelAnswered(job, outcome); });
    });
}

void PrintSection::cancelAnswered(int job, const PrintOutcome& outcome) {
    m_cancelling = false;
    // On success the end of the job says the rest: cancelled, or handed over before the cancel
    // came.
    if (outcome.ok()) return refresh();
    if (m_cancelledJob == job) m_cancelledJob = 0;
    if (m_busy && job == (m_runCancel ? m_runCancel->Job() : m_job)) {
        m_status->setText(QString::fromUtf8("Задание %1 не отменено. %2")
                              .arg(job)
                              .arg(PrintFailureText(outcome, Named(m_cancel))));
    }
    refresh();
}

void PrintSection::showState(const printing::JobStatus& status) {
    if (!m_busy) return;
    const bool first = m_job == 0;
    m_job = status.id;
    if (status.state == printing::JobState::Processing) m_seenPrinting = true;
    m_queueStopped = status.queueStopped;
    if (first) refresh();
    if (m_cancelling) return;
    m_status->setText(QString::fromUtf8("%1, задание %2: %3")
                          .arg(RunLabel(m_running))
                          .arg(status.id)
                          .arg(JobStateText(status)));
}

void PrintSection::ended(const PrintOutcome& outcome) {
    m_busy = false;
    m_cancelling = false;
    const QString label = RunLabel(m_running);
    const QString notPrinted = Agreed(m_running, "не напечатаны", "не напечатана", "не напечатан");
    const QString handed = Agreed(m_running, "переданы", "передана", "передан");
    // A flow's result says what the user's cancel did; the test booklet's, the window.
    const bool cancelledByUs =
        outcome.printError && outcome.printError->failure() == printing::Failure::Cancelled &&
        (m_runCancel ? outcome.printError->jobLeft() == printing::JobLeft::Cancelled
                     : m_cancelledJob != 0);
    const int cancelledJob = m_runCancel ? m_runCancel->Job() : m_cancelledJob;
    const bool cancelRefused = m_runCancel && outcome.printError &&
                               outcome.printError->failure() == printing::Failure::WaitStopped &&
                               outcome.printError->jobLeft() == printing::JobLeft::NotCancelled;
    // Where the print stands now is the flow's word; the test booklet has none.
    const std::optional<session::State> state =
        m_running.flow ? std::optional(m_running.flow->state()) : std::nullopt;
    const bool over = state && !state->Pending() && state->step != session::Step::Fronts;
    const FrontsOut frontsOut =
        m_running.run == runfiles::Run::Back ? FrontsOut::Yes : FrontsOut::No;
    if (outcome.sessionError && outcome.sessionError->failure() == session::Failure::Changed) {
        // The flow ended the print: backs of another file would waste the stack.
        m_running.flow.reset();
        m_print.reset();
        m_failed.reset();
        m_stage = Stage::Idle;
        m_instruction->hide();
        m_status->setText(
            QString::fromUtf8("%1 %2. %3")
                .arg(label, notPrinted, SessionFailureText(*outcome.sessionError, frontsOut)));
    } else if (!outcome.ok()) {
        // A print refused as it began (its options, another print of the document) has nothing
        // to send again until something changes.
        const bool refused = m_running.begin && (outcome.fileError || outcome.sessionError);
        // The test booklet has no flow to follow its job again: one the server kept is not
        // offered to be sent twice.
        const bool keptQueued = !m_running.flow && outcome.printError &&
                                outcome.printError->jobLeft() == printing::JobLeft::NotCancelled;
        if (!refused && !keptQueued) m_failed = m_running;
        m_jobUnknown =
            outcome.sessionError && outcome.sessionError->failure() == session::Failure::JobUnknown;
        // The flow says what the failure left: the fronts to send again (nothing to resume), the
        // stack waiting for its backs, or a run the server may still have (sending again
        // follows it).
        if (state && state->AwaitingBacks()) {
            m_stage = Stage::AwaitingBacks;
        } else {
            m_stage = Stage::Idle;
            if (state && !state->Pending()) m_print.reset();
        }
        m_instruction->setVisible(m_stage == Stage::AwaitingBacks);
        const QString attempt =
            m_attempt > 1 ? QString::fromUtf8(" (попытка %1)").arg(m_attempt) : QString();
        // A job cancelled while it printed may have put some sheets out already.
        const QString sheetsOut =
            m_seenPrinting && outcome.printError &&
                    outcome.printError->failure() == printing::Failure::Cancelled
                ? QLatin1Char(' ') + SheetsMayBeOutText()
                : QString();
        if (m_unsent) {
            m_status->setText(NotSentText(m_running.run, m_running.sheet));
        } else if (keptQueued) {
            m_status->setText(QString::fromUtf8("%1: задание %2 осталось на сервере печати: его "
                                                "не удалось снять, и оно может ещё напечататься. "
                                                "Устраните причину там или снимите задание.")
                                  .arg(label)
                                  .arg(m_job));
        } else if (cancelRefused) {
            m_status->setText(
                CancelRefusedText(m_running.run, m_running.sheet, cancelledJob, retryName()));
        } else {
            m_status->setText(
                cancelledByUs ? QString::fromUtf8(
                                    "%1: сервер печати отменил задание %2.%3 Нажмите «%4», чтобы "
                                    "напечатать снова.")
                                    .arg(label)
                                    .arg(cancelledJob)
                                    .arg(sheetsOut, retryName())
                              : QString::fromUtf8("%1 %2%3. %4%5")
                                    .arg(label, notPrinted, attempt,
                                         PrintFailureText(outcome, retryName(), frontsOut,
                                                          m_queueStopped ? QueueSeen::Stopped
                                                                         : QueueSeen::Running),
                                         sheetsOut));
        }
    } else if ((state && state->AwaitingBacks()) ||
               (!m_running.flow && m_running.run == runfiles::Run::Front)) {
        // The fronts are out (the test booklet's too): the stack goes back for the backs.
        m_stage = Stage::AwaitingBacks;
        m_instructionText->setText(
            PutBackInstruction(QString::fromStdString(m_running.title), m_running.sheets));
        m_instruction->show();
        m_status->setText(
            QString::fromUtf8("%1 %2 принтеру. Сервер печати говорит «выполнено», когда "
                              "отдал задание принтеру, а не когда вышла бумага.")
                .arg(label, handed));
    } else {
        m_stage = Stage::Idle;
        if (over || !m_running.flow) m_print.reset();
        if (!m_running.flow) showTestBookletGuide();  // the test booklet is out: read it
        m_status->setText(QString::fromUtf8("%1 %2 принтеру; печать закончится, когда выйдет "
                                            "последний лист.")
                              .arg(label, handed));
    }
    // The run went out all the same; only a restart could not carry the print on.
    if (m_running.flow && !m_running.flow->Unkept().empty())
        m_status->setText(
            m_status->text() + QLatin1Char(' ') +
            SessionFailureText(session::Error(session::Failure::StateFolder, m_store.Folder(),
                                              m_running.flow->Unkept())));
    // A print that is over lets go of its document's lock.
    if (!m_print) m_running.flow.reset();
    noteSettingsOfThePrint();
    refresh();
    emit runEnded(outcome.ok());
}
