// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTexts.h"

#include "FailureText.h"

// Gives a short phrase for each job state; the Pending phrase depends on whether the server
// stopped the queue, so the user can tell a plain wait from a halted printer.
QString JobStateText(const printing::JobStatus& status) {
    using printing::JobState;
    switch (status.state) {
        case JobState::Pending:
            return status.queueStopped
                       ? QString::fromUtf8("ждёт: принтер остановлен на сервере печати")
                       : QString::fromUtf8("ждёт своей очереди");
        case JobState::Held: return QString::fromUtf8("задержано на сервере печати");
        case JobState::Processing: return QString::fromUtf8("печатается");
        case JobState::Stopped: return QString::fromUtf8("остановлено");
        case JobState::Cancelled: return QString::fromUtf8("отменено");
        case JobState::Aborted: return QString::fromUtf8("прервано системой печати");
        case JobState::Completed:
            return QString::fromUtf8("передано принтеру (листы могут ещё выходить)");
    }
    // Reached only for a state value that no case names; it gives an empty string.
    return {};
}

QString PrintFailureText(const PrintOutcome& outcome, const QString& retry, FrontsOut frontsOut,
                         QueueSeen queue) {
    // The checks run in a fixed order: file, then session, then print server. The first one
    // present wins, so an outcome that carries several errors is reported by its file error.
    if (outcome.fileError) return FailureText(*outcome.fileError);
    if (outcome.sessionError) return SessionFailureText(*outcome.sessionError, frontsOut);
    if (outcome.printError) return PrintServerFailureText(*outcome.printError, retry, queue);
    // When no known error is set, the unexpected detail is shown with a sentence that names the
    // `retry` button.
    return UnexpectedFailureText(
        QString::fromUtf8("Печать не удалась из-за непредвиденной ошибки."), outcome.unexpected,
        QString::fromUtf8("Нажмите «%1», чтобы попробовать снова.").arg(retry));
}

QString CountWord(int count, const char* one, const char* few, const char* many) {
    // Russian agreement depends on the last two digits. For example, 12 has tens 12 and gives many
    // ("листов"), 21 has ones 1 and gives one ("лист"), 23 gives few ("листа"), and 0 or 100 gives
    // many.
    const int tens = count % 100, ones = count % 10;
    const char* word = (tens >= 11 && tens <= 14) ? many
                       : ones == 1                ? one
                       : (ones >= 2 && ones <= 4) ? few
                                                  : many;
    return QString::fromUtf8(word);
}

QString SheetCount(int sheets) {
    return QString::fromUtf8("%1 %2").arg(sheets).arg(CountWord(sheets, "лист", "листа", "листов"));
}

// For example, 1 gives "по 1 странице", 4 gives "по 4 страницы" and 21 gives "по 21 странице",
// following CountWord.
QString PagesEach(int pages) {
    return QString::fromUtf8("по %1 %2")
        .arg(pages)
        .arg(CountWord(pages, "странице", "страницы", "страниц"));
}

QString RunLabel(runfiles::Run run, int sheet) {
    // A sheet of 0 or below means the whole print rather than one sheet, here and in the branches
    // below.
    if (run == runfiles::Run::Duplex)
        return sheet <= 0 ? QString::fromUtf8("Обе стороны листов")
                          : QString::fromUtf8("Обе стороны листа %1").arg(sheet);
    if (sheet <= 0)
        return QString::fromUtf8(run == runfiles::Run::Front ? "Лицевые стороны" : "Обороты");
    return QString::fromUtf8(run == runfiles::Run::Front ? "Лицевая сторона листа %1"
                                                         : "Оборот листа %1")
        .arg(sheet);
}

QString RunAgreed(runfiles::Run run, int sheet, const char* many, const char* feminine,
                  const char* masculine) {
    // Both sides are plural, one sheet's too.
    if (sheet <= 0 || run == runfiles::Run::Duplex) return QString::fromUtf8(many);
    // A front ("сторона") takes the feminine word and a back ("оборот") takes the masculine one.
    return QString::fromUtf8(run == runfiles::Run::Front ? feminine : masculine);
}
