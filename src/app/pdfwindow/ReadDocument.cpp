// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadDocument.h"

#include <QFileInfo>
#include <new>

#include "FailureText.h"
#include "PrintFlowTexts.h"

namespace {

// %1 is left for the caller to fill with the file name.
QString Unforeseen() {
    return QString::fromUtf8("Документ «%1» не открыт из-за непредвиденной ошибки.");
}

QString TryAgain() {
    return QString::fromUtf8(
        "Откройте его снова; если ошибка повторится, сохраните документ как PDF заново в "
        "программе, где он создан.");
}

// The print stays saved: only a file that changed ends it.
QString NotResumedText(const session::State& state, const QString& detail) {
    return UnexpectedFailureText(
        QString::fromUtf8("Печать «%1» не удалось продолжить из-за непредвиденной ошибки.")
            .arg(QString::fromStdString(state.DocumentName())),
        detail,
        QString::fromUtf8("Она сохранена: программа предложит её снова при следующем запуске."));
}

}  // namespace

// Rethrows to sort the error by type. The specific types must come first: std::bad_alloc is caught
// before std::exception, which would otherwise take it. `error` must hold an exception.
QString ReadFailureText(std::exception_ptr error, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    try {
        std::rethrow_exception(error);
    } catch (const runfiles::Error& error) {
        return FailureText(error);
    } catch (const session::Error& error) {
        // The only session::Error of a first read: a file that gives nothing.
        return NotAnsweringText(path, session::ReadStallLimit.count());
    } catch (const printing::Error&) {
        // The read's stop: the window has moved on and seldom shows it.
        return QString::fromUtf8("Чтение файла «%1» прервано. Откройте его снова.").arg(name);
    } catch (const std::bad_alloc&) {
        return QString::fromUtf8(
                   "Для документа «%1» не хватило памяти. Закройте другие программы и откройте "
                   "его снова.")
            .arg(name);
    } catch (const std::exception& error) {
        // what() is read as text in the local 8-bit encoding.
        return UnexpectedFailureText(Unforeseen().arg(name), QString::fromLocal8Bit(error.what()),
                                     TryAgain());
    } catch (...) {
        return UnexpectedFailureText(Unforeseen().arg(name), {}, TryAgain());
    }
}

// Catches everything, so nothing is thrown to the caller. A read either has both a snapshot and a
// document, or has neither and a failure text.
ReadDocument ReadDocument::Take(const QString& path, std::stop_token stop) {
    ReadDocument read;
    try {
        // The stop token goes into the snapshot's read, so stopping ends a read that is still
        // running.
        read.snapshot = session::Snapshot::Take(path.toStdString(), {std::move(stop)});
        read.document = read.snapshot->Open();
    } catch (...) {
        read.failure = ReadFailureText(std::current_exception(), path);
        // Both are reset on failure, even one set before the throw, to keep the rule that a
        // failure comes with neither.
        read.document.reset();
        read.snapshot.reset();
    }
    return read;
}

ResumedPrint ResumedPrint::Take(const session::State& state, const session::Store& store,
                                std::stop_token stop) {
    ResumedPrint resumed;
    try {
        // The token is copied here, not moved, because the fallback read below still needs it.
        resumed.print = session::PrintFlow::Resume(state, store, {stop});
        resumed.read.snapshot = resumed.print->snapshot();
        resumed.read.document = resumed.read.snapshot->Open();
        // On success, failure stays empty and the print is held.
        return resumed;
    } catch (const session::Error& error) {
        resumed.failure = SessionFailureText(error);
    } catch (const runfiles::Error& error) {
        resumed.failure = FailureText(error);
    } catch (const std::exception& error) {
        resumed.failure = NotResumedText(state, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        resumed.failure = NotResumedText(state, {});
    }
    // On any failure the print is dropped, and the document is read plainly from its path so the
    // window can still show it. If that read fails too, its own text goes in read.failure.
    resumed.print.reset();
    resumed.read = ReadDocument::Take(QString::fromStdString(state.document), std::move(stop));
    return resumed;
}
