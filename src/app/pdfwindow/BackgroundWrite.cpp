// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWrite.h"

#include <QtConcurrent/QtConcurrentRun>

QFuture<WriteOutcome> StartWrite(WriteJob job) {
    return QtConcurrent::run([job = std::move(job)] {
        WriteOutcome outcome;
        // Nothing may escape the thread: the window hears of every failure through the outcome.
        try {
            const runfiles::Document document = job.snapshot->Open();
            runfiles::WriteRuns(document, job.options, job.names.front, job.names.back,
                                job.overwrite);
        } catch (const runfiles::Error& error) {
            outcome.error = error;
        } catch (const std::exception& error) {
            outcome.unexpected = QString::fromLocal8Bit(error.what());
        } catch (...) {
            outcome.unexpected = QStringLiteral("?");
        }
        return outcome;
    });
}
