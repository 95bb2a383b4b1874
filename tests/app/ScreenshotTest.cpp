// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the main window for a person to look at, written into the build tree.
#include <QDir>
#include <QPixmap>
#include <vector>

#include "DefectFixture.h"
#include "MainPdfFixture.h"
#include "SheetPreview.h"

namespace {

// Every picture of the main window must come out 590 by 414.
TEST_F(MainWindow, ScreenshotsAreWrittenForReview) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    const QString dir = QStringLiteral(SCREENSHOT_DIR "/");
    struct Shot {
        const char* file;
        int item;
        const char* typed;
        std::vector<Qt::Key> keys = {};  // pressed from the count afterwards
    };
    // The shots share one form, so a shot with nothing typed keeps the previous shot's item and
    // count. From the count, Tab reaches RadioGroup1 and Backtab reaches BitBtn1, following the
    // tab order.
    for (const Shot& shot :
         {Shot{"main-window-start.png", 0, ""}, Shot{"main-window-999-8.png", 2, "999"},
          Shot{"main-window-17-4.png", 1, "17"},
          Shot{"main-window-choice-focused.png", 1, "", {Qt::Key_Tab}},
          Shot{"main-window-reprint-focused.png", 1, "", {Qt::Key_Backtab}}}) {
        SCOPED_TRACE(shot.file);
        if (*shot.typed) {
            ChoosePagesPerSide(shot.item);
            TypeCount(QString::fromLatin1(shot.typed));
        }
        form->RxCalcEdit1->SetFocus();
        for (Qt::Key key : shot.keys) QTest::keyClick(QApplication::focusWidget(), key);
        const QPixmap picture = form->View()->grab();
        EXPECT_EQ(picture.size(), QSize(590, 414));
        EXPECT_TRUE(picture.save(dir + QString::fromLatin1(shot.file)));
    }
}

// The reprint window is opened over a plan of 17 pages at item 1. 9 is typed into its number, then
// two Tabs move the focus to the close button for the second picture.
TEST_F(ReprintWindow, ScreenshotIsWrittenForReview) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    Plan("17", 1);
    WhileOpen([&] {
        Type(QStringLiteral("9"));  // the number has the focus, so its caption is marked
        const QPixmap picture = reprint->View()->grab();
        EXPECT_EQ(picture.size(), QSize(353, 70));
        EXPECT_TRUE(picture.save(QStringLiteral(SCREENSHOT_DIR "/reprint-window.png")));
        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab);
        ASSERT_TRUE(reprint->BBclose->Focused());
        EXPECT_TRUE(reprint->View()->grab().save(
            QStringLiteral(SCREENSHOT_DIR "/reprint-window-close-focused.png")));
    });
}

// 17 pages at 4 per side make 3 sheets; the preview is set to sheet 2 before the grab.
TEST_F(MainWindowPdf, PdfWindowScreenshotIsWrittenForReview) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    ChoosePagesPerSide(1);
    form->OpenPdf(WritePdf(17, "report.pdf"));
    ASSERT_TRUE(WaitUntilRead(Made));
    Made->preview()->setSheet(2);
    EXPECT_TRUE(Made->grab().save(QStringLiteral(SCREENSHOT_DIR "/pdf-window.png")));
}

}  // namespace
