// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the application object, its title, the windows, and the message loop; once the main
// window shows, a PDF named on the command line is opened and the documents waiting in the
// printer's inbox are offered (TForm1::OpenAtStart). If the program runs already, the PDF is
// handed to it instead.
#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "Artwork.h"
#include "CommandLine.h"
#include "Defect.h"
#include "DesktopBus.h"
#include "Identity.h"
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
        if (Form1) Form1->OpenAtStart(pdf);
    });
    Application->Run();
    return 0;
}
