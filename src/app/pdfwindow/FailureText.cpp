// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailureText.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>

#include "ServerWords.h"
#include "session_files.h"

namespace {

// One row per cause: what happened, then what to do about it. `%1` is the file's name in a
// file's or a print's row, the button that tries again in a print server's.
struct Said {
    // First sentence, holding `%1`.
    const char* what;
    // What to do next. It may be null or empty, and then only `what` is said.
    const char* next;
};

// The result still holds `%1`; the callers fill it with arg().
QString Joined(const Said& said) {
    QString text = QString::fromUtf8(said.what);
    if (said.next && *said.next) text += QLatin1Char(' ') + QString::fromUtf8(said.next);
    return text;
}

// Only the last part of the path. When that part is empty (an empty path, or one ending in a
// separator), the whole path is used: "/a/b.pdf" gives "b.pdf", while "/a/" stays "/a/".
QString NameOf(const std::string& path) {
    const QString full = QString::fromStdString(path);
    const QString name = QFileInfo(full).fileName();
    return name.isEmpty() ? full : name;
}

// System errors sorted by what the user can do about them.
enum class Reach { Gone, Forbidden, MediumAway, Other };

// ENOENT and ENOTDIR mean the file is gone, and EACCES and EPERM mean access is refused. The I/O
// and device errors mean the medium is away. Any other value, 0 included, is Other.
Reach ReachOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return Reach::Gone;
        case EACCES:
        case EPERM: return Reach::Forbidden;
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case ESTALE: return Reach::MediumAway;
        default: return Reach::Other;
    }
}

Said Unreadable(int error) {
    switch (ReachOf(error)) {
        case Reach::Gone:
            return {"Файл «%1» не найден.",
                    "Проверьте, что его не переместили и не удалили, и откройте его снова."};
        case Reach::Forbidden:
            return {"Нет прав на чтение файла «%1».",
                    "Попросите владельца файла разрешить чтение или скопируйте файл к себе."};
        case Reach::MediumAway:
            return {
                "Файл «%1» сейчас недоступен: диск или носитель, на котором он лежит, не "
                "подключён.",
                "Подключите его и откройте файл снова."};
        // Other, like any value outside the enum, falls through to the generic row below.
        case Reach::Other: break;
    }
    return {"Файл «%1» не удаётся прочитать.", "Проверьте диск и откройте файл снова."};
}

// One row for each option the library rejects. Unnamed, or any other value, gets the generic row,
// which points to the stack options.
Said Refused(runfiles::Option option) {
    using runfiles::Option;
    switch (option) {
        case Option::PerSide:
            return {"Для «%1» выбрано недопустимое число страниц на стороне листа.",
                    "Выберите 2, 4 или 8."};
        case Option::PageCount:
            return {"В документе «%1» слишком много страниц для одной брошюры.",
                    "Разделите его на несколько документов."};
        case Option::Signature:
            return {"Тетрадь длиннее всей брошюры «%1».",
                    "Выберите тетради поменьше в «Тетради, экземпляры, бумага»."};
        case Option::Copies:
            return {"Столько экземпляров «%1» в одну стопку не уместить.",
                    "Уменьшите число экземпляров."};
        case Option::Creep:
            return {
                "Сдвиг страниц к сгибу для «%1» слишком велик: страницы внутренних листов "
                "вышли бы за край.",
                "Уменьшите толщину бумаги или выберите тетради поменьше."};
        case Option::SheetShape:
            return {"Сдвиг к сгибу и размер бумаги меняют только листы, а не файлы страниц «%1».",
                    "Сохраните листы или уберите сдвиг и размер бумаги."};
        case Option::Sheet: return {"В стопке «%1» нет такого листа.", "Выберите лист из стопки."};
        case Option::OutputPath:
            return {"Файл «%1» нельзя записать поверх документа или второго файла.",
                    "Выберите другое имя."};
        case Option::Unnamed: break;
    }
    return {"Эти настройки не подходят к документу «%1».",
            "Измените их в «Тетради, экземпляры, бумага»."};
}

