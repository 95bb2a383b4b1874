// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QUrl>

QString PdfFromArguments(const QStringList& arguments) {
    // Starts at 1, past the program's own name; empty arguments and options beginning with '-' are
    // skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-'))) continue;
        if (argument.startsWith(QLatin1String("file:"))) return QUrl(argument).toLocalFile();
        return argument;
    }
    return {};
}
