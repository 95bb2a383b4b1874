// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window with the PDF window's code standing in for its module, and PDFs written into a
// folder of the test's own.
#include <QSettings>
#include <QTemporaryDir>

#include "DragAndDrop.h"
#include "MainFixture.h"
#include "NumberedPdf.h"
#include "OpenPdfWindow.h"
#include "PdfModule.h"
#include "PdfWindow.h"

// The window the main window made last, through the stand-in for the module.
inline PdfWindow* Made = nullptr;
inline IPdfWindow* MakeWindow() { return Made = static_cast<PdfWindow*>(CreatePdfWindow()); }

class MainWindowPdf : public MainWindow {
protected:
    MainWindowPdf() {
        // The folder a PDF was opened from last is the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           folder.filePath(QStringLiteral("settings")));
        Made = nullptr;
        UsePdfWindowFactory(MakeWindow);
    }
    QString WritePdf(int pages, const char* name = "doc.pdf") {
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteNumberedPdf(path, pages, DarkPage));
        return path;
    }
    // Drags `files` over `target` (a view of the form) and drops them; whether they were taken.
    static bool Drop(QWidget* target, const QStringList& files) {
        QMimeData data;
        SetLocalFiles(data, files);
        const DropOutcome outcome = DragAndDrop(target, data);
        // Never a move: the file must stay where it is.
        if (outcome.taken) {
            EXPECT_EQ(outcome.action, Qt::CopyAction);
        }
        return outcome.taken;
    }

    QTemporaryDir folder;
};
