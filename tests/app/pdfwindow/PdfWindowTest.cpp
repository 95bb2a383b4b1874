// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF window: the document it shows, its sheets drawn, and saving the runs.
#include <QAccessible>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>

#include "PdfWindowFixture.h"

namespace {

// A screen reader names the window by its title, as a window, not as a nameless filler.
TEST_F(PdfWindowTest, ReadsAsAWindowNamedByItsTitle) {
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("report.pdf"), 4)), 4);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&window);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::Window);
    EXPECT_EQ(read->text(QAccessible::Name), window.windowTitle());
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("report")));
}

TEST_F(PdfWindowTest, ShowsTheDocumentAndThePlanForThePagesPerSide) {
    EXPECT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("report.pdf"), 17)), 17);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.problem(), "");
    EXPECT_EQ(Shown("file"), "report.pdf");
    EXPECT_EQ(Shown("pages"), "17");
    EXPECT_EQ(Shown("perSide"), "2");
    EXPECT_EQ(Shown("sheets"), QString::fromUtf8("5 (в конце 3 пустые страницы)"));
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("report.pdf")));

    window.SetPagesPerSide(4);
    EXPECT_EQ(Shown("perSide"), "4");
    EXPECT_EQ(Shown("sheets"), QString::fromUtf8("3 (в конце 7 пустых страниц)"));
    EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("sheet"))->maximum(), 3);
}

// Where the dark pages (1 and the multiples of 3) come out on each side of a sheet: the cells
// of the picture row by row, front then back.
struct SheetCase {
    const char* name;
    int pages;
    int perSide;
    int sheet;
    int columns, rows;
    const char* front;
    const char* back;
};

void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.name; }

class SheetPicture : public PdfWindowTest, public testing::WithParamInterface<SheetCase> {};

TEST_P(SheetPicture, ShowsEachPageInItsCell) {
    const SheetCase& c = GetParam();
    window.SetPagesPerSide(c.perSide);
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("doc.pdf"), c.pages)), c.pages);
    window.preview()->setSheet(c.sheet);
    ASSERT_EQ(window.preview()->sheet(), c.sheet);
    const QImage front = Side("front"), back = Side("back");
    ASSERT_FALSE(front.isNull());
    ASSERT_FALSE(back.isNull());
    // A sheet of several portrait pages side by side lies the other way than one page.
    EXPECT_EQ(front.width() > front.height(), c.columns > c.rows);
    EXPECT_EQ(CellShades(front, c.columns, c.rows), c.front);
    EXPECT_EQ(CellShades(back, c.columns, c.rows), c.back);
    EXPECT_EQ(window.problem(), "");
}

INSTANTIATE_TEST_SUITE_P(
    PdfWindow, SheetPicture,
    testing::Values(
        // 8,1 | 2,7 and 6,3 | 4,5
        SheetCase{"TwoPerSideFirstSheet", 8, 2, 1, 2, 1, "LD", "LL"},
        SheetCase{"TwoPerSideSecondSheet", 8, 2, 2, 2, 1, "DD", "LL"},
        // 5 pages padded to 8: pages 6 to 8 are blank, and 6 is no longer dark.
        SheetCase{"TwoPerSidePaddedBlanksAreLight", 5, 2, 2, 2, 1, "LD", "LL"},
        // 8,1,6,3 | 2,7,4,5
        SheetCase{"FourPerSide", 8, 4, 1, 2, 2, "LDDD", "LLLL"},
        // 16,1,12,5,14,3,10,7 front of sheet 1 and 4,13,8,9,2,15,6,11 back of sheet 2
        SheetCase{"FourPerSideSecondSheet", 16, 4, 2, 2, 2, "LDLL", "LLLD"}),
    [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

TEST_F(PdfWindowTest, APictureFollowsThePagesPerSideWhileOpen) {
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("doc.pdf"), 8)), 8);
    EXPECT_EQ(CellShades(Side("front"), 2, 1), "LD");
    window.SetPagesPerSide(4);
    EXPECT_EQ(CellShades(Side("front"), 2, 2), "LDDD");
    EXPECT_EQ(window.preview()->sheet(), 1);
}

