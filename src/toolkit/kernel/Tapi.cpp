// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tapi.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {

TMakeCallHandler& Handler() {
    static TMakeCallHandler handler;
    return handler;
}

// Keeps the digits and a leading plus; spaces, dashes and brackets mean nothing to a dialler.
QString DialString(const QString& destination) {
    QString digits;
    for (QChar c : destination)
        if (c.isDigit() || (c == u'+' && digits.isEmpty())) digits += c;
    return digits;
}

}  // namespace

LONG tapiRequestMakeCall(const char* destAddress, const char* appName, const char* calledParty,
                         const char* comment) {
    if (Handler()) return Handler()(destAddress, appName, calledParty, comment);
    const QString number = DialString(QString::fromUtf8(destAddress ? destAddress : ""));
    if (number.isEmpty()) return -1;
    return QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + number)) ? 0 : -1;
}

void SetMakeCallHandler(TMakeCallHandler handler) { Handler() = std::move(handler); }
