// SPDX-License-Identifier: GPL-3.0-or-later
// The module's entry point, which the program looks up by name when a PDF is first opened.
#include <QtGlobal>

#include "PdfWindow.h"

extern "C" Q_DECL_EXPORT IPdfWindow* booklet_create_pdf_window() { return CreatePdfWindow(); }
