// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfWindow.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ArrivalNote.h"
#include "ArrivalQuestion.h"
#include "DocumentSummary.h"
#include "PrintMessages.h"
#include "PrintSection.h"
#include "PrintedDocument.h"
#include "PrintFlowTexts.h"
#include "SaveSection.h"
#include "SectionArea.h"
#include "SheetPreview.h"
#include "StackOptions.h"
#include "WindowAccessible.h"
#include "WindowPlacement.h"

namespace {

// The window manager's frame around a window: its own once shown, else that of another window
// of the program's that is framed, else none.
QMargins FrameOf(const QWidget* window) {
    const auto frame = [](const QWidget* shown) {
        const QRect outer = shown->frameGeometry(), inner = shown->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    };
    if (window->isVisible()) return frame(window);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other->isVisible() && other->isWindow() && !frame(other).isNull()) return frame(other);
    return {};
}

// How long after showing the window the window manager may still be framing it.
constexpr int FramingMs = 1500;

}  // namespace

PdfWindow::PdfWindow() {
    InstallPdfWindowAccessibility();
    setObjectName(QStringLiteral("PdfWindow"));
    setWindowTitle(QString::fromUtf8("Документ PDF"));
    auto* layout = new QVBoxLayout(this);
    // Narrow sides: the columns' room is what a small screen beside the main window lacks.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(4, margins.top(), 4, margins.bottom());

    m_printed = new PrintedDocument;
    layout->addWidget(m_printed);
    m_arrivals = new ArrivalNote;
    layout->addWidget(m_arrivals);
    connect(m_arrivals, &ArrivalNote::listAsked, this, [this] {
        if (m_offerWaiting) m_offerWaiting();
    });

    // Two columns, what the document is on the left and what to do with it on the right, so that
    // the window fits a laptop's screen, in one area that scrolls rather than outgrow the screen.
    // The picture takes what room the left column has.
    m_sections = new SectionArea;
    layout->addWidget(m_sections, 1);
    QVBoxLayout* seen = m_sections->left();
    QVBoxLayout* done = m_sections->right();

    addSection(seen, QString::fromUtf8("Документ"), new DocumentSummary(m_pdf));
    m_stack = new StackOptions(m_pdf);
    seen->addWidget(m_stack);
    m_preview = new SheetPreview(m_pdf);
    addSection(seen, QString::fromUtf8("Как выйдет из принтера"), m_preview, 1);
    m_saves = new SaveSection(m_pdf);
    addSection(done, QString::fromUtf8("Файлы для печати"), m_saves);
    m_print = new PrintSection(m_pdf);
    addSection(done, QString::fromUtf8("Печать на принтере"), m_print, 1);
    connect(m_stack, &StackOptions::opening, this, &PdfWindow::fitStackOptions);
    connect(m_print, &PrintSection::printerTwoSided, m_stack, &StackOptions::setPrinterTwoSided);
    // The jobs that came during a print are offered once it is over.
    connect(m_print, &PrintSection::runEnded, this, [this] {
        if (!printInProgress() && !m_arrivals->empty()) offerWaiting();
    });

    // A failure to read or save the document, on a line of its own under everything else, so
    // that nothing moves when it comes.
    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_problem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_problem->setMinimumHeight(m_problem->fontMetrics().lineSpacing() * 2);
    layout->addWidget(m_problem);

    connect(m_preview, &SheetPreview::problem, this, &PdfWindow::showProblem);
    connect(m_saves, &SaveSection::problem, this, &PdfWindow::showProblem);
    addShortcuts();
    m_framing.setSingleShot(true);
    // A check box's focus, drawn faintly by the style, is shown as plainly as a button's.
    setStyleSheet(QStringLiteral(
        "QCheckBox:focus { background: palette(highlight); color: palette(highlighted-text); }"));
}

void PdfWindow::addShortcuts() {
    const auto add = [this](QKeySequence keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_saves->chooseAndSave(runfiles::Output::Pages); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [this] { m_saves->chooseAndSave(runfiles::Output::Sheets); });
    add(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { m_print->printNextRun(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_O), &PdfWindow::chooseAndOpen);
    add(QKeySequence(Qt::CTRL | Qt::Key_W), &PdfWindow::closeAsked);
}

// Esc is no shortcut, so that an open list or popup, or a box, takes it first: the window hears
// only what they leave.
void PdfWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return closeAsked();
    QWidget::keyPressEvent(event);
}

