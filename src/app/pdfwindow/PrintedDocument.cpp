// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintedDocument.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

#include "StackOptions.h"

#include "PdfWindowInterface.h"

// Builds a row with a title and a save button. The row stays hidden until take() shows it.
PrintedDocument::PrintedDocument(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("printed"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("printedTitle"));
    // Plain text, so a title taken from another program's file name is shown as written even if it
    // looks like markup.
    m_title->setTextFormat(Qt::PlainText);
    row->addWidget(m_title, 1);
    auto* save = new QPushButton(QString::fromUtf8("Сохранить &как PDF…"));
    save->setObjectName(QStringLiteral("saveAsPdf"));
    row->addWidget(save);
    connect(save, &QPushButton::clicked, this, &PrintedDocument::saveAsPdf);
    hide();
}

// Removes the file still held when the widget goes, so a printed file does not outlive its window.
PrintedDocument::~PrintedDocument() { letGo(); }

QString PrintedDocument::TitleOf(const QString& path) { return PrintedTitle(path); }

int PrintedDocument::CopiesOf(const QString& path) {
    // Compiled once and matched against the file name only. For example, "Отчёт (копий: 3)
    // (2).pdf" captures "3" and gives 3, "(копий: 0)" is clamped up to 1, and a name without the
    // pattern gives 1.
    static const QRegularExpression copies(
        QString::fromUtf8(R"( \(копий: ([0-9]+)\)(?: \([0-9]+\))?\.pdf$)"));
    const QRegularExpressionMatch match = copies.match(QFileInfo(path).fileName());
    if (!match.hasMatch()) return 1;
    bool fits = false;
    const int asked = match.captured(1).toInt(&fits);
    // Digits too long for an int mean more copies than any allowed, so the largest number allowed
    // is returned.
    if (!fits) return MostCopies;
    return std::clamp(asked, 1, MostCopies);
}

bool PrintedDocument::SaveCopy(QFile& source, const QString& target) {
    QSaveFile copy(target);
    // Rewinds first, so a source that was already read is copied from its start.
    if (!source.seek(0) || !copy.open(QIODevice::WriteOnly)) return false;
    char buffer[65536];
    for (;;) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0 || copy.write(buffer, got) != got) {
            // After cancelWriting, commit discards the temporary file and returns false, so the
            // target is left as it was.
            copy.cancelWriting();
            copy.commit();
            return false;
        }
    }
    // Commit renames the whole temporary file into place; its result is the result of the save.
    return copy.commit();
}

QString PrintedDocument::SaveFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location may be unset or not exist on disk; in either case the home folder is
    // used.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void PrintedDocument::take(const QString& path) {
    // The same path taken again is kept, not removed, so re-taking a file does not delete the file
    // just handed in.
    if (path != m_path) letGo();
    m_path = path;
    m_title->setText(QString::fromUtf8("Напечатан из другой программы: %1").arg(TitleOf(path)));
    show();
}

void PrintedDocument::letGo() {
    // Whether the removal succeeded is not checked; the path is cleared either way.
    if (!m_path.isEmpty()) QFile::remove(m_path);
    m_path.clear();
    hide();
}

void PrintedDocument::saveAsPdf() {
    if (m_path.isEmpty()) return;
    // Opened before asking: should another job take this one's place while the dialog is open and
    // its file be removed, what is saved is still this document.
    QFile source(m_path);
    const QString title = QString::fromUtf8("Сохранить как PDF");
    if (!source.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, title,
                             QString::fromUtf8("Не удалось прочитать %1.").arg(TitleOf(m_path)));
        return;
    }
    // The dialog proposes the printed file's own name inside SaveFolder().
    const QString chosen = QFileDialog::getSaveFileName(
        this, title, QDir(SaveFolder()).filePath(QFileInfo(m_path).fileName()),
        QString::fromUtf8("Документы PDF (*.pdf)"));
    // The dialog asked before replacing a file. Paths, not files, are compared: the printed file
    // may be gone by now.
    if (chosen.isEmpty() ||
        QFileInfo(chosen).absoluteFilePath() == QFileInfo(source.fileName()).absoluteFilePath())
        return;
    // SaveCopy writes through a temporary file, so a failure here leaves any chosen file that
    // already existed untouched.
    if (!SaveCopy(source, chosen))
        QMessageBox::warning(this, title,
                             QString::fromUtf8("Не удалось записать %1.").arg(chosen));
}
