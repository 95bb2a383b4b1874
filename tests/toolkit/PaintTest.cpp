// SPDX-License-Identifier: GPL-3.0-or-later
// When the layer paints: a change of look shows without waiting for some other change, a paint
// asked for "at once" is done before the call returns wherever it is asked for, and painting
// outside a paint event is harmless.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <functional>
#include <utility>

#include "Bevel.h"
#include "Edit.h"
#include "Image.h"
#include "Label.h"
#include "QStringPrinting.h"
#include "ShadowLabel.h"
#include "TestControls.h"

namespace {

QRgb Rgb(TColor color) { return ColorToQColor(color).rgb(); }

// A square in red while marked and in navy otherwise. Marking it asks for no paint: only a
// Repaint shows it.
class TSwatch : public TGraphicControl {
public:
    explicit TSwatch(TComponent* owner) : TGraphicControl(owner) { SetBounds(10, 10, 20, 20); }

    bool Marked = false;
    int Paints = 0;
    // Runs while this swatch paints.
    std::function<void()> DuringPaint;

protected:
    void Paint() override {
        ++Paints;
        if (DuringPaint) DuringPaint();
        Canvas().Brush().SetColor(Marked ? clRed : clNavy);
        Canvas().FillRect(ClientRect());
    }
};

// Any control kind with its Paint open to a direct call, as a derived control may make it.
template <class T>
class TOpen : public T {
public:
    using T::T;
    void CallPaint() { this->Paint(); }
};

class Painting : public FormFixture {
protected:
    Painting() { Form->SetColor(clLime); }
    void ShowOnScreen() {
        ShowActive();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->View()));
    }
    // What the window shows now, as the window system has it; nothing is painted afresh for it.
    // 0 while the window is not on screen.
    QRgb OnScreen(const TControl* control) const {
        const QImage screen = Form->View()->screen()->grabWindow(Form->View()->winId()).toImage();
        const QPoint at(control->Left() + 2, control->Top() + 2);
        return screen.rect().contains(at) ? screen.pixel(at) : 0;
    }
    // Lets the event loop run until the screen shows `color` under the control.
    bool ShowsSoon(const TControl* control, TColor color) const {
        return QTest::qWaitFor([&] { return OnScreen(control) == Rgb(color); }, 1000);
    }
};