// NotFound is given ENOENT whatever systemError() holds, so it always reads as a missing file.
// Unreadable is sorted by the system's own error, and BadOptions by the option that was refused.
Said FileSaid(const runfiles::Error& error) {
    using runfiles::Failure;
    switch (error.failure()) {
        case Failure::NotFound: return Unreadable(ENOENT);
        case Failure::Unreadable: return Unreadable(error.systemError());
        case Failure::NotAFile:
            return {"«%1» — это папка или особый файл, а не документ PDF.", "Выберите файл PDF."};
        case Failure::NotPdf: return {"Файл «%1» — не документ PDF.", "Выберите документ PDF."};
        case Failure::Damaged:
            return {"Файл «%1» повреждён: его не удаётся прочитать как PDF.",
                    "Откройте его в программе, где он создан, и сохраните как PDF заново."};
        case Failure::NoPages:
            return {"В документе «%1» нет ни одной страницы.", "Выберите другой документ."};
        case Failure::Locked:
            return {"Документ «%1» защищён паролем.", "Снимите защиту и откройте его снова."};
        case Failure::PrintForbidden:
            return {"Владелец документа «%1» запретил его печатать.",
                    "Попросите у него документ без запрета печати."};
        case Failure::NoOutputFolder:
            return {"Папка для файла «%1» не существует.", "Выберите другую папку."};
        case Failure::OutputNotWritable:
            return {"В папку для файла «%1» нельзя записывать.", "Выберите другую папку."};
        case Failure::OutputExists:
            return {"Файл «%1» уже существует и не изменён.",
                    "Выберите другое имя или согласитесь заменить файл."};
        case Failure::WriteFailed:
            return {"Файл «%1» не удалось записать (нет места на диске?). Ничего не изменено.",
                    "Освободите место или выберите другую папку и сохраните снова."};
        case Failure::BadOptions: return Refused(error.option());
    }
    // An empty `next`, so Joined() gives the single sentence.
    return {"Ошибка при работе с файлом «%1».", ""};
}

// A changed file is told apart by whether its fronts are already out, because after the fronts
// only a fresh print helps. An unreachable file that is gone or forbidden says the print is kept;
// a missing medium and every other cause share the "not connected" row.
Said SessionSaid(const session::Error& error, FrontsOut frontsOut) {
    using session::Failure;
    switch (error.failure()) {
        case Failure::Changed:
            if (frontsOut == FrontsOut::No)
                return {"Файл «%1» изменился после того, как был открыт в окне.",
                        "Откройте его снова (Ctrl+O), чтобы напечатать то, что в нём теперь."};
            return {
                "Файл «%1» изменился после печати лицевых сторон: обороты из него не "
                "подошли бы к ним.",
                "Напечатайте лицевые заново."};
        case Failure::Unreachable:
            switch (ReachOf(error.systemError())) {
                case Reach::Gone:
                    return {"Файл «%1» не найден.",
                            "Печать сохранена: её можно продолжить, когда файл вернётся на "
                            "место."};
                case Reach::Forbidden:
                    return {"Нет прав на чтение «%1».",
                            "Печать сохранена: её можно продолжить, когда права вернутся."};
                case Reach::MediumAway:
                // Both share the "not connected" row after this switch.
                case Reach::Other: break;
            }
            return {
                "Файл «%1» сейчас недоступен: диск или носитель, на котором он лежит, не "
                "подключён.",
                "Подключите его: печать сохранена, её можно продолжить, когда он вернётся."};
        case Failure::Locked:
            return {"«%1» уже печатается в другом окне или программе.",
                    "Дождитесь конца той печати или закройте её, затем попробуйте снова."};
        case Failure::JobOut:
            return {"Задание прошлой печати «%1» ещё на сервере печати и может напечататься.",
                    "Дождитесь его конца или отмените его."};
        case Failure::JobUnknown:
            return {
                "Сервер печати больше не знает отправленного задания «%1»: оно закончилось "
                "или было снято, и что из этого, неизвестно.",
                "Если листы вышли, нажмите «Листы вышли»; если нет, нажмите «Отправить снова»."};
        case Failure::NoSession:
            return {"Для «%1» нет начатой печати.", "Напечатайте лицевые стороны."};
        case Failure::StateFolder:
            return {
                "Ход печати не удалось сохранить в «%1»: после перезапуска её нельзя будет "
                "продолжить.",
                "Не закрывайте окно, пока печать не закончится, и проверьте место на диске."};
    }
    // The generic row, used for any failure value the switch does not name.
    return {"Печать «%1» не удалась.", ""};
}

