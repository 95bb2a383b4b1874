// SPDX-License-Identifier: GPL-3.0-or-later
// A form knows where its window is: Left and Top follow the window's moves, setting them moves the
// window, and a form hidden and shown again comes back where it was.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <ostream>

#include "TestControls.h"

// Readable failures; internal linkage keeps it out of the other suites' way.
static void PrintTo(const QPoint& p, std::ostream* out) {
    *out << "(" << p.x() << ", " << p.y() << ")";
}
static void PrintTo(const QRect& r, std::ostream* out) {
    *out << "(" << r.x() << ", " << r.y() << ") " << r.width() << "x" << r.height();
}

namespace {

class FormPlace : public FormFixture {
protected:
    QRect Frame() const { return Form->View()->frameGeometry(); }
    QRect Bounds() const { return Form->BoundsRect().ToQRect(); }
    // As the window system moves a window: the layer hears of it only by Qt's events.
    void MoveWindowTo(QPoint place) {
        Form->View()->windowHandle()->setFramePosition(place);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Left() == place.x(); }, 1000));
    }
};

TEST_F(FormPlace, LeftAndTopFollowTheWindowAndPlaceIt) {
    Form->SetLeft(40);
    Form->SetTop(50);
    ShowActive();
    EXPECT_EQ(Frame().topLeft(), QPoint(40, 50)) << "shown where it was placed";
    EXPECT_EQ(Bounds(), Frame());
    EXPECT_EQ(Form->ClientWidth(), 300);

    Trace formTrace;
    Recorder formHook(Form->Handle(), 9, formTrace);
    MoveWindowTo({120, 130});
    EXPECT_EQ(Bounds(), Frame());
    ExpectTrace(formTrace, {{9, WM_WINDOWPOSCHANGED}});
    formHook.Unhook();

    Form->Hide();
    Form->Show();
    EXPECT_EQ(Frame().topLeft(), QPoint(120, 130)) << "back where the window was moved";

    Form->Hide();
    Form->SetLeft(60);
    Form->Show();
    EXPECT_EQ(Frame().topLeft(), QPoint(60, 130)) << "where it was placed while hidden";

    Form->SetBounds(70, 80, 320, 240);
    EXPECT_EQ(Frame(), QRect(70, 80, 320, 240)) << "the bounds of a form are its frame's";
    EXPECT_EQ(Form->ClientWidth(), Form->View()->width());
    EXPECT_EQ(Form->ClientHeight(), Form->View()->height());
}

TEST_F(FormPlace, AWindowMadeAgainShowsWhereTheFormIsAndIsNotCentredAgain) {
    Form->SetPosition(poScreenCenter);
    ShowActive();
    MoveWindowTo({120, 130});
    const QRect before = Frame();
    Form->DestroyHandle();
    Form->HandleNeeded();
    ASSERT_NE(Form->View(), nullptr);
    EXPECT_TRUE(Form->View()->isVisible());
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(Bounds(), Frame());
}

}  // namespace
