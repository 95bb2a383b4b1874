// SPDX-License-Identifier: GPL-3.0-or-later
// Where the PDF window goes: beside the main window where the screen has room, and whole on the
// screen, its every control in sight. The screen tests run in an X server of the size they name
// (on_screen.sh); elsewhere they are skipped.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "NumberedPdf.h"
#include "OpenPdfWindow.h"
#include "PdfWindow.h"
#include "QStringPrinting.h"
#include "WindowPlacement.h"

namespace {

std::string Said(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

TEST(WindowPlacement, BesideTheOtherWindowWhereTheScreenHasRoom) {
    const QRect screen(0, 0, 1366, 768);
    const QSize size(600, 500);
    const struct {
        const char* name;
        QRect other;
        QRect placed;
    } rows[] = {
        {"RightOfIt", {10, 20, 500, 400}, {510, 20, 600, 500}},
        {"LeftOfIt", {700, 100, 500, 400}, {100, 100, 600, 500}},
        {"OnTheRoomierSideOverlapping", {300, 0, 700, 400}, {766, 0, 600, 500}},
        {"UpFromTheBottom", {10, 500, 500, 260}, {510, 268, 600, 500}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Said(PlaceBeside(row.other, size, screen)), Said(row.placed)) << row.name;
    // Larger than the screen: as large as the screen.
    EXPECT_EQ(Said(PlaceBeside({0, 0, 300, 300}, {2000, 1000}, {0, 0, 1024, 600})),
              Said({0, 0, 1024, 600}));
}

class OnScreen : public testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BOOKLET_SCREEN"))
            GTEST_SKIP() << "runs in an X server of its own, as on_screen.sh starts it";
    }
    QTemporaryDir folder;
};

// At 1024×600, and at 2732×1536 twice the scale: the window and each of its controls whole on
// the screen, none cut off by the window or a column that scrolls; and beside the main window.
TEST_F(OnScreen, TheWindowAndEveryControlAreWhollyInSight) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(WriteNumberedPdf(pdf, 17, DarkPage));
    PdfWindow window;
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect main(free.left(), free.top(), 560, 400);  // the main window's frame, at the left
    window.PlaceBeside(main);
    ASSERT_GT(OpenAndWait(window, pdf), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
    EXPECT_TRUE(free.contains(window.frameGeometry())) << Said(window.frameGeometry()) << " on " << Said(free);
    if (free.width() - main.width() >= window.frameGeometry().width()) {
        EXPECT_FALSE(window.frameGeometry().intersects(main)) << Said(window.frameGeometry());
    }
    int controls = 0;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible() || !(qobject_cast<QAbstractButton*>(control) ||
                                       qobject_cast<QComboBox*>(control) ||
                                       qobject_cast<QAbstractSpinBox*>(control)))
            continue;
        ++controls;
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_TRUE(free.contains(onScreen)) << control->objectName().toStdString();
        EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect())
            << control->objectName().toStdString() << " is cut off";
    }
    EXPECT_GE(controls, 12);
    QString name = QStringLiteral(SCREENSHOT_DIR "/pdf-window-on-%1").arg(qEnvironmentVariable("BOOKLET_SCREEN"));
    if (window.devicePixelRatio() != 1) name += QStringLiteral("-scale-%1").arg(window.devicePixelRatio());
    EXPECT_TRUE(window.grab().save(name + QStringLiteral(".png")));
}

}  // namespace
