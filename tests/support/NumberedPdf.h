// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PDFs made by the tests: A4 pages, portrait unless asked, that show their numbers big, and that
// a picture of a sheet tells apart from afar. A dark page is black with a white number, a light one the
// reverse; blank pages that padding adds are white, so they read as light.
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <functional>

inline bool WriteNumberedPdf(const QString& path, int pages,
                             const std::function<bool(int page)>& dark,
                             QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(orientation);
    writer.setPageMargins({0, 0, 0, 0});
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    QFont font;
    font.setPixelSize(200);
    painter.setFont(font);
    const QRect page = painter.viewport();
    for (int p = 1; p <= pages; ++p) {
        if (p > 1) writer.newPage();
        painter.fillRect(page, dark(p) ? Qt::black : Qt::white);
        painter.setPen(dark(p) ? Qt::white : Qt::black);
        painter.drawText(page, Qt::AlignCenter, QString::number(p));
    }
    return painter.end();
}

// The pages 1 and those divisible by 3 dark: no two sheets of a small booklet look alike.
inline bool DarkPage(int page) { return page == 1 || page % 3 == 0; }
