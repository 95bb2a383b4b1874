// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintFlowTexts.h"

#include <QFileInfo>

#include "PrintTexts.h"

QString NotSentText(runfiles::Run run, int sheet) {
    return QString::fromUtf8("%1 %2: печать отменена до отправки.")
        .arg(RunLabel(run, sheet),
             RunAgreed(run, sheet, "не отправлены", "не отправлена", "не отправлен"));
}

QString CancelRefusedText(runfiles::Run run, int sheet, int job, const QString& retry) {
    return QString::fromUtf8(
               "%1: задание %2 не удалось отменить, и оно может ещё напечататься. Снимите его на "
               "сервере печати или нажмите «%3», чтобы снова следить за ним.")
        .arg(RunLabel(run, sheet))
        .arg(job)
        .arg(retry);
}

QString TakeAsPrintedLabel() { return QString::fromUtf8("Листы вы&шли"); }

QString TakeAsPrintedHint() {
    return QString::fromUtf8(
        "Задание, которого сервер печати больше не знает, напечаталось: "
        "печать идёт дальше, не отправляя его снова");
}

QString TakenAsPrintedText(runfiles::Run run, int sheet) {
    return QString::fromUtf8("%1 %2.").arg(
        RunLabel(run, sheet), RunAgreed(run, sheet, "приняты как напечатанные",
                                        "принята как напечатанная", "принят как напечатанный"));
}

QString NotAnsweringText(const QString& path, long long seconds) {
    return QString::fromUtf8(
               "Файл «%1» не читается: за %2 с из него не пришло ни байта. Диск "
               "или носитель, на котором он лежит, не отвечает.")
        .arg(QFileInfo(path).fileName())
        .arg(seconds);
}
