// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's ways to open a PDF: a drop, Ctrl+O, and the command line (Startup.cpp); a print
// left unfinished, offered at start; and the PDF window's say before the program quits.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

#include "Inbox.h"
#include "Main.h"
#include "PdfModule.h"
#include "session_files.h"

namespace {

// Kept with the PDF window's other settings.
const char* FolderKey = "opening/folder";

bool IsPdfName(const QString& path) {
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

}  // namespace

bool TForm1::FormAcceptFiles(TComponent*, const QStringList& files) const {
    return std::any_of(files.begin(), files.end(), IsPdfName);
}

void TForm1::FormDropFiles(TComponent*, const QStringList& files) {
    for (const QString& file : files)
        if (IsPdfName(file)) return OpenPdf(file);
    if (files.isEmpty()) return;
    ShowPdfProblem(QString::fromUtf8("«%1» не открыт: открываются только документы PDF (*.pdf).")
                       .arg(QFileInfo(files.first()).fileName()));
}

void TForm1::FormKeyDown(TComponent*, int& key, Qt::KeyboardModifiers shift) {
    if (key != Qt::Key_O || (shift & ~Qt::KeypadModifier) != Qt::ControlModifier) return;
    key = 0;
    ChoosePdf();
}

void TForm1::ChoosePdf() {
    auto* dialog = new QFileDialog(View(), QString::fromUtf8("Открыть PDF"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QString::fromUtf8("Документы PDF (*.pdf *.PDF)"));
    const QString folder = QSettings().value(QString::fromLatin1(FolderKey)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog->setDirectory(folder);
    // Once the dialog is gone, so that a question the PDF window asks stands alone.
    QObject::connect(dialog, &QDialog::accepted, View(), [this, dialog] {
        if (!dialog->selectedFiles().isEmpty()) OpenPdf(dialog->selectedFiles().constFirst());
    });
    dialog->open();
}

IPdfWindow* TForm1::EnsurePdfWindow() {
    if (!FPdfWindow) {
        QString problem;
        TCreatePdfWindow create = PdfWindowFactory(problem);
        if (!create) {
            ShowPdfProblem(problem);
            return nullptr;
        }
        FPdfWindow.reset(create());
        FPdfWindow->SetPagesPerSide(2 << FPageMode);
        FPdfWindow->PlaceBeside(View()->frameGeometry());
        FPdfWindow->SetWaitingOffer([this] { ShowWaitingDocuments(); });
    }
    return FPdfWindow.get();
}

// The window outlives no TForm1: it is ours, and its callback goes with it.
std::function<void(int pages)> TForm1::PdfOpened() {
    return [this](int pages) {
        if (pages > 0 && pages <= RxCalcEdit1->MaxValue()) RxCalcEdit1->SetValue(pages);
    };
}

void TForm1::OpenPdf(const QString& path) {
    IPdfWindow* window = EnsurePdfWindow();
    if (!window) return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (IsInInbox(absolute))
        return window->OpenPrinted(absolute, PdfOpened());
    QSettings().setValue(QString::fromLatin1(FolderKey), QFileInfo(absolute).absolutePath());
    window->Open(absolute, PdfOpened());
}

void TForm1::OfferPendingPrint() {
    const QDir state(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    const QString saved = QString::fromLatin1(session::SessionFilePrefix) + QLatin1Char('*') +
                          QString::fromLatin1(session::SessionFileSuffix);
    if (state.entryList({saved}, QDir::Files).isEmpty()) return;
    if (IPdfWindow* window = EnsurePdfWindow()) window->OfferPendingPrint(PdfOpened());
}

// Quitting with the backs of a print still to come: the PDF window asks.
void TForm1::FormCloseQuery(TComponent*, bool& canClose) {
    if (FPdfWindow && !FPdfWindow->MayQuit()) canClose = false;
}

void TForm1::ShowPdfProblem(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromUtf8("Открытие PDF"), text,
                                QMessageBox::Ok, View());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