// Closing with backs pending asks, as quitting does; the print waits for the window's return.
void PdfWindow::closeAsked() {
    if (m_print->mayQuit(PrintSection::Leaving::Window)) close();
}

void PdfWindow::chooseAndOpen() {
    auto* dialog = new QFileDialog(this, QString::fromUtf8("Открыть PDF"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QString::fromUtf8("Документы PDF (*.pdf *.PDF)"));
    if (!m_pdf.path().isEmpty()) dialog->setDirectory(QFileInfo(m_pdf.path()).absolutePath());
    // Once the dialog is gone, so that a question about the print open now stands alone.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const QStringList chosen = dialog->selectedFiles();
        if (!chosen.isEmpty()) Open(chosen.first(), m_opened);
    });
    dialog->open();
}

void PdfWindow::addSection(QVBoxLayout* column, const QString& title, QWidget* section,
                           int stretch) {
    auto* box = new QGroupBox(title);
    auto* inside = new QVBoxLayout(box);
    inside->addWidget(section);
    column->addWidget(box, stretch);
}

void PdfWindow::showOpening(const QString& path, const QString& name) {
    showProblem({});
    m_name = name;
    setWindowTitle(QString::fromUtf8("%1 — читается…").arg(name));
    m_pdf.startOpening(path);
    show();
    raise();
    activateWindow();
}

bool PdfWindow::mayLeaveDocument() {
    if (!m_print->backsPending()) return true;
    show();
    raise();
    if (m_print->busy()) {
        QMessageBox::information(
            this, QString::fromUtf8("Открытие PDF"),
            QString::fromUtf8("Идёт печать %1. Другой документ можно будет открыть, когда задание "
                              "закончится или будет отменено.")
                .arg(m_print->pendingPrint()));
        return false;
    }
    QMessageBox question(
        QMessageBox::Question, QString::fromUtf8("Открытие PDF"),
        QString::fromUtf8("Обороты %1 ещё не напечатаны.").arg(m_print->pendingPrint()),
        QMessageBox::NoButton, this);
    question.setObjectName(QStringLiteral("backsPendingOnOpen"));
    question.setDefaultButton(question.addButton(QString::fromUtf8("Сначала напечатать обороты"),
                                                 QMessageBox::RejectRole));
    QPushButton* drop = question.addButton(QString::fromUtf8("Отказаться от оборотов"),
                                           QMessageBox::DestructiveRole);
    question.exec();
    if (question.clickedButton() != drop) return false;
    m_print->dropBacks();
    return true;
}

bool PdfWindow::OfferPendingPrint(std::function<void(int pages)> opened) {
    m_offered = true;
    if (m_print->backsPending()) return false;
    std::optional<session::State> pending;
    std::vector<std::string> setAside;
    const std::vector<session::State> saved = m_print->store().Saved(&setAside);
    // A saved print that cannot be read is set aside, and said here, once.
    for (const std::string& path : setAside)
        showProblem(SetAsideText(QString::fromStdString(path)));
    for (const session::State& state : saved)
        if (state.Pending()) {
            pending = state;
            break;
        }
    if (!pending) return false;
    const bool twoSided = pending->duplex;
    const auto asked = [this, &pending] {
        return PendingPrintQuestion(*pending, m_print->printerShown(pending->printer));
    };
    QMessageBox question(QMessageBox::Question, QString::fromUtf8("Незаконченная печать"), asked(),
                         QMessageBox::NoButton, this);
    // The printer is named as the window's list names it: a list not asked for yet is asked for
    // now, and names it once it comes.
    connect(m_print, &PrintSection::printersListed, &question,
            [&question, asked] { question.setText(asked()); });
    m_print->listPrintersOnce();
    question.setObjectName(QStringLiteral("pendingPrintAtStart"));
    QPushButton* resume = question.addButton(
        QString::fromUtf8(twoSided ? "Проследить за печатью" : "Продолжить печать"),
        QMessageBox::AcceptRole);
    question.setDefaultButton(
        question.addButton(QString::fromUtf8("Позже"), QMessageBox::RejectRole));
    QPushButton* drop = question.addButton(
        QString::fromUtf8(twoSided ? "Забыть о печати" : "Отказаться от оборотов"),
        QMessageBox::DestructiveRole);
    question.exec();
    if (question.clickedButton() == drop) {
        m_print->forgetSaved(*pending);
        return false;
    }
    if (question.clickedButton() != resume) return false;

    const QString path = QString::fromStdString(pending->document);
    m_printed->letGo();
    showOpening(path, QFileInfo(path).fileName());
    m_pdf.setPerSide(pending->perSide);
    m_pdf.setStackChoice({pending->signature, pending->copies, pending->creep,
                          pending->sheetPaper, pending->duplex});
    m_opener.start([this, path, state = *pending, store = m_print->store(),
                    opened = std::move(opened)](const WorkerLink& link) {
        auto resumed =
            std::make_shared<ResumedPrint>(ResumedPrint::Take(state, store, link.stop()));
        link.post([this, path, resumed, opened] {
            if (path != m_pdf.path()) return;
            if (resumed->print) m_print->resume(resumed->print);
            finishOpening(path, std::move(resumed->read), opened);
            if (!resumed->failure.isEmpty()) showProblem(resumed->failure);
        });
    });
    return true;
}

