// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the print section says, in Russian: a job's state and why printing failed.
#include <QString>

#include "FailureText.h"
#include "PrintRun.h"

// The state of a job in a few words; "completed" is said as handed to the printer.
QString JobStateText(const printing::JobStatus& status);
// Why a print failed, whichever library said it, and what to do: `retry` names the button that
// tries again, `frontsOut` whether a changed file was found before or after the fronts, `queue`
// how the job's queue was last seen.
QString PrintFailureText(const PrintOutcome& outcome, const QString& retry,
                         FrontsOut frontsOut = FrontsOut::Yes,
                         QueueSeen queue = QueueSeen::Running);
// The form of a noun that goes with `count`: one (1, 21), few (2–4, 22) or many (5–20, 25).
QString CountWord(int count, const char* one, const char* few, const char* many);
// "1 лист", "2 листа", "5 листов": a count of sheets with its Russian plural.
QString SheetCount(int sheets);
// "по 1 странице", "по 2 страницы", "по 8 страниц": pages put on each side of a sheet.
QString PagesEach(int pages);
// What a run is called: "Лицевые стороны" or "Обороты" of the whole print, "Лицевая сторона
// листа 3" or "Оборот листа 3" of one sheet.
QString RunLabel(runfiles::Run run, int sheet);
// The word that agrees with RunLabel(run, sheet): `many` for a whole print, `feminine` for one
// sheet's front, `masculine` for its back ("переданы", "передана", "передан").
QString RunAgreed(runfiles::Run run, int sheet, const char* many, const char* feminine,
                  const char* masculine);
