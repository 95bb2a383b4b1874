// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadDocument.h"

#include "FailureText.h"
#include "PrintFlowTexts.h"

ReadDocument ReadDocument::Take(const QString& path, std::stop_token stop) {
    ReadDocument read;
    try {
        read.snapshot = session::Snapshot::Take(path.toStdString(), {std::move(stop)});
        read.document = read.snapshot->Open();
    } catch (const runfiles::Error& error) {
        read.failure = FailureText(error);
    } catch (const session::Error& error) {
        // The only session::Error of a first read: a file that gives nothing.
        read.failure = NotAnsweringText(path, session::ReadStallLimit.count());
    } catch (const std::exception& error) {
        read.failure =
            QString::fromUtf8("Документ не открыт: %1").arg(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        read.failure = QString::fromUtf8("Документ не открыт.");
    }
    if (!read.failure.isEmpty()) {
        read.document.reset();
        read.snapshot.reset();
    }
    return read;
}

ResumedPrint ResumedPrint::Take(const session::State& state, const session::Store& store,
                                std::stop_token stop) {
    ResumedPrint resumed;
    try {
        resumed.print = session::PrintFlow::Resume(state, store, {stop});
        resumed.read.snapshot = resumed.print->snapshot();
        resumed.read.document = resumed.read.snapshot->Open();
        return resumed;
    } catch (const session::Error& error) {
        resumed.failure = SessionFailureText(error);
    } catch (const runfiles::Error& error) {
        resumed.failure = FailureText(error);
    } catch (...) {
        resumed.failure = QString::fromUtf8("Печать не удалось продолжить.");
    }
    resumed.print.reset();
    resumed.read = ReadDocument::Take(QString::fromStdString(state.document), std::move(stop));
    return resumed;
}