// How a job that stopped, or ran too long, was left: the printing library asks the server to
// cancel it, so that it cannot come out later unexpected.
const char* Left(const printing::Error& error, const char* cancelled) {
    // The ending of the first sentence. A cancelled job takes the caller's clause, a cancel that
    // failed takes a warning that the job may still print, and AsItWas or any other value takes a
    // bare period. For example, Stopped and Cancelled give "Задание остановилось на сервере
    // печати, поэтому оно снято."
    switch (error.jobLeft()) {
        case printing::JobLeft::Cancelled: return cancelled;
        case printing::JobLeft::NotCancelled:
            return ", а снять задание не удалось: оно может ещё напечататься.";
        case printing::JobLeft::AsItWas: break;
    }
    return ".";
}

// Followed again, a job left on the server is never sent twice.
const char* AfterStop(const printing::Error& error) {
    // Keeps `%1` for the retry button, which PrintServerFailureText fills in.
    return error.jobLeft() == printing::JobLeft::NotCancelled
               ? "Устраните причину на сервере печати и нажмите «%1»: окно снова проследит за "
                 "этим заданием, не отправляя его второй раз."
               : "Устраните причину и нажмите «%1».";
}

// The printer counts as stopped when its queue was last seen stopped or when the server's detail
// holds either marker. A job on a queue seen Running can therefore still be blamed on the printer.
bool PrinterStopped(const printing::Error& error, QueueSeen queue) {
    const std::string& detail = error.detail();
    return queue == QueueSeen::Stopped || detail.find("printer-stopped") != std::string::npos ||
           detail.find("the printer is stopped") != std::string::npos;
}

// A print server's failure: the first sentence, and what to do, `%1` the button to press.
std::pair<QString, const char*> ServerSaid(const printing::Error& error, QueueSeen queue) {
    using printing::Failure;
    // `next` stays a C string, so that its `%1` can be filled later with the retry button's name.
    const auto said = [](const char* what, const char* next) {
        return std::pair(QString::fromUtf8(what), next);
    };
    switch (error.failure()) {
        case Failure::NoServer:
            return said("Сервер печати не отвечает.",
                        "Проверьте, что служба печати запущена, и нажмите «%1».");
        case Failure::NoSuchPrinter:
            return said("Такого принтера нет на сервере печати.",
                        "Нажмите «Обновить», выберите принтер из списка и нажмите «%1».");
        case Failure::NotAccepting:
            return said("Принтер сейчас не принимает заданий.",
                        "Включите приём заданий на сервере печати или выберите другой принтер, "
                        "затем нажмите «%1».");
        case Failure::NotAllowed:
            // 401: no password given, or a wrong one; 403: not this user.
            if (error.detail() == "Unauthorized")
                return said("Сервер печати не получил верного пароля.",
                            "Нажмите «%1» и введите верный пароль, когда сервер печати его "
                            "спросит.");
            if (error.detail() == "Forbidden")
                return said("Сервер печати не разрешает вам печатать на этом принтере.",
                            "Спросите администратора сервера печати или выберите другой "
                            "принтер, затем нажмите «%1».");
            // Any other detail, or none, gets the general refusal.
            return said("Сервер печати не разрешил печать.",
                        "Если вам можно печатать на этом принтере, спросите администратора "
                        "сервера печати, затем нажмите «%1».");
        case Failure::Refused:
            return said("Сервер печати не принял задание.",
                        "Нажмите «%1», чтобы попробовать снова.");
        case Failure::Stopped:
            // These three rows build their first sentence from two parts, the second chosen by
            // Left() from how the job was left.
            if (PrinterStopped(error, queue))
                return {QString::fromUtf8("Принтер остановлен на сервере печати") +
                            QString::fromUtf8(Left(error, ", поэтому задание снято.")),
                        AfterStop(error)};
            return {QString::fromUtf8("Задание остановилось на сервере печати") +
                        QString::fromUtf8(Left(error, ", поэтому оно снято.")),
                    AfterStop(error)};
        case Failure::TimedOut:
            return {QString::fromUtf8("Задание не закончилось за отведённое время") +
                        QString::fromUtf8(Left(error, ", поэтому оно снято.")),
                    AfterStop(error)};
        case Failure::Cancelled:
            return said("Задание отменено на сервере печати.",
                        "Нажмите «%1», чтобы напечатать снова.");
        case Failure::Aborted:
            return said("Система печати не смогла напечатать задание.",
                        "Проверьте принтер (бумагу, подключение, сообщения на его экране) и "
                        "нажмите «%1».");
        case Failure::WaitStopped:
            return said("Слежение за заданием прекращено: оно может ещё напечататься.",
                        "Нажмите «%1», чтобы следить за ним снова.");
        case Failure::NoSuchJob:
            return said(
                "Сервер печати больше не знает этого задания: оно закончилось или было "
                "снято.",
                "Если листы вышли, всё в порядке; если нет, нажмите «%1».");
    }
    // The row for any failure value the switch does not name.
    return said("Печать не удалась.", "Нажмите «%1», чтобы попробовать снова.");
}

