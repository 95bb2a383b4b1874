// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable failures: gtest prints a QString as its text, not as the bytes of its characters.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
