// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the program: from a keystroke in the page-count edit to all six results shown, at 999
// pages with "8 " chosen, on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "Main.h"

namespace {

struct Window {
    Window() {
        application.CreateForm(form);
        form->Show();
        QApplication::setActiveWindow(form->View());
        QTest::mouseClick(form->RadioGroup1->View()->findChildren<QRadioButton*>().at(2),
                          Qt::LeftButton);
        form->RxCalcEdit1->SetFocus();
        edit = static_cast<QLineEdit*>(form->RxCalcEdit1->View());
        QTest::keyClicks(edit, QStringLiteral("99"));
    }
    // Types the last 9 of 999 and takes it back again, timing only the 9.
    template <class Shown>
    void Run(benchmark::State& state, Shown shown) {
        for (auto _ : state) {
            QTest::keyClick(edit, Qt::Key_9);
            shown();
            state.PauseTiming();
            if (form->RxLabel10->Caption() != QLatin1String("1008"))
                state.SkipWithError("not recomputed");
            QTest::keyClick(edit, Qt::Key_Backspace);
            state.ResumeTiming();
        }
    }

    TApplication application;
    TForm1* form = nullptr;
    QLineEdit* edit = nullptr;
};

// Until every result control holds its new text.
void BM_KeystrokeToResults(benchmark::State& state) {
    Window window;
    window.Run(state, [] {});
}
BENCHMARK(BM_KeystrokeToResults)->Unit(benchmark::kMicrosecond);

// Until the window has also been painted with them.
void BM_KeystrokeToPaintedWindow(benchmark::State& state) {
    Window window;
    window.Run(state, [&] { window.form->View()->repaint(); });
}
BENCHMARK(BM_KeystrokeToPaintedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
