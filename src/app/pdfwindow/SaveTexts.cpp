// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveTexts.h"

#include "FailureText.h"

// Run files leave the placing to the printer driver, so their hint carries perSide as the driver's
// pages-per-sheet setting; any other output is already laid out and asks for one page per sheet.
QString SaveHint(runfiles::Output output, int perSide) {
    if (output == runfiles::Output::Pages)
        return QString::fromUtf8(
                   "Страницы по листам разложит драйвер принтера: в драйвере "
                   "установите «страниц на листе: %1».")
            .arg(perSide);
    return QString::fromUtf8(
        "Страницы уже разложены по листам: в драйвере установите «страниц на листе: 1».");
}

// The summary, the failure's own words and the advice to save again, or to pick another folder if
// it repeats, go to UnexpectedFailureText in that order.
QString NotSavedText(const QString& detail) {
    return UnexpectedFailureText(
        QString::fromUtf8("Файлы не сохранены из-за непредвиденной ошибки."), detail,
        QString::fromUtf8("Сохраните снова; если ошибка повторится, выберите другую папку."));
}
