// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTexts.h"

#include "FailureText.h"

namespace {

const char* Sentence(printing::Failure failure) {
    using printing::Failure;
    switch (failure) {
        case Failure::NoServer:
            return "Сервер печати не отвечает. Проверьте, что служба печати запущена.";
        case Failure::NoSuchPrinter:
            return "Такого принтера нет на сервере печати. Обновите список принтеров.";
        case Failure::NotAccepting: return "Принтер сейчас не принимает заданий.";
        case Failure::NotAllowed:
            return "Сервер печати не разрешил печать: нужен пароль или нет прав.";
        case Failure::Refused: return "Сервер печати не принял задание.";
        case Failure::Stopped:
            return "Печать остановилась на сервере печати; задание снято, чтобы оно не вышло "
                   "позже неожиданно.";
        case Failure::Cancelled: return "Задание отменено.";
        case Failure::Aborted: return "Система печати не смогла напечатать задание.";
        case Failure::TimedOut: return "Задание не закончилось за отведённое время.";
        case Failure::WaitStopped: return "Слежение за заданием прекращено.";
        case Failure::NoSuchJob: return "Сервер печати больше не знает этого задания.";
    }
    return "Печать не удалась.";
}

}  // namespace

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
    return {};
}

QString PrintFailureText(const PrintOutcome& outcome) {
    if (outcome.fileError) return FailureText(*outcome.fileError);
    if (outcome.sessionError) return SessionFailureText(*outcome.sessionError);
    if (!outcome.printError)
        return QString::fromUtf8("Печать не удалась: %1").arg(outcome.unexpected);
    QString text = QString::fromUtf8(Sentence(outcome.printError->failure()));
    const std::string& detail = outcome.printError->detail();
    if (detail.empty()) return text;
    text += QString::fromUtf8(" Ответ сервера печати: %1").arg(QString::fromStdString(detail));
    // The server's words close as a sentence of ours does, unless they close themselves.
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!')) &&
        !text.endsWith(QLatin1Char('?')))
        text += QLatin1Char('.');
    return text;
}

QString CountWord(int count, const char* one, const char* few, const char* many) {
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

QString PagesEach(int pages) {
    return QString::fromUtf8("по %1 %2")
        .arg(pages)
        .arg(CountWord(pages, "странице", "страницы", "страниц"));
}

QString RunLabel(runfiles::Run run, int sheet) {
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
    return QString::fromUtf8(run == runfiles::Run::Front ? feminine : masculine);
}
