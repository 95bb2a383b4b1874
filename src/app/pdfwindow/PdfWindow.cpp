// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfWindow.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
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
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_problem->hide();
    layout->addWidget(m_problem);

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

void PdfWindow::Open(const QString& path, std::function<void(int pages)> opened) {
    showProblem({});
    setWindowTitle(QString::fromUtf8("%1 — документ PDF").arg(QFileInfo(path).fileName()));
    m_pdf.startOpening(path);
    show();
    raise();
    activateWindow();
    // A large document takes a while to read; the window stays usable meanwhile. Reading another
    // file first drops this one's outcome.
    m_opener.start([this, path, opened = std::move(opened)](const WorkerLink& link) {
        if (link.stopped()) return;
        auto document = std::make_shared<std::optional<runfiles::Document>>();
        QString failure;
        try {
            *document = runfiles::Document::Open(path.toStdString());
        } catch (const runfiles::Error& error) {
            failure = FailureText(error);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8("Документ не открыт: %1")
                          .arg(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            failure = QString::fromUtf8("Документ не открыт.");
        }
        link.post([this, path, document, failure, opened] {
            finishOpening(path, std::move(*document), failure, opened);
        });
    });
}

void PdfWindow::finishOpening(const QString& path, std::optional<runfiles::Document> document,
                              const QString& failure, const std::function<void(int)>& opened) {
    if (path != m_pdf.path()) return;
    m_pdf.finishOpening(std::move(document));
    showProblem(failure);
    const int pages = m_pdf.pageCount();
    if (opened) opened(pages);
    emit documentOpened(pages);
}

void PdfWindow::SetPagesPerSide(int perSide) { m_pdf.setPerSide(perSide); }

bool PdfWindow::MayQuit() { return m_print->mayQuit(); }

QString PdfWindow::problem() const { return m_problem->text(); }

void PdfWindow::showProblem(const QString& text) {
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

IPdfWindow* CreatePdfWindow() { return new PdfWindow; }