// The printing library's own words, never the server's: the address and the system's error for
// a server that does not answer, the caller's stop.
bool ServerSpoke(const printing::Error& error) {
    // Only these two failures carry no words from the server, so their detail is never quoted.
    return error.failure() != printing::Failure::NoServer &&
           error.failure() != printing::Failure::WaitStopped;
}

}  // namespace

// Each row names the file in `%1`, and NameOf() reduces the path to its last part.
QString FailureText(const runfiles::Error& error) {
    return Joined(FileSaid(error)).arg(NameOf(error.path()));
}

namespace {

// Where prints in progress are kept: the folder, whether the store names it or one of its files,
// whose names mean nothing to the user.
QString StateFolderOf(const std::string& path) {
    // A file whose name starts with the session prefix gives its parent folder; any other path is
    // taken as the folder itself. For example, a path ending in "<prefix>x" names the folder
    // holding it. Separators come out in the platform's form.
    const QFileInfo named(QString::fromStdString(path));
    const bool kept = named.fileName().startsWith(QLatin1String(session::SessionFilePrefix));
    return QDir::toNativeSeparators(kept ? named.path() : named.filePath());
}

}  // namespace

QString SessionFailureText(const session::Error& error, FrontsOut frontsOut) {
    // Only a state-folder failure names a folder; every other failure names the file.
    const QString named = error.failure() == session::Failure::StateFolder
                              ? StateFolderOf(error.path())
                              : NameOf(error.path());
    return Joined(SessionSaid(error, frontsOut)).arg(named);
}

QString PrintServerFailureText(const printing::Error& error, const QString& retry,
                               QueueSeen queue) {
    // The sentences in order: what happened, then the server's own words when it spoke and they
    // are not empty, then what to do with the retry button named.
    const auto [what, next] = ServerSaid(error, queue);
    QStringList sentences{what};
    if (ServerSpoke(error)) {
        const QString words = ServerWords(error.detail());
        if (!words.isEmpty()) sentences << words;
    }
    // `retry` fills the `%1` that every `next` row holds.
    sentences << QString::fromUtf8(next).arg(retry);
    return sentences.join(QLatin1Char(' '));
}

// Sentences joined by spaces: `what`, then the detail quoted when there is one, then `next`.
QString UnexpectedFailureText(const QString& what, const QString& detail, const QString& next) {
    QStringList sentences{what};
    // "?" stands for a failure that said nothing.
    const QString said = detail.trimmed();
    // Trimmed first, so that a detail of only spaces counts as none. "?" is what StartWrite
    // records for a failure that is not a std::exception.
    if (!said.isEmpty() && said != QLatin1String("?"))
        sentences << QString::fromUtf8("Подробности: «%1».").arg(said);
    sentences << next;
    return sentences.join(QLatin1Char(' '));
}
