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
#include <QStandardPaths>

PrintedDocument::PrintedDocument(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("printed"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("printedTitle"));
    m_title->setTextFormat(Qt::PlainText);
    row->addWidget(m_title, 1);
    auto* save = new QPushButton(QString::fromUtf8("Сохранить &как PDF…"));
    save->setObjectName(QStringLiteral("saveAsPdf"));
    row->addWidget(save);
    connect(save, &QPushButton::clicked, this, &PrintedDocument::saveAsPdf);
    hide();
}

PrintedDocument::~PrintedDocument() { letGo(); }

QString PrintedDocument::TitleOf(const QString& path) { return QFileInfo(path).completeBaseName(); }

void PrintedDocument::take(const QString& path) {
    if (path != m_path) letGo();
    m_path = path;
    m_title->setText(QString::fromUtf8("Напечатан из другой программы: %1").arg(TitleOf(path)));
    show();
}

void PrintedDocument::letGo() {
    if (!m_path.isEmpty()) QFile::remove(m_path);
    m_path.clear();
    hide();
}

void PrintedDocument::saveAsPdf() {
    if (m_path.isEmpty()) return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen =
        QFileDialog::getSaveFileName(this, QString::fromUtf8("Сохранить как PDF"),
                                     QDir(folder).filePath(QFileInfo(m_path).fileName()),
                                     QString::fromUtf8("Документы PDF (*.pdf)"));
    if (chosen.isEmpty() || chosen == m_path) return;
    // The dialog asked before replacing a file.
    if (QFileInfo::exists(chosen)) QFile::remove(chosen);
    if (!QFile::copy(m_path, chosen))
        QMessageBox::warning(this, QString::fromUtf8("Сохранить как PDF"),
                             QString::fromUtf8("Не удалось записать %1.").arg(chosen));
}
