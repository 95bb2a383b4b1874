// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PDF window reads a document off its thread: these wait for it.
#include <QSignalSpy>
#include <QtTest/QTest>

#include "PdfWindow.h"

// Opens `path` in `window` and waits until it is read: its page count, 0 when it could not be
// opened, -1 when nothing came.
inline int OpenAndWait(PdfWindow& window, const QString& path) {
    QSignalSpy opened(&window, &PdfWindow::documentOpened);
    window.Open(path);
    if (!opened.wait(60000)) return -1;
    return opened.at(0).at(0).toInt();
}

// Waits until the window made last has read what it was asked to open.
inline bool WaitUntilRead(const PdfWindow* window) {
    return window && QTest::qWaitFor([window] { return !window->pdf().opening(); }, 60000);
}
