// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window with the PDF window's code standing in for its module, and PDFs written into a
// folder of the test's own.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "MainFixture.h"
#include "NumberedPdf.h"
#include "PdfModule.h"
#include "PdfWindow.h"

// The window the main window made last, through the stand-in for the module.
inline PdfWindow* Made = nullptr;
inline IPdfWindow* MakeWindow() { return Made = static_cast<PdfWindow*>(CreatePdfWindow()); }

class MainWindowPdf : public MainWindow {
protected:
    MainWindowPdf() {
        Made = nullptr;
        UsePdfWindowFactory(MakeWindow);
    }
    QString WritePdf(int pages, const char* name = "doc.pdf") {
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteNumberedPdf(path, pages, DarkPage));
        return path;
    }
    // Drags `files` over `target` (a view of the form) and drops them; whether the drag was taken.
    static bool Drop(QWidget* target, const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);  // never a move: the file stays where it is
        return drop.isAccepted();
    }

    QTemporaryDir folder;
};

