// SPDX-License-Identifier: GPL-3.0-or-later
#include "Inbox.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The backend ends a job's writing within two minutes; a partial file of its own (where it could
// not write one without a name) that nothing has written for longer is a cancelled or killed
// job's.
constexpr qint64 kPartialStaleAfterSeconds = 10 * 60;

QFileInfoList InboxDocuments() {
    return QDir(InboxFolder())
        .entryInfoList({QStringLiteral("*.pdf")}, QDir::Files | QDir::NoSymLinks, QDir::Time);
}

}  // namespace

QString InboxFolder() {
    const QString set = qEnvironmentVariable("BOOKLET_INBOX");
    if (!set.isEmpty()) return QDir::cleanPath(set);
    return QStringLiteral("/run/user/%1/booklet-planner/inbox").arg(getuid());
}

bool IsInInbox(const QString& path) {
    return QFileInfo(QFileInfo(path).absolutePath()) == QFileInfo(InboxFolder());
}

QStringList WaitingDocuments() {
    QStringList waiting;
    for (const QFileInfo& file : InboxDocuments()) waiting << file.absoluteFilePath();
    return waiting;
}

void RemoveStalePartialFiles(const QDateTime& now) {
    const QDateTime oldestPartial = now.addSecs(-kPartialStaleAfterSeconds);
    const QFileInfoList partial = QDir(InboxFolder()).entryInfoList(
        {QStringLiteral(".incoming-*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& file : partial)
        if (file.lastModified() < oldestPartial) QFile::remove(file.absoluteFilePath());
}

bool DiscardWaiting(const QString& path) {
    const QFileInfo file(path);
    if (!IsInInbox(path) || !file.isFile() || file.isSymLink()) return false;
    return QFile::remove(file.absoluteFilePath());
}
