// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <optional>

namespace {

// Once a factory is found it is kept, and later calls return it without searching.
// UsePdfWindowFactory can set or clear it.
TCreatePdfWindow Factory = nullptr;
std::optional<QStringList> Folders;  // set by the tests only

}  // namespace

QStringList PdfModuleFolders() {
    // When set, these folders replace the program's own.
    if (Folders) return *Folders;
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.path(), program.filePath(QString::fromLatin1(BOOKLET_MODULE_DIR))};
}

TCreatePdfWindow PdfWindowFactory(QString& problem) {
    if (Factory) return Factory;
    QString reason;
    // The first folder whose file exports the entry point wins. A file that fails to load or
    // resolve records its error and the search goes on, so the last such error is the one
    // reported.
    for (const QString& folder : PdfModuleFolders()) {
        const QString path = QDir(folder).filePath(QStringLiteral("booklet-pdf.so"));
        if (!QFileInfo::exists(path)) continue;
        // Kept loaded for the rest of the run: the window's code must outlive the window.
        QLibrary module(path);
        if (auto entry = reinterpret_cast<TCreatePdfWindow>(module.resolve(CreatePdfWindowSymbol))) {
            Factory = entry;
            return Factory;
        }
        reason = module.errorString();
    }
    // An empty reason means no folder held the file at all.
    problem = reason.isEmpty()
                  ? QString::fromUtf8("Не найден модуль просмотра PDF (booklet-pdf.so): "
                                      "программа установлена не полностью.")
                  : QString::fromUtf8("Модуль просмотра PDF не загружается: ") + reason;
    return nullptr;
}

void UsePdfWindowFactory(TCreatePdfWindow factory, const QStringList& folders) {
    Factory = factory;
    // A null factory clears the cache, so the next PdfWindowFactory call searches `folders`. A
    // real factory drops the folders instead.
    if (factory)
        Folders.reset();
    else
        Folders = folders;
}
