// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveSection.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include "FailureText.h"
#include "OpenedPdf.h"
#include "PrintTexts.h"
#include "SaveTexts.h"

// Strips a ".front" or ".back" part and ".pdf" in any case before naming the pair. For example,
// "Отчёт.front.PDF" and "Отчёт.back.pdf" both give DefaultOutputNames("Отчёт.pdf"), so choosing
// either file of a pair names the same pair.
runfiles::OutputNames OutputPairFor(const QString& chosen) {
    static const QRegularExpression suffix(QStringLiteral("(\\.(front|back))?\\.pdf$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString stem = chosen;
    stem.remove(suffix);
    return runfiles::DefaultOutputNames((stem + QStringLiteral(".pdf")).toStdString());
}

namespace {

QString Name(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

const char* Title(runfiles::Output output) {
    return output == runfiles::Output::Pages ? "Сохранить файлы прогонов" : "Сохранить листы";
}

}  // namespace

SaveSection::SaveSection(const OpenedPdf& pdf, QWidget* parent) : QWidget(parent), m_pdf(pdf) {
    m_runs = new QPushButton(QString::fromUtf8("Сохранить &файлы прогонов…"));
    m_runs->setObjectName(QStringLiteral("saveRuns"));
    m_sheets = new QPushButton(QString::fromUtf8("Сохранить лист&ы…"));
    m_sheets->setObjectName(QStringLiteral("saveSheets"));
    m_sheets->setToolTip(QString::fromUtf8("Два PDF с уже готовыми сторонами листов"));
    m_runsHint = new QLabel;
    m_runsHint->setObjectName(QStringLiteral("saveRunsHint"));
    // The sheets hint is fixed. The runs hint depends on the pages per side, so refresh() sets it.
    m_sheetsHint = new QLabel(SaveHint(runfiles::Output::Sheets, 1));
    m_sheetsHint->setObjectName(QStringLiteral("saveSheetsHint"));
    for (QLabel* hint : {m_runsHint, m_sheetsHint}) {
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_progress = new QProgressBar;
    m_progress->setRange(0, 0);  // the library tells no progress: a busy bar
    m_progress->setTextVisible(false);
    // Half a button's height, so the busy bar stays slim.
    m_progress->setMaximumHeight(m_runs->sizeHint().height() / 2);
    m_progress->hide();
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    // What comes and goes here keeps its room, so that nothing below it moves.
    QSizePolicy kept = m_progress->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(kept);
    // Two lines are reserved so that a longer status does not push the layout down.
    m_status->setMinimumHeight(m_status->fontMetrics().lineSpacing() * 2);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_runs, 0, 0);
    grid->addWidget(m_sheets, 0, 1);
    grid->addWidget(m_runsHint, 1, 0);
    grid->addWidget(m_sheetsHint, 1, 1);
    grid->addWidget(m_progress, 2, 0, 1, 2);
    grid->addWidget(m_status, 3, 0, 1, 2);

    connect(m_runs, &QPushButton::clicked, this,
            [this] { chooseAndSave(runfiles::Output::Pages); });
    connect(m_sheets, &QPushButton::clicked, this,
            [this] { chooseAndSave(runfiles::Output::Sheets); });
    connect(&m_watcher, &QFutureWatcher<WriteOutcome>::finished, this, &SaveSection::finished);
    // Every change of the open PDF updates the hints and the buttons.
    connect(&pdf, &OpenedPdf::changed, this, &SaveSection::refresh);
    refresh();
}

void SaveSection::refresh() {
    m_runs->setToolTip(QString::fromUtf8("Два PDF, страницы в порядке печати, для драйвера, "
                                         "который сам ставит %1 на сторону листа")
                           .arg(PagesEach(m_pdf.perSide())));
    m_runsHint->setText(SaveHint(runfiles::Output::Pages, m_pdf.perSide()));
    // Both buttons are usable only with a PDF open and no save running.
    const bool ready = m_pdf.isOpen() && !busy();
    m_runs->setEnabled(ready);
    m_sheets->setEnabled(ready);
    // The last result stays shown while a PDF is open and goes when it closes.
    if (!m_pdf.isOpen()) m_status->clear();
}

void SaveSection::chooseAndSave(runfiles::Output output) {
    if (!m_pdf.isOpen() || busy()) return;
    const runfiles::OutputNames proposed =
        runfiles::DefaultOutputNames(m_pdf.path().toStdString(), {}, 0, output);
    QString shown = QString::fromStdString(proposed.front);
    for (;;) {
        const QString chosen = askWhereToSave(output, shown);
        if (chosen.isEmpty()) return;
        const runfiles::OutputNames names = OutputPairFor(chosen);
        QStringList existing;
        for (const std::string& name : {names.front, names.back})
            if (QFileInfo::exists(QString::fromStdString(name))) existing << Name(name);
        if (existing.isEmpty()) {
            save(output, names, runfiles::Overwrite::No);
            return;
        }
        // Keeping what is there is the safe answer, and the default.
        const auto answer = QMessageBox::question(
            this, QString::fromUtf8(Title(output)),
            existing.size() == 1
                ? QString::fromUtf8("Файл %1 уже существует. Заменить его?").arg(existing.front())
                : QString::fromUtf8("Файлы %1 и %2 уже существуют. Заменить их?")
                      .arg(existing.front(), existing.back()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            save(output, names, runfiles::Overwrite::Yes);
            return;
        }
        shown = chosen;  // "no" is not "cancel": another name, then
    }
}

QString SaveSection::askWhereToSave(runfiles::Output output, const QString& shown) {
    QFileDialog dialog(this, QString::fromUtf8(Title(output)), QFileInfo(shown).path(),
                       QString::fromUtf8("Документы PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, for both files
    dialog.selectFile(shown);
    // A rejected dialog or one with nothing selected gives an empty string, which the caller
    // treats as cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void SaveSection::save(runfiles::Output output, const runfiles::OutputNames& names,
                       runfiles::Overwrite overwrite) {
    if (!m_pdf.isOpen() || busy()) return;
    // An empty problem clears one that an earlier save left shown.
    emit problem({});
    // The names are kept for finished(), which reports them with the folder.
    m_writing = names;
    // Set before refresh() below, so both buttons are disabled until the write ends.
    m_busy = true;
    m_status->setText(
        QString::fromUtf8("Сохраняются %1 и %2…").arg(Name(names.front), Name(names.back)));
    m_progress->show();
    // The write runs apart from the window's thread on the PDF's snapshot; the watcher calls
    // finished() when it ends.
    m_watcher.setFuture(StartWrite({m_pdf.snapshot(), m_pdf.options(output), names, overwrite}));
    refresh();
}

void SaveSection::finished() {
    m_progress->hide();
    // Cleared before refresh() so the buttons come back.
    m_busy = false;
    const WriteOutcome outcome = m_watcher.result();
    refresh();
    if (outcome.ok()) {
        m_status->setText(
            QString::fromUtf8("Сохранены %1 и %2 в папке %3.")
                .arg(Name(m_writing.front), Name(m_writing.back),
                     QDir::toNativeSeparators(
                         QFileInfo(QString::fromStdString(m_writing.front)).absolutePath())));
    } else {
        m_status->clear();
        // A library error gets its own text; otherwise the unexpected detail is shown.
        emit problem(outcome.error
                         ? FailureText(*outcome.error)
                         : NotSavedText(outcome.unexpected));
    }
    // Sent on success and on failure alike, with the result.
    emit saved(outcome.ok());
}
