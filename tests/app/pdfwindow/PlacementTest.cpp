// SPDX-License-Identifier: GPL-3.0-or-later
// Where the PDF window goes: beside the main window where the screen has room, and whole on the
// screen, its every control in sight. The screen tests run in an X server of the size they name
// (on_screen.sh); elsewhere they are skipped.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "NumberedPdf.h"
#include "OpenPdfWindow.h"
#include "PdfWindow.h"
#include "QStringPrinting.h"
#include "SectionArea.h"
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
        QSize least;
        QRect placed;
    } rows[] = {
        {"RightOfIt", {10, 20, 500, 400}, size, {510, 20, 600, 500}},
        {"LeftOfIt", {700, 100, 500, 400}, size, {100, 100, 600, 500}},
        {"OnTheRoomierSideOverlapping", {300, 0, 700, 400}, size, {766, 0, 600, 500}},
        {"UpFromTheBottom", {10, 500, 500, 260}, size, {510, 268, 600, 500}},
        {"NarrowerBesideIt", {0, 0, 900, 400}, {400, 300}, {900, 0, 466, 500}},
        {"NoNarrowerThanItsLeast", {0, 0, 900, 400}, {500, 300}, {866, 0, 500, 500}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Said(PlaceBeside(row.other, size, row.least, screen)), Said(row.placed))
            << row.name;
    // Larger than the screen: beside the other as wide as the room is, as high as the screen.
    EXPECT_EQ(Said(PlaceBeside({0, 0, 300, 300}, {2000, 1000}, {500, 400}, {0, 0, 1024, 600})),
              Said({300, 0, 724, 600}));
}

class OnScreen : public testing::Test {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BOOKLET_SCREEN"))
            GTEST_SKIP() << "runs in an X server of its own, as on_screen.sh starts it";
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    }

    // The window beside a main window at the screen's left, shown and framed by the window
    // manager, and settled after what showing it set off.
    void Show(PdfWindow& window) {
        ShowMainWindow();
        window.PlaceBeside(MainFrame());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }))
            << "no window manager framed the window";
        Settle();
    }
    static void Settle() { QTest::qWait(500); }

    static QRect Free() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // A window of the main window's size at the screen's left, framed as the user sees it.
    void ShowMainWindow() {
        if (mainWindow.isVisible()) return;
        mainWindow.setWindowTitle(QStringLiteral("main"));
        mainWindow.setFixedSize(590, 414);
        mainWindow.move(Free().topLeft());
        mainWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
        ASSERT_TRUE(QTest::qWaitFor([&] { return mainWindow.frameGeometry() != mainWindow.geometry(); }))
            << "no window manager framed the main window";
        Settle();
    }
    QRect MainFrame() const { return mainWindow.frameGeometry(); }

    // The whole screen, title bars included, as the user sees it.
    static void Screenshot(const PdfWindow& window, const char* state) {
        QString name = QStringLiteral(SCREENSHOT_DIR "/pdf-window-%1-on-%2")
                           .arg(QString::fromLatin1(state), qEnvironmentVariable("BOOKLET_SCREEN"));
        if (window.devicePixelRatio() != 1)
            name += QStringLiteral("-scale-%1").arg(window.devicePixelRatio());
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(name + QStringLiteral(".png")));
    }

    QString Pdf(const char* name, int pages) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path)) {
            EXPECT_TRUE(WriteNumberedPdf(path, pages, DarkPage));
        }
        return path;
    }

    QTemporaryDir folder;
    QWidget mainWindow;
};

// What the user sees and reaches: buttons, lists, boxes and words.
QList<QWidget*> SeenControls(const QWidget& window) {
    QList<QWidget*> seen;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        const auto* label = qobject_cast<QLabel*>(control);
        if (label && label->text().isEmpty() && label->pixmap().isNull()) continue;
        if (label || qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QAbstractSpinBox*>(control))
            seen.append(control);
    }
    return seen;
}