void PdfWindow::Open(const QString& path, std::function<void(int pages)> opened) {
    openDocument(path, false, std::move(opened));
}

void PdfWindow::OpenPrinted(const QString& path, std::function<void(int pages)> opened) {
    openDocument(path, true, std::move(opened));
}

void PdfWindow::PrintedArrived(const QString& path, std::function<void(int pages)> opened) {
    const bool shown = isVisible() && !m_pdf.path().isEmpty();
    if (shown && path == m_pdf.path()) {
        raise();
        activateWindow();
        return;
    }
    // Never a question in the middle of a print, nor one over another: the job waits, noted.
    if (printInProgress() || m_asking) {
        if (!isVisible()) return offerWaiting();
        return m_arrivals->add(path);
    }
    if (!shown) return OpenPrinted(path, std::move(opened));
    m_asking = true;
    const bool open = AskToOpenArrived(this, path, m_name, !m_printed->path().isEmpty());
    m_asking = false;
    if (!open) return m_arrivals->add(path);
    OpenPrinted(path, std::move(opened));
}

void PdfWindow::SetWaitingOffer(std::function<void()> offer) { m_offerWaiting = std::move(offer); }

bool PdfWindow::printInProgress() const { return m_print->busy() || m_print->backsPending(); }

void PdfWindow::offerWaiting() {
    m_arrivals->clear();
    if (m_offerWaiting) m_offerWaiting();
}

void PdfWindow::closeEvent(QCloseEvent* event) {
    // The title bar's close button asks as the keys do; the program's own closing has asked.
    if (event->spontaneous() && !m_print->mayQuit(PrintSection::Leaving::Window))
        return event->ignore();
    m_printed->letGo();
    QWidget::closeEvent(event);
    // The jobs noted here are offered once the window is gone, not left for the next start.
    if (!m_arrivals->empty()) QTimer::singleShot(0, this, &PdfWindow::offerWaiting);
}

void PdfWindow::openDocument(const QString& path, bool printed,
                             std::function<void(int pages)> opened) {
    if (opened) m_opened = opened;
    // The first document after a start: a print left unfinished comes first, if the user wants.
    if (!m_offered) {
        m_offered = true;
        if (OfferPendingPrint(opened)) return;
    }
    if (!mayLeaveDocument()) return;
    if (printed)
        m_printed->take(path);
    else
        m_printed->letGo();
    showOpening(path, printed ? PrintedDocument::TitleOf(path) : QFileInfo(path).fileName());
    // Another document starts from the defaults: copies or signatures meant for the last one
    // would be printed unseen with the options closed. A printed one brings the copies asked for.
    OpenedPdf::StackChoice stack;
    if (printed) stack.copies = PrintedDocument::CopiesOf(path);
    m_pdf.setStackChoice(stack);
    // A large document takes a while to read; the window stays usable meanwhile. Reading another
    // file first drops this one's outcome.
    m_opener.start([this, path, opened = std::move(opened)](const WorkerLink& link) {
        if (link.stopped()) return;
        auto read = std::make_shared<ReadDocument>(ReadDocument::Take(path, link.stop()));
        link.post([this, path, read, opened] { finishOpening(path, std::move(*read), opened); });
    });
}

