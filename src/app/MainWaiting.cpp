// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the documents printed to the program: what is offered at start, a
// job handed over on the session bus, and the list of those waiting.
#include <QDateTime>
#include <QFileInfo>

#include "Inbox.h"
#include "Main.h"

void TForm1::OpenAtStart(const QString& pdf) {
    RemoveStalePartialFiles(QDateTime::currentDateTime());
    const QStringList waiting = WaitingDocuments();
    // One document alone, with nothing else asked for, is opened; otherwise none is chosen for the
    // user, and all are listed.
    const bool openWaiting = pdf.isEmpty() && waiting.size() == 1;
    // Opening a document offers a print left unfinished first; with none, it is offered alone.
    if (!pdf.isEmpty() || openWaiting)
        OpenPdf(openWaiting ? waiting.first() : pdf);
    else
        OfferPendingPrint();
    if (!openWaiting) ShowWaitingDocuments();
}

void TForm1::OpenHandedPdf(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!IsInInbox(absolute)) return OpenPdf(absolute);
    if (FWaitingList && FWaitingList->isVisible()) FWaitingList->Refresh();
    if (IPdfWindow* window = EnsurePdfWindow()) window->PrintedArrived(absolute, PdfOpened());
}

void TForm1::ShowWaitingDocuments() {
    // No window is made for nothing: a start with an empty inbox has none.
    if (!FWaitingList && WaitingDocuments().isEmpty()) return;
    if (!FWaitingList)
        FWaitingList = new WaitingList([this](const QString& path) { OpenPdf(path); }, View());
    FWaitingList->Refresh();
    if (FWaitingList->Empty()) return FWaitingList->hide();
    FWaitingList->show();
    FWaitingList->raise();
    FWaitingList->activateWindow();
}
