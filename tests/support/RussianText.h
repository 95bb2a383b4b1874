// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a message the window shows is Russian throughout: no Latin letter outside «…», where
// only names and the print server's own words stand, but for the terms Russian uses as they are.
#include <QString>

inline bool RussianOutsideQuotes(QString text) {
    text.remove(QStringLiteral("PDF")).remove(QStringLiteral("Ctrl+O"));
    int depth = 0;
    for (const QChar c : text) {
        if (c == QChar(0x00AB)) ++depth;
        if (c == QChar(0x00BB)) --depth;
        if (depth == 0 && c.isLetter() && c.unicode() < 0x80) return false;
    }
    return true;
}
