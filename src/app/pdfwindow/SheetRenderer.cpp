// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetRenderer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <functional>

namespace {

// Draws the only page of the PDF in `bytes` at the size `sizeFor` gives for its size in points.
QImage RenderOnlyPage(const std::string& bytes, const std::function<QSize(QSizeF)>& sizeFor) {
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);  // read while the document draws, so it lives as long
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1) return {};
    const QSize size = sizeFor(pdf.pagePointSize(0));
    if (size.isEmpty()) return {};
    // QtPdf leaves unprinted paper transparent; the sheet comes out white.
    QImage sheet(size, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, pdf.render(0, size));
    return sheet;
}

runfiles::Options SheetsOf(int perSide) {
    runfiles::Options options;
    options.perSide = perSide;
    options.output = runfiles::Output::Sheets;
    return options;
}

}  // namespace

QImage RenderSheetSide(const runfiles::Document& document, const runfiles::Options& options,
                       runfiles::Run run, int sheet, QSize box) {
    return RenderOnlyPage(runfiles::RunBytes(document, options, run, sheet),
                          [box](QSizeF points) { return points.scaled(box, Qt::KeepAspectRatio).toSize(); });
}

QImage RenderSheetSideAtDpi(const runfiles::Document& document, int perSide, runfiles::Run run,
                            int sheet, double dpi) {
    return RenderOnlyPage(runfiles::RunBytes(document, SheetsOf(perSide), run, sheet),
                          [dpi](QSizeF points) { return (points * dpi / 72.0).toSize(); });
}
