// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfWindow.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "DocumentSummary.h"
#include "FailureText.h"
#include "PrintSection.h"
#include "SaveSection.h"
#include "SheetPreview.h"

PdfWindow::PdfWindow() {
    setObjectName(QStringLiteral("PdfWindow"));
    setWindowTitle(QString::fromUtf8("Документ PDF"));
    m_layout = new QVBoxLayout(this);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);

    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_problem->hide();
    m_layout->addWidget(m_problem);

    addSection(QString::fromUtf8("Документ"), new DocumentSummary(m_pdf));
    m_preview = new SheetPreview(m_pdf);
    addSection(QString::fromUtf8("Как выйдет из принтера"), m_preview);
    m_saves = new SaveSection(m_pdf);
    addSection(QString::fromUtf8("Файлы для печати"), m_saves);
    m_print = new PrintSection(m_pdf);
    addSection(QString::fromUtf8("Печать на принтере"), m_print);
    connect(m_preview, &SheetPreview::problem, this, &PdfWindow::showProblem);
    connect(m_saves, &SaveSection::problem, this, &PdfWindow::showProblem);
}

void PdfWindow::addSection(const QString& title, QWidget* section) {
    auto* box = new QGroupBox(title);
    auto* inside = new QVBoxLayout(box);
    inside->addWidget(section);
    m_layout->addWidget(box);
}

int PdfWindow::Open(const QString& path) {
    showProblem({});
    setWindowTitle(QString::fromUtf8("%1 — документ PDF").arg(QFileInfo(path).fileName()));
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

void PdfWindow::SetPagesPerSide(int perSide) { m_pdf.setPerSide(perSide); }

QString PdfWindow::problem() const { return m_problem->text(); }

void PdfWindow::showProblem(const QString& text) {
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

IPdfWindow* CreatePdfWindow() { return new PdfWindow; }
