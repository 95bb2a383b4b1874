// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailureText.h"

#include <cerrno>

#include <QFileInfo>

namespace {

const char* Sentence(runfiles::Failure failure) {
    using runfiles::Failure;
    switch (failure) {
        case Failure::NotFound: return "Файл «%1» не найден.";
        case Failure::NotAFile: return "«%1» — это папка или особый файл, а не документ PDF.";
        case Failure::Unreadable: return "Нет прав на чтение файла «%1».";
        case Failure::NotPdf: return "Файл «%1» — не документ PDF.";
        case Failure::Damaged: return "Файл «%1» повреждён: его не удаётся прочитать как PDF.";
        case Failure::NoPages: return "В документе «%1» нет ни одной страницы.";
        case Failure::Locked:
            return "Документ «%1» защищён паролем. Снимите защиту и откройте его снова.";
        case Failure::PrintForbidden:
            return "Владелец документа «%1» запретил его печатать.";
        case Failure::NoOutputFolder: return "Папки для файла «%1» нет.";
        case Failure::OutputNotWritable:
            return "В папку для файла «%1» нельзя записывать. Выберите другую папку.";
        case Failure::OutputExists: return "Файл «%1» уже есть; он оставлен как был.";
        case Failure::WriteFailed:
            return "Файл «%1» не удалось записать (нет места на диске?). Ничего не изменено.";
        case Failure::BadOptions: return "Для «%1» выбрано недопустимое число страниц на листе.";
    }
    return "Ошибка при работе с файлом «%1».";
}

}  // namespace

QString FailureText(const runfiles::Error& error) {
    const QString path = QString::fromStdString(error.path());
    const QString name = QFileInfo(path).fileName();
    return QString::fromUtf8(Sentence(error.failure())).arg(name.isEmpty() ? path : name);
}

QString SessionFailureText(const session::Error& error) {
    const QString path = QString::fromStdString(error.path());
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    switch (error.failure()) {
        case session::Failure::Changed:
            return QString::fromUtf8(
                       "Файл «%1» изменился после печати лицевых сторон: обороты "
                       "из него не подошли бы к ним. Напечатайте лицевые заново.")
                .arg(name);
        case session::Failure::Unreachable:
            switch (error.systemError()) {
                case ENOENT:
                case ENOTDIR:
                    return QString::fromUtf8(
                               "Файл «%1» не найден. Печать сохранена: её можно "
                               "продолжить, когда файл вернётся на место.")
                        .arg(name);
                case EACCES:
                case EPERM:
                    return QString::fromUtf8(
                               "Нет прав на чтение «%1». Печать сохранена: её "
                               "можно продолжить, когда права вернутся.")
                        .arg(name);
                default:
                    return QString::fromUtf8(
                               "Файл «%1» сейчас недоступен: диск или носитель, на "
                               "котором он лежит, не подключён. Печать сохранена: "
                               "её можно продолжить, когда он вернётся.")
                        .arg(name);
            }
        case session::Failure::Locked:
            return QString::fromUtf8("«%1» уже печатается в другом окне или программе.").arg(name);
        case session::Failure::JobOut:
            return QString::fromUtf8(
                       "Задание прошлой печати «%1» ещё на сервере печати и может "
                       "напечататься. Дождитесь его конца или отмените его.")
                .arg(name);
        case session::Failure::JobUnknown:
            return QString::fromUtf8(
                "Сервер печати больше не знает отправленного задания: оно "
                "закончилось или было снято, неизвестно что. Если листы "
                "вышли, переходите к следующему шагу; если нет, отправьте "
                "снова.");
        case session::Failure::NoSession:
            return QString::fromUtf8("Для «%1» нет начатой печати.").arg(name);
        case session::Failure::StateFolder:
            return QString::fromUtf8(
                       "Ход печати не удалось сохранить в «%1»: после перезапуска "
                       "её нельзя будет продолжить.")
                .arg(name);
    }
    return QString::fromUtf8("Печать «%1» не удалась.").arg(name);
}
