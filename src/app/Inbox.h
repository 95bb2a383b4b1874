// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inbox of the "Booklet" printer: the folder where its CUPS backend leaves each printed
// document for the program, in the user's runtime folder.
#include <QDateTime>
#include <QString>
#include <QStringList>

// $BOOKLET_INBOX (set by the tests, as for the backend), else booklet-planner/inbox in
// /run/user/UID, the folder the backend writes to.
QString InboxFolder();
// Whether `path` names a file directly in the inbox.
bool IsInInbox(const QString& path);
// The PDFs waiting in the inbox, newest first; the backend's unfinished files (names starting
// with '.') are not among them.
QStringList WaitingDocuments();
// Removes the backend's partial files that nothing has written for ten minutes before `now`.
// Documents stay, however long they wait: only the user opens or discards them.
void RemoveStalePartialFiles(const QDateTime& now);
// Removes the waiting document at `path`; false when it is no file of the inbox's, or stays.
bool DiscardWaiting(const QString& path);
