// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF window's preview: one side of one sheet, from the document to the picture, at 150 dpi,
// the way the window draws it, for a sheet in the middle of a 600-page document.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "NumberedPdf.h"
#include "SheetRenderer.h"

namespace {

constexpr int Pages = 600;

const QString& BigPdf() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("big.pdf"));
        WriteNumberedPdf(file, Pages, DarkPage);
        return file;
    }();
    return path;
}

void BM_DrawSheetSideAt150Dpi(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    const runfiles::Document document = runfiles::Document::Open(BigPdf().toStdString());
    const int sheet = runfiles::MakePlan(Pages, perSide).sheets / 2;
    for (auto _ : state) {
        const QImage side =
            RenderSheetSideAtDpi(document, perSide, runfiles::Run::Back, sheet, 150);
        if (side.isNull()) state.SkipWithError("nothing drawn");
        benchmark::DoNotOptimize(side.constBits());
    }
}
BENCHMARK(BM_DrawSheetSideAt150Dpi)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