TEST_F(Painting, AColourChangeOfAGraphicControlShowsWithoutAnyOtherChange) {
    struct Row {
        const char* name;
        std::function<void(TLabel*)> change;
    };
    const Row rows[] = {
        {"its own colour", [](TLabel* label) { label->SetColor(clRed); }},
        {"its parent's colour", [this](TLabel*) { Form->SetColor(clRed); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TOwned<TLabel> label(new TLabel(nullptr));
        label->SetAutoSize(false);
        label->SetBounds(10, 10, 40, 20);
        label->SetParent(Form.get());
        Form->SetColor(clLime);
        ShowOnScreen();
        ASSERT_TRUE(ShowsSoon(label.get(), clLime));
        row.change(label.get());
        EXPECT_TRUE(ShowsSoon(label.get(), clRed)) << "the screen still shows the old colour";
    }
}

TEST_F(Painting, RepaintFromAMessageHandlerLeavesTheNewLookOnScreen) {
    auto* edit = Add<TEdit>();
    edit->SetBounds(50, 50, 80, 21);
    auto* other = Add<TEdit>();
    other->SetBounds(50, 80, 80, 21);
    auto* swatch = Add<TSwatch>();
    struct Seen {
        int paints = -1;
        QRgb screen = 0;
    } seen;
    const auto mark = [&](TComponent*) {
        swatch->Marked = !swatch->Marked;
        const int before = swatch->Paints;
        swatch->Repaint();
        seen = {swatch->Paints - before, OnScreen(swatch)};
    };
    edit->OnEnter = mark;
    edit->OnExit = mark;

    // The first entry comes inside Show, before the window is on screen: nothing can be painted
    // yet, and the first frame must show the new look.
    ShowOnScreen();
    EXPECT_TRUE(ShowsSoon(swatch, clRed)) << "the first frame shows the look of the moment";

    // On screen, the paint is done before Repaint returns.
    other->SetFocus();
    EXPECT_EQ(seen.paints, 1);
    EXPECT_EQ(seen.screen, Rgb(clNavy));
    edit->SetFocus();
    EXPECT_EQ(seen.paints, 1);
    EXPECT_EQ(seen.screen, Rgb(clRed));
}

TEST_F(Painting, RepaintWhileTheWindowPaintsPaintsStraightAfter) {
    auto* painting = Add<TSwatch>();
    auto* other = Add<TSwatch>();
    other->SetLeft(40);
    ShowOnScreen();
    ASSERT_TRUE(ShowsSoon(other, clNavy));
    painting->DuringPaint = [&] {
        painting->DuringPaint = nullptr;
        other->Marked = true;
        other->Repaint();
        painting->Repaint();
    };
    painting->Invalidate();
    EXPECT_TRUE(ShowsSoon(other, clRed));
    EXPECT_TRUE(ShowsSoon(painting, clNavy)) << "the painting control finished its own paint";
}

// Qt's warnings and worse, heard while this lives.
class QtWarnings {
public:
    QtWarnings() : FPrevious(qInstallMessageHandler(&Hear)) { Heard = &FSaid; }
    ~QtWarnings() {
        qInstallMessageHandler(FPrevious);
        Heard = nullptr;
    }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    // Everything heard since the last call.
    QStringList Take() { return std::exchange(FSaid, {}); }

private:
    static void Hear(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && Heard) *Heard << text;
    }
    static inline QStringList* Heard = nullptr;
    QStringList FSaid;
    QtMessageHandler FPrevious;
};

// Drawing nothing means nothing for Qt to warn about (a painter opened outside a paint event) and,
// once on screen, no pixel changed: the swatch, marked since its last paint, would show red were
// it drawn.
TEST_F(Painting, ADirectPaintOutsideAPaintEventDoesNothing) {
    auto* label = Add<TOpen<TLabel>>();
    label->SetCaption("Шаг");
    auto* disabled = Add<TOpen<TLabel>>();
    disabled->SetCaption("Шаг");
    disabled->SetEnabled(false);
    auto* shadow = Add<TOpen<TRxLabel>>();
    shadow->SetCaption("Шаг");
    shadow->SetShadowSize(1);
    auto* bevel = Add<TOpen<TBevel>>();
    auto* image = Add<TOpen<TImage>>();
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    image->SetPicture(picture);
    auto* swatch = Add<TOpen<TSwatch>>();
    swatch->SetLeft(150);
    struct Row {
        const char* name;
        std::function<void()> paint;
    };
    const Row rows[] = {
        {"a label", [&] { label->CallPaint(); }},
        {"a disabled label", [&] { disabled->CallPaint(); }},
        {"a shadow label", [&] { shadow->CallPaint(); }},
        {"a bevel", [&] { bevel->CallPaint(); }},
        {"an image", [&] { image->CallPaint(); }},
        {"a swatch marked", [&] {
             swatch->Marked = true;
             swatch->CallPaint();
         }},
    };
    const auto screen = [this] {
        return Form->View()->screen()->grabWindow(Form->View()->winId()).toImage();
    };
    QtWarnings warnings;
    for (bool shown : {false, true}) {
        if (shown) {
            swatch->Marked = false;
            ShowOnScreen();
            ASSERT_TRUE(ShowsSoon(swatch, clNavy));
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << (shown ? ", shown" : ", not shown"));
            const QImage before = shown ? screen() : QImage();
            warnings.Take();
            row.paint();
            EXPECT_EQ(warnings.Take(), QStringList());
            if (shown) {
                EXPECT_TRUE(screen() == before) << "pixels changed";
            }
        }
    }
}

}  // namespace
