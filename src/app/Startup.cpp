// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the application object, its title, the windows, and the message loop; a PDF named
// on the command line, or else the newest one waiting in the printer's inbox, is opened once the
// main window shows, after the offer to finish a print whose backs were left pending. If the
// program runs already, the PDF is handed to it instead.
#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "Artwork.h"
#include "CommandLine.h"
#include "Defect.h"
#include "DesktopBus.h"
#include "Identity.h"
#include "Inbox.h"
#include "Main.h"
#include "QtTranslations.h"

int main(int argc, char** argv) {
    // One look everywhere, whatever desktop theme the machine has; chosen before the application
    // object exists, so that no other style is made and thrown away first.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication qtApplication(argc, argv);
    QApplication::setWindowIcon(MakerIcon());
    // Lets a Wayland desktop match the windows with the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(DesktopId());
    // Where the PDF window keeps its printing choices: ~/.config/DESKTOP-ID/booklet-planner.conf.
    QCoreApplication::setOrganizationName(DesktopId());
    InstallQtTranslations();

    QString pdf = PdfFromArguments(QApplication::arguments());
    if (ClaimBusName(pdf) == BusStart::HandedOver) return 0;

    TApplication application;
    Application->Initialize();
    Application->SetTitle(ApplicationTitle());
    Application->CreateForm(Form1);
    Application->CreateForm(DefectForm);
    QTimer::singleShot(0, [pdf] {
        RemoveStaleDocuments(QDateTime::currentDateTime());
        const QString open = pdf.isEmpty() ? WaitingDocuments().value(0) : pdf;
        if (!Form1) return;
        // Opening a document offers a print left unfinished first; with none, it is offered alone.
        if (!open.isEmpty())
            Form1->OpenPdf(open);
        else
            Form1->OfferPendingPrint();
    });
    Application->Run();
    return 0;
}