struct OpenFailure {
    const char* name;
    const char* content;  // null: no file at all
    const char* says;
};

TEST_F(PdfWindowTest, AFileThatIsNoReadablePdfIsSaidInRussian) {
    const OpenFailure cases[] = {
        {"Missing", nullptr, "не найден"},
        {"NotAPdf", "hello, world\n", "не документ PDF"},
        {"Damaged", "%PDF-1.4\n1 0 obj garbage\n", "повреждён"},
    };
    for (const OpenFailure& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".pdf");
        if (c.content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        EXPECT_EQ(OpenAndWait(window, path), 0);
        EXPECT_TRUE(window.problem().contains(QString::fromUtf8(c.says)))
            << window.problem().toStdString();
        EXPECT_TRUE(window.problem().contains(QString::fromLatin1(c.name) + ".pdf"));
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("saveRuns"))->isEnabled());
        EXPECT_TRUE(Side("front").isNull());
        // The title never calls it a PDF document.
        EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.name) + QString::fromUtf8(".pdf — не открыт"));
    }
    // A good file afterwards clears the failure.
    EXPECT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("good.pdf"), 4)), 4);
    EXPECT_EQ(window.problem(), "");
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("good.pdf — документ PDF"));
}

// The file is read off the window's thread: the window shows at once, reading, with nothing to
// save yet; a second file asked for meanwhile is the one that opens, and only it is heard of.
TEST_F(PdfWindowTest, OpeningReadsTheFileOffTheWindowsThread) {
    const QString first = WritePdf(QStringLiteral("first.pdf"), 8);
    const QString second = WritePdf(QStringLiteral("second.pdf"), 12);
    QSignalSpy opened(&window, &PdfWindow::documentOpened);
    std::vector<int> heard;
    window.Open(first, [&](int pages) { heard.push_back(pages); });
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.pdf().opening());
    EXPECT_EQ(Shown("pages"), QString::fromUtf8("читается…"));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("first.pdf — читается…"));
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("saveRuns"))->isEnabled());
    window.Open(second, [&](int pages) { heard.push_back(pages); });
    ASSERT_TRUE(opened.wait(20000));
    QTest::qWait(100);  // whatever the first reading would post
    EXPECT_EQ(heard, std::vector<int>{12});
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(Shown("file"), "second.pdf");
    EXPECT_EQ(Shown("pages"), "12");
}

// What was said about one document is not said about the next.
TEST_F(PdfWindowTest, ANewDocumentStartsWithNoMessagesOfThePreviousOne) {
    const QString input = WritePdf(QStringLiteral("first.pdf"), 8);
    ASSERT_EQ(OpenAndWait(window, input), 8);
    ASSERT_TRUE(
        SaveAndWait(runfiles::Output::Pages, runfiles::DefaultOutputNames(input.toStdString())));
    EXPECT_FALSE(Shown("status").isEmpty());
    ASSERT_EQ(OpenAndWait(window, folder.filePath(QStringLiteral("missing.pdf"))), 0);
    EXPECT_FALSE(window.problem().isEmpty());
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("second.pdf"), 4)), 4);
    EXPECT_EQ(Shown("status"), "");
    EXPECT_EQ(window.problem(), "");
}

// Saving writes the document as it was read, whatever the file holds by then.
TEST_F(PdfWindowTest, SavingUsesTheDocumentAsItWasRead) {
    const QString input = WritePdf(QStringLiteral("book.pdf"), 8);
    ASSERT_EQ(OpenAndWait(window, input), 8);
    ASSERT_TRUE(QFile::remove(input));
    WritePdf(QStringLiteral("book.pdf"), 16);
    const runfiles::OutputNames names = runfiles::DefaultOutputNames(input.toStdString());
    ASSERT_TRUE(SaveAndWait(runfiles::Output::Pages, names)) << window.problem().toStdString();
    EXPECT_EQ(runfiles::Document::Open(names.front).PageCount(), 4);
}

