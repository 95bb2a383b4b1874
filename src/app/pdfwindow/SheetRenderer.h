// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One side of one sheet drawn as it will come out of the printer: the run's bytes for that
// sheet, as the library makes them for printing, drawn by QtPdf.
#include <QImage>
#include <QSize>

#include "runfiles.h"
#include "side_layout.h"

// Fitted into `box`, keeping the sheet's proportions. Throws runfiles::Error; a null image when
// QtPdf cannot draw the bytes.
QImage RenderSheetSide(const runfiles::Document& document, int perSide, runfiles::Run run,
                       int sheet, QSize box);
// At `dpi` dots per inch.
QImage RenderSheetSideAtDpi(const runfiles::Document& document, int perSide, runfiles::Run run,
                            int sheet, double dpi);
// How the side drawn by RenderSheetSide is laid out. Throws runfiles::Error.
runfiles::SideLayout SheetSideLayout(const runfiles::Document& document, int perSide,
                                     runfiles::Run run, int sheet);
