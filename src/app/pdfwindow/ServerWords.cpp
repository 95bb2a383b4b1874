// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerWords.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The server's words that need no translation, because each failure's sentence says them, or
// that say nothing to the person printing; and the printing library's own words for a stopped
// queue without a message.
bool Said(const QString& words) {
    static const QRegularExpression known(QStringLiteral(
        R"(^(none|printer-stopped|printer-stopped-partly|job-stopped|job-printing|job-queued|)"
        R"(job-incoming|processing-to-stop-point|aborted-by-system|)"
        R"(the printer is stopped|Paused|Unauthorized|Forbidden|Destination ".*" is not accepting jobs\.?|)"
        R"(The printer or class does not exist\.?|Not Found|Job #\d+ does not exist\.?)$)"));
    return known.match(words).hasMatch();
}

// The server's words the window knows, in Russian.
QString Translated(const QString& words) {
    static const std::pair<const char*, const char*> table[] = {
        {"job-canceled-by-user", "задание отменил пользователь"},
        {"job-canceled-by-operator", "задание отменил администратор сервера печати"},
        {"job-canceled-at-device", "задание отменено на самом принтере"},
        {"job-completed-with-errors", "при печати были ошибки"},
        {"document-format-error", "принтер не смог разобрать документ"},
        {"job-hold-until-specified", "задание задержано до назначенного времени"},
        {"Filter failed", "не сработал фильтр печати"},
    };
    for (const auto& [english, russian] : table)
        if (words == QLatin1String(english)) return QString::fromUtf8(russian);
    return {};
}

bool Keywords(const QString& part) {
    static const QRegularExpression keywords(QStringLiteral(R"(^[a-z0-9-]+(, [a-z0-9-]+)*$)"));
    return keywords.match(part).hasMatch();
}

}  // namespace

QString ServerWords(const std::string& detail) {
    // A job's end comes as "reason, reason; message"; any other answer as a message.
    const QString all = QString::fromStdString(detail).trimmed();
    QStringList pieces;
    const qsizetype split = all.indexOf(QStringLiteral("; "));
    const QString head = split < 0 ? all : all.left(split);
    if (Keywords(head)) {
        pieces = head.split(QStringLiteral(", "));
        if (split >= 0) pieces << all.mid(split + 2);
    } else {
        pieces << all;
    }
    QStringList known, unknown;
    for (const QString& piece : pieces) {
        if (piece.isEmpty() || Said(piece)) continue;
        const QString russian = Translated(piece);
        if (!russian.isEmpty()) {
            if (!known.contains(russian)) known << russian;
            continue;
        }
        QString quoted = piece;
        if (quoted.endsWith(QLatin1Char('.'))) quoted.chop(1);
        unknown << QString::fromUtf8("«%1»").arg(quoted);
    }
    QString text;
    if (!known.isEmpty())
        text +=
            QString::fromUtf8("Сервер печати сообщает: %1.").arg(known.join(QStringLiteral("; ")));
    if (!unknown.isEmpty())
        text +=
            (text.isEmpty() ? QString() : QStringLiteral(" ")) +
            QString::fromUtf8("Сервер печати ответил: %1.").arg(unknown.join(QStringLiteral(", ")));
    return text;
}