TEST_F(PdfWindowTest, SavingWritesBothRunsBesideThePdf) {
    const QString input = WritePdf(QStringLiteral("book.pdf"), 17);
    ASSERT_EQ(OpenAndWait(window, input), 17);
    struct Row {
        runfiles::Output output;
        int pagesEach;  // 20 pages make 5 sheets: 10 pages or 5 sides a run
    };
    for (const Row row : {Row{runfiles::Output::Pages, 10}, Row{runfiles::Output::Sheets, 5}}) {
        const runfiles::OutputNames names = runfiles::DefaultOutputNames(input.toStdString());
        for (const std::string& name : {names.front, names.back})
            QFile::remove(QString::fromStdString(name));
        ASSERT_TRUE(SaveAndWait(row.output, names));
        EXPECT_FALSE(window.saves()->busy());
        for (const std::string& name : {names.front, names.back})
            EXPECT_EQ(runfiles::Document::Open(name).PageCount(), row.pagesEach) << name;
        EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("status"))
                        ->text()
                        .contains(QStringLiteral("book.front.pdf")));
    }
    EXPECT_EQ(Files(), (QStringList{"book.back.pdf", "book.front.pdf", "book.pdf"}));
    EXPECT_EQ(window.problem(), "");
}

TEST_F(PdfWindowTest, ASaveThatFailsLeavesNothingAndSaysWhyInRussian) {
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("book.pdf"), 8)), 8);
    // A regular file as the folder: no write can go there, not even as root.
    QFile notAFolder(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const std::string under = folder.filePath(QStringLiteral("notes.txt/book")).toStdString();
    EXPECT_FALSE(
        SaveAndWait(runfiles::Output::Sheets, {under + ".front.pdf", under + ".back.pdf"}));
    EXPECT_TRUE(window.problem().contains(QString::fromUtf8("Папка для файла")))
        << window.problem().toStdString();
    EXPECT_EQ(Files(), (QStringList{"book.pdf", "notes.txt"}));
    EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("saveSheets"))->isEnabled());

    // Files there already stay as they were unless replacing them was agreed to.
    const runfiles::OutputNames names = OutputPairFor(folder.filePath(QStringLiteral("book.pdf")));
    QFile old(QString::fromStdString(names.back));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    EXPECT_FALSE(SaveAndWait(runfiles::Output::Pages, names));
    EXPECT_TRUE(window.problem().contains(QString::fromUtf8("уже существует")))
        << window.problem().toStdString();
    EXPECT_EQ(Files(), (QStringList{"book.back.pdf", "book.pdf", "notes.txt"}));
    EXPECT_TRUE(SaveAndWait(runfiles::Output::Pages, names, runfiles::Overwrite::Yes));
    EXPECT_EQ(runfiles::Document::Open(names.back).PageCount(), 4);
    EXPECT_EQ(window.problem(), "");
}

TEST(OutputPair, TheChosenNameGivesTheFrontAndTheBack) {
    const struct {
        const char* chosen;
        const char* front;
        const char* back;
    } rows[] = {
        {"/d/book.front.pdf", "/d/book.front.pdf", "/d/book.back.pdf"},
        {"/d/book.back.pdf", "/d/book.front.pdf", "/d/book.back.pdf"},
        {"/d/book.pdf", "/d/book.front.pdf", "/d/book.back.pdf"},
        {"/d/Book.FRONT.PDF", "/d/Book.front.pdf", "/d/Book.back.pdf"},
        {"/d/book", "/d/book.front.pdf", "/d/book.back.pdf"},
    };
    for (const auto& row : rows) {
        const runfiles::OutputNames names = OutputPairFor(QString::fromLatin1(row.chosen));
        EXPECT_EQ(names.front, row.front) << row.chosen;
        EXPECT_EQ(names.back, row.back) << row.chosen;
    }
}

}  // namespace
