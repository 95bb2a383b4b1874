// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One side of one sheet drawn as it will come out of the printer: the run's bytes for that
// sheet, as the library makes them for printing, drawn by QtPdf.
#include <QImage>
#include <QSize>

#include "runfiles.h"

// The sheets `options` make (Output::Sheets), sheet counted across the stack, fitted into `box`
// keeping the sheet's proportions. Throws runfiles::Error; a null image when QtPdf cannot draw
// the bytes.
QImage RenderSheetSide(const runfiles::Document& document, const runfiles::Options& options,
                       runfiles::Run run, int sheet, QSize box);
// One booklet's sheet at `dpi` dots per inch.
QImage RenderSheetSideAtDpi(const runfiles::Document& document, int perSide, runfiles::Run run,
                            int sheet, double dpi);
