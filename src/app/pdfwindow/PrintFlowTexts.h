// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window says of the print flow's own turns: a run cancelled before anything was sent,
// a job the server forgot taken as printed, sheets that may be out of a job cancelled while it
// printed, a document whose medium does not answer, a print left unfinished at the last quit, or
// its file unreadable.
#include <QString>

#include "runfiles.h"
#include "session.h"

// "Обороты не отправлены: печать отменена до отправки."
QString NotSentText(runfiles::Run run, int sheet);
// The button that takes a job the server forgot as printed, and what it explains.
QString TakeAsPrintedLabel();
QString TakeAsPrintedHint();
// The user's cancel of `job` refused or unanswered: it may still print, and `retry` follows it.
QString CancelRefusedText(runfiles::Run run, int sheet, int job, const QString& retry);
// "Обороты приняты как напечатанные."
QString TakenAsPrintedText(runfiles::Run run, int sheet);
// Follows the failure of a job cancelled while it printed: some of its sheets may be out already.
QString SheetsMayBeOutText();
// The document at `path` gave nothing to read for `seconds`.
QString NotAnsweringText(const QString& path, long long seconds);
// A saved print whose file could not be read, set aside as `path`.
QString SetAsideText(const QString& path);
// The question at start about a print left unfinished, its printer named as `printer`.
QString PendingPrintQuestion(const session::State& state, const QString& printer);