QRect Global(const QWidget* control) {
    return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

// The part of a control the user sees now, what the scroll area hides left out.
QRect Seen(const QWidget* control) {
    const QRect seen = control->visibleRegion().boundingRect();
    return {control->mapToGlobal(seen.topLeft()), seen.size()};
}

std::string Named(const QWidget* control) {
    const auto* label = qobject_cast<const QLabel*>(control);
    const QString text = label ? label->text().left(30) : QString();
    return (control->objectName().isEmpty() ? std::string(control->metaObject()->className())
                                            : control->objectName().toStdString()) +
           (text.isEmpty() ? "" : " «" + text.toStdString() + "»");
}

// Each state the window is in after something the user did or the document brought.
TEST_F(OnScreen, TheFrameIsOnTheScreenAndNoControlsOverlapInEachState) {
    const struct {
        const char* name;
        std::function<void(OnScreen&, PdfWindow&)> bring;
    } states[] = {
        {"idle", [](OnScreen& t, PdfWindow& w) { OpenAndWait(w, t.Pdf("report.pdf", 17)); }},
        {"options-open",
         [](OnScreen& t, PdfWindow& w) {
             OpenAndWait(w, t.Pdf("report.pdf", 17));
             w.findChild<QAbstractButton*>(QStringLiteral("stackChoices"))->click();
         }},
        {"failure",
         [](OnScreen& t, PdfWindow& w) {
             const QString path = t.folder.filePath(QStringLiteral("letter.pdf"));
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("Dear reader, this is no PDF at all.\n");
             file.close();
             OpenAndWait(w, path);
             ASSERT_FALSE(w.problem().isEmpty());
         }},
        {"thick", [](OnScreen& t, PdfWindow& w) { OpenAndWait(w, t.Pdf("thick.pdf", 120)); }},
        {"thick-options-open",
         [](OnScreen& t, PdfWindow& w) {
             OpenAndWait(w, t.Pdf("thick.pdf", 120));
             w.findChild<QAbstractButton*>(QStringLiteral("stackChoices"))->click();
         }},
        {"beyond-999", [](OnScreen& t, PdfWindow& w) { OpenAndWait(w, t.Pdf("long.pdf", 1001)); }},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        PdfWindow window;
        Show(window);
        state.bring(*this, window);
        Settle();
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(Free().contains(frame)) << Said(frame) << " on " << Said(Free());
        // Every screen tried has room beside the main window, the smallest too: its page lists,
        // which span its width, and «Выход» stay in sight.
        EXPECT_FALSE(frame.intersects(MainFrame())) << Said(frame) << " over " << Said(MainFrame());
        EXPECT_EQ(frame.top(), MainFrame().top()) << "tops aligned";
        // A laptop's screen, 1366 px wide at any scale, has room for both columns beside the
        // main window, a scroll bar shown or not.
        auto* sections =
            static_cast<SectionArea*>(window.findChild<QScrollArea*>(QStringLiteral("sections")));
        ASSERT_TRUE(sections);
        if (Free().width() >= 1366) {
            EXPECT_TRUE(sections->sideBySide()) << "the columns stand one under the other";
        }

        const QList<QWidget*> controls = SeenControls(window);
        EXPECT_GE(controls.size(), 12);
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QWidget *a = controls[i], *b = controls[j];
                if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
                EXPECT_FALSE(Seen(a).intersects(Seen(b)))
                    << Named(a) << " " << Said(Seen(a)) << " overlaps " << Named(b) << " "
                    << Said(Seen(b));
            }
        // Every control can be brought whole into sight, on the screen, by the one scroll area.
        // One scroll bar: any other room for words fits them.
        for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
            if (area != sections) {
                EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << Named(area) << " scrolls";
            }
        }
        for (QWidget* control : controls) {
            if (sections->isAncestorOf(control)) {
                sections->ensureWidgetVisible(control, 0, 0);
            }
            EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect())
                << Named(control) << " is cut off";
            EXPECT_TRUE(Free().contains(Global(control))) << Named(control);
            // A button squeezed below its least width has its words cut.
            if (qobject_cast<QAbstractButton*>(control)) {
                EXPECT_GE(control->width(), control->minimumSizeHint().width())
                    << Named(control) << " is squeezed";
            }
        }
        sections->verticalScrollBar()->setValue(0);
        Settle();
        Screenshot(window, state.name);
    }
}

// The window can be made larger and smaller, within the screen, and the picture takes the room
// it is given.
TEST_F(OnScreen, ThePictureGrowsWithTheWindow) {
    PdfWindow window;
    Show(window);
    ASSERT_EQ(OpenAndWait(window, Pdf("report.pdf", 8)), 8);
    EXPECT_NE(window.minimumSize(), window.maximumSize());
    window.resize(window.minimumSizeHint());
    Settle();  // drawn again once the size settles
    const auto side = [&] {
        return window.findChild<QLabel*>(QStringLiteral("front"))->pixmap().toImage();
    };
    const QSize small = side().size();
    // As large as the screen lets it be, title bar and all.
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    window.move(Free().topLeft());
    window.resize(Free().size() - (frame.size() - inner.size()));
    // Drawn again once the size settles, which a loaded machine may take a while for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return side().size() != small; }, 5000))
        << "the picture kept its size";
    const QSize large = side().size();
    EXPECT_GT(large.width(), small.width() + 20);
    EXPECT_GT(large.height(), small.height() + 20);
}

// The stack options take room when opened and give it back when closed, on the screen.
TEST_F(OnScreen, OpeningTheStackOptionsGrowsTheWindowAndClosingThemShrinksIt) {
    PdfWindow window;
    Show(window);
    OpenAndWait(window, Pdf("report.pdf", 17));
    Settle();
    const QRect before = window.frameGeometry();
    auto* choices = window.findChild<QAbstractButton*>(QStringLiteral("stackChoices"));
    choices->click();
    Settle();
    const QRect open = window.frameGeometry();
    EXPECT_TRUE(Free().contains(open)) << Said(open) << " on " << Said(Free());
    if (before.bottom() < Free().bottom()) {
        EXPECT_GT(open.height(), before.height());
    }
    choices->click();
    Settle();
    EXPECT_EQ(Said(window.frameGeometry()), Said(before));
}

}  // namespace
