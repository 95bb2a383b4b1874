// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PDF window, shown, with PDFs the test writes into a folder of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "NumberedPdf.h"
#include "OpenPdfWindow.h"
#include "PdfWindow.h"
#include "QStringPrinting.h"
#include "SaveSection.h"
#include "SheetPreview.h"

class PdfWindowTest : public testing::Test {
protected:
    QString WritePdf(const QString& name, int pages) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(WriteNumberedPdf(path, pages, DarkPage));
        return path;
    }
    QImage Side(const char* name) const {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->pixmap().toImage();
    }
    QString Shown(const char* name) const {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QStringList Files() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // Saves and waits for the writing, which runs on another thread, to end; whether it worked.
    bool SaveAndWait(runfiles::Output output, const runfiles::OutputNames& names,
                     runfiles::Overwrite overwrite = runfiles::Overwrite::No) {
        QSignalSpy saved(window.saves(), &SaveSection::saved);
        window.saves()->save(output, names, overwrite);
        // Busy until the outcome is shown, which comes from the event loop once the thread ends.
        EXPECT_TRUE(window.saves()->busy());
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("saveRuns"))->isEnabled());
        if (!saved.wait(20000)) return false;
        return saved.at(0).at(0).toBool();
    }

    QTemporaryDir folder;
    PdfWindow window;
};

// The shade of each cell of a picture split into columns and rows, row by row: D for dark, L
// for light, read over the middle of the cell, so that a thin edge counts for nothing.
inline QString CellShades(const QImage& picture, int columns, int rows) {
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    QString shades;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int w = image.width() / columns, h = image.height() / rows;
            const QRect cell(column * w + w / 10, row * h + h / 10, w * 8 / 10, h * 8 / 10);
            qint64 sum = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) sum += qGray(image.pixel(x, y));
            shades += sum / (qint64(cell.width()) * cell.height()) < 128 ? QLatin1Char('D')
                                                                         : QLatin1Char('L');
        }
    return shades;
}
