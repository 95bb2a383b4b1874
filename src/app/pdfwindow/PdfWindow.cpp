// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "DocumentSummary.h"
#include "FailureText.h"
#include "PrintSection.h"
#include "PrintedDocument.h"
#include "SaveSection.h"
#include "SheetPreview.h"

PdfWindow::PdfWindow() {
    setObjectName(QStringLiteral("PdfWindow"));
    setWindowTitle(QString::fromUtf8("Документ PDF"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_problem->hide();
    layout->addWidget(m_problem);
    m_printed = new PrintedDocument;
    layout->addWidget(m_printed);

    // Two columns, what the document is on the left and what to do with it on the right, so that
    // the window fits a laptop's screen.
    auto* columns = new QHBoxLayout;
    auto* seen = new QVBoxLayout;
    auto* done = new QVBoxLayout;
    columns->addLayout(seen);
    columns->addLayout(done);
    layout->addLayout(columns);

    addSection(seen, QString::fromUtf8("Документ"), new DocumentSummary(m_pdf));
    m_preview = new SheetPreview(m_pdf);
    addSection(seen, QString::fromUtf8("Как выйдет из принтера"), m_preview);
    m_saves = new SaveSection(m_pdf);
    addSection(done, QString::fromUtf8("Файлы для печати"), m_saves);
    m_print = new PrintSection(m_pdf);
    addSection(done, QString::fromUtf8("Печать на принтере"), m_print);
    seen->addStretch();
    done->addStretch();
    connect(m_preview, &SheetPreview::problem, this, &PdfWindow::showProblem);
    connect(m_saves, &SaveSection::problem, this, &PdfWindow::showProblem);
}

void PdfWindow::addSection(QVBoxLayout* column, const QString& title, QWidget* section) {
    auto* box = new QGroupBox(title);
    auto* inside = new QVBoxLayout(box);
    inside->addWidget(section);
    column->addWidget(box);
}

int PdfWindow::Open(const QString& path) {
    m_printed->letGo();
    return showDocument(path, QFileInfo(path).fileName());
}

int PdfWindow::OpenPrinted(const QString& path) {
    m_printed->take(path);
    return showDocument(path, PrintedDocument::TitleOf(path));
}

int PdfWindow::showDocument(const QString& path, const QString& name) {
    showProblem({});
    setWindowTitle(QString::fromUtf8("%1 — документ PDF").arg(name));
    try {
        m_pdf.open(path);
    } catch (const runfiles::Error& error) {
        showProblem(FailureText(error));
    }
    show();
    raise();
    activateWindow();
    return m_pdf.pageCount();
}

void PdfWindow::closeEvent(QCloseEvent* event) {
    m_printed->letGo();
    QWidget::closeEvent(event);
}

void PdfWindow::SetPagesPerSide(int perSide) { m_pdf.setPerSide(perSide); }

QString PdfWindow::problem() const { return m_problem->text(); }

void PdfWindow::showProblem(const QString& text) {
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

IPdfWindow* CreatePdfWindow() { return new PdfWindow; }