void PdfWindow::finishOpening(const QString& path, ReadDocument read,
                              const std::function<void(int)>& opened) {
    if (path != m_pdf.path()) return;
    m_pdf.finishOpening(std::move(read.snapshot), std::move(read.document));
    showProblem(read.failure);
    const int pages = m_pdf.pageCount();
    // The title names what the file turned out to be, not what it was hoped to be.
    setWindowTitle(QString::fromUtf8(pages > 0 ? "%1 — документ PDF" : "%1 — не открыт")
                       .arg(m_name));
    if (opened) opened(pages);
    emit documentOpened(pages);
}

void PdfWindow::PlaceBeside(const QRect& mainFrame) {
    QScreen* screen = QGuiApplication::screenAt(mainFrame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // Before the window is first shown, its frame is not known: the main window's tells.
    const QMargins frame = FrameOf(this);
    const QRect free = screen->availableGeometry();
    const QSize least = minimumSizeHint().grownBy(frame);
    const QRect placed =
        ::PlaceBeside(mainFrame, sizeHint().grownBy(frame), least, free);
    resize(placed.size().shrunkBy(frame));
    move(placed.topLeft());
    m_placed = true;
}

// Room for the picture to be read at a glance, where the screen has it.
QSize PdfWindow::sizeHint() const {
    const int line = fontMetrics().lineSpacing();
    return QWidget::sizeHint().expandedTo(QSize(line * 60, line * 36));
}

void PdfWindow::showEvent(QShowEvent* event) {
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* screen = this->screen()) {
            const QSize most = screen->availableGeometry().size().shrunkBy(FrameOf(this));
            resize(sizeHint().boundedTo(most).expandedTo(minimumSizeHint()));
        }
    }
    QWidget::showEvent(event);
    // The window manager frames the window after it is shown, and may put it where it likes.
    m_framing.start(FramingMs);
    keepOnScreen();
}

bool PdfWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (m_framing.isActive()) keepOnScreen();
        break;
    case QEvent::LayoutRequest:
        // A longer failure, or anything else that makes the window's least size grow.
        QTimer::singleShot(0, this, &PdfWindow::keepOnScreen);
        break;
    default:
        break;
    }
    return handled;
}

void PdfWindow::keepOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen || !isVisible()) return;
    const QRect free = screen->availableGeometry();
    const QMargins frame = FrameOf(this);
    const QSize inside = size().boundedTo(free.size().shrunkBy(frame));
    if (inside != size()) resize(inside);
    const QRect outer(frameGeometry().topLeft(), inside.grownBy(frame));
    const QPoint at(std::clamp(outer.left(), free.left(), free.right() + 1 - outer.width()),
                    std::clamp(outer.top(), free.top(), free.bottom() + 1 - outer.height()));
    if (at != outer.topLeft()) move(at);
}

// Opened, the stack options take the room they need where the screen has it, and give it back
// once closed; what the screen has not scrolls.
void PdfWindow::fitStackOptions(bool open) {
    if (!open) {
        if (m_heightBeforeOptions > 0) resize(width(), m_heightBeforeOptions);
        m_heightBeforeOptions = 0;
        return keepOnScreen();
    }
    m_heightBeforeOptions = height();
    const int closed = m_stack->height();
    // As much taller as the options are, so that the picture keeps its size.
    QTimer::singleShot(0, this, [this, closed] {
        const QScreen* screen = this->screen();
        if (!screen) return;
        const QMargins frame = FrameOf(this);
        const int most = screen->availableGeometry().height() - frame.top() - frame.bottom();
        resize(width(), std::min(height() + m_stack->sizeHint().height() - closed, most));
        keepOnScreen();
    });
}

void PdfWindow::SetPagesPerSide(int perSide) { m_pdf.setPerSide(perSide); }

bool PdfWindow::MayQuit() { return m_print->mayQuit(); }

QString PdfWindow::problem() const { return m_problem->text(); }

void PdfWindow::showProblem(const QString& text) { m_problem->setText(text); }

IPdfWindow* CreatePdfWindow() { return new PdfWindow; }
