// SPDX-License-Identifier: GPL-3.0-or-later
// A document printed to the program: named by its title, with the offer to save it, and its
// inbox file removed once the window lets it go, but never a file opened by hand.
#include <QFile>
#include <functional>

#include "PdfWindowFixture.h"
#include "PrintedDocument.h"

namespace {

class PrintedDocumentTest : public PdfWindowTest {
protected:
    bool Offered() const { return window.printed()->isVisible(); }
    // Opens a printed document and waits until it is read: its page count, -1 when nothing came.
    int OpenPrintedAndWait(const QString& path) {
        QSignalSpy opened(&window, &PdfWindow::documentOpened);
        window.OpenPrinted(path);
        if (!opened.wait(60000)) return -1;
        return opened.at(0).at(0).toInt();
    }
};

TEST_F(PrintedDocumentTest, ShowsTheJobsTitleAndOffersToSaveIt) {
    const QString printed = WritePdf(QStringLiteral("Отчёт (2).pdf"), 3);
    EXPECT_EQ(OpenPrintedAndWait(printed), 3);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Отчёт (2) — документ PDF"));
    EXPECT_TRUE(Offered());
    EXPECT_NE(window.findChild<QPushButton*>(QStringLiteral("saveAsPdf")), nullptr);
    EXPECT_TRUE(QFile::exists(printed));
}

TEST_F(PrintedDocumentTest, RemovesItsFileWhenTheWindowMovesOnOrCloses) {
    const struct {
        const char* what;
        std::function<void()> letGo;
    } cases[] = {
        {"closed", [this] { window.close(); }},
        {"another document opened",
         [this] { OpenAndWait(window, WritePdf(QStringLiteral("mine.pdf"), 2)); }},
        {"another printed document opened",
         [this] { OpenPrintedAndWait(WritePdf(QStringLiteral("next.pdf"), 2)); }},
    };
    for (const auto& c : cases) {
        const QString printed = WritePdf(QStringLiteral("printed.pdf"), 3);
        OpenPrintedAndWait(printed);
        c.letGo();
        EXPECT_FALSE(QFile::exists(printed)) << c.what;
    }
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("mine.pdf"))));
}

TEST_F(PrintedDocumentTest, KeepsFilesOpenedByHand) {
    const QString mine = WritePdf(QStringLiteral("mine.pdf"), 3);
    OpenAndWait(window, mine);
    EXPECT_FALSE(Offered());
    OpenAndWait(window, WritePdf(QStringLiteral("other.pdf"), 2));
    window.close();
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("other.pdf"))));
}

TEST_F(PrintedDocumentTest, KeepsTheFileWhenTheSameDocumentIsOpenedAgain) {
    const QString printed = WritePdf(QStringLiteral("printed.pdf"), 3);
    OpenPrintedAndWait(printed);
    OpenPrintedAndWait(printed);
    EXPECT_TRUE(QFile::exists(printed));
    EXPECT_TRUE(Offered());
}

}  // namespace
