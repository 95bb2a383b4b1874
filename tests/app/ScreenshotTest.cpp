// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the main window for a person to look at, written into the build tree.
#include <QDir>
#include <QPixmap>

#include "DefectFixture.h"
#include "MainPdfFixture.h"
#include "SheetPreview.h"

namespace {

TEST_F(MainWindow, ScreenshotsAreWrittenForReview) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    const QString dir = QStringLiteral(SCREENSHOT_DIR "/");
    struct Shot {
        const char* file;
        int item;
        const char* typed;
    };
    for (const Shot& shot :
         {Shot{"main-window-start.png", 0, ""}, Shot{"main-window-999-8.png", 2, "999"},
          Shot{"main-window-17-4.png", 1, "17"}}) {
        SCOPED_TRACE(shot.file);
        if (*shot.typed) {
            ChoosePagesPerSide(shot.item);
            TypeCount(QString::fromLatin1(shot.typed));
        }
        const QPixmap picture = form->View()->grab();
        EXPECT_EQ(picture.size(), QSize(590, 414));
        EXPECT_TRUE(picture.save(dir + QString::fromLatin1(shot.file)));
    }
}

TEST_F(ReprintWindow, ScreenshotIsWrittenForReview) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    Plan("17", 1);
    WhileOpen([&] {
        Type(QStringLiteral("9"));  // the number has the focus, so its caption is marked
        const QPixmap picture = reprint->View()->grab();
        EXPECT_EQ(picture.size(), QSize(353, 70));
        EXPECT_TRUE(picture.save(QStringLiteral(SCREENSHOT_DIR "/reprint-window.png")));
    });
}

TEST_F(MainWindowPdf, PdfWindowScreenshotIsWrittenForReview) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    ChoosePagesPerSide(1);
    form->OpenPdf(WritePdf(17, "report.pdf"));
    ASSERT_NE(Made, nullptr);
    Made->preview()->setSheet(2);
    EXPECT_TRUE(Made->grab().save(QStringLiteral(SCREENSHOT_DIR "/pdf-window.png")));
}

}  // namespace
