// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding and loading the PDF window's module on first use.
#include <QStringList>

#include "PdfWindowInterface.h"

// Where the module is looked for: beside the program (the build tree), then in the install's
// library folder for the program.
QStringList PdfModuleFolders();
// The module's entry point, loaded on the first call and kept; null when the module is missing
// or broken, and then `problem` says why, in Russian.
TCreatePdfWindow PdfWindowFactory(QString& problem);
// For tests: `factory` stands in for the module (null: load it again from `folders`).
void UsePdfWindowFactory(TCreatePdfWindow factory, const QStringList& folders = {});
