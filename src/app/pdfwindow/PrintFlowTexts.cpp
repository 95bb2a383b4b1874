// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintFlowTexts.h"

#include <QFileInfo>

#include "PrintTexts.h"

// RunAgreed takes the plural, feminine and masculine forms in that order, so the verb agrees with
// what RunLabel names for this run and sheet.
QString NotSentText(runfiles::Run run, int sheet) {
    return QString::fromUtf8("%1 %2: печать отменена до отправки.")
        .arg(RunLabel(run, sheet),
             RunAgreed(run, sheet, "не отправлены", "не отправлена", "не отправлен"));
}

// The arguments are chained because `job` is an int. Each arg fills the lowest marker left, so the
// label goes to %1, the job to %2 and `retry` to %3.
QString CancelRefusedText(runfiles::Run run, int sheet, int job, const QString& retry) {
    return QString::fromUtf8(
               "%1: задание %2 не удалось отменить, и оно может ещё напечататься. Снимите его на "
               "сервере печати или нажмите «%3», чтобы снова следить за ним.")
        .arg(RunLabel(run, sheet))
        .arg(job)
        .arg(retry);
}

// The ampersand marks the mnemonic letter. Named in PrintSection strips it when a message quotes
// the button.
QString TakeAsPrintedLabel() { return QString::fromUtf8("Листы вы&шли"); }

QString TakeAsPrintedHint() {
    return QString::fromUtf8(
        "Задание, которого сервер печати больше не знает, напечаталось: "
        "печать идёт дальше, не отправляя его снова");
}

// The same three forms as NotSentText, in the same order, agreeing with the run's label.
QString TakenAsPrintedText(runfiles::Run run, int sheet) {
    return QString::fromUtf8("%1 %2.").arg(
        RunLabel(run, sheet), RunAgreed(run, sheet, "приняты как напечатанные",
                                        "принята как напечатанная", "принят как напечатанный"));
}

QString SheetsMayBeOutText() {
    return QString::fromUtf8(
        "Часть листов могла уже выйти: уберите их из лотка выдачи, прежде чем печатать снова.");
}

// Only the file's name is shown, without its folder. `seconds` goes in as a plain number.
QString NotAnsweringText(const QString& path, long long seconds) {
    return QString::fromUtf8(
               "Файл «%1» не читается: за %2 с из него не пришло ни байта. Диск "
               "или носитель, на котором он лежит, не отвечает. Проверьте его и откройте файл "
               "снова.")
        .arg(QFileInfo(path).fileName())
        .arg(seconds);
}

// `path` is shown whole, folder included, unlike NotAnsweringText.
QString SetAsideText(const QString& path) {
    return QString::fromUtf8(
               "Сохранённую печать не удалось прочитать; её файл отложен как «%1». Продолжить её "
               "нельзя: если обороты ещё нужны, откройте документ и напечатайте его заново.")
        .arg(path);
}

// `duplex` picks the sentence. Both take the document's name, the sheet count as SheetCount words
// it, and the printer, in that order.
QString PendingPrintQuestion(const session::State& state, const QString& printer) {
    // A two-sided print has no backs to wait for: its one job was sent, and is followed again.
    return QString::fromUtf8(state.duplex ? "Печать «%1» с обеих сторон (%2) на принтере «%3» не "
                                            "закончена. Проследить за ней?"
                                          : "Печать «%1» не закончена: обороты (%2) на принтере "
                                            "«%3» ещё не напечатаны. Продолжить печать?")
        .arg(QString::fromStdString(state.DocumentName()), SheetCount(state.sheets), printer);
}
