// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a PDF from the main window: dropped on it, chosen with Ctrl+O, named on the command
// line; its page count becomes the count, and the PDF window follows the pages per side.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QStandardPaths>

#include "CommandLine.h"
#include "MainPdfFixture.h"

namespace {

// Each row empties the count field, types 5, then drops a PDF with the row's page count. The field
// takes the page count only up to the largest count. So 1000 pages leave the 5, which item 0 (two
// per side, four pages a sheet) pads to 8.
TEST_F(MainWindowPdf, ADroppedPdfSetsTheCountAndTheListsAreTheDocuments) {
    struct Row {
        const char* name;
        int pages;
        const char* count;  // what the field shows after the drop, typed "5" before
        const char* padded;
    };
    // The padded count rounds the pages up to whole sheets of four: 17 becomes 20 and 999 becomes
    // 1000.
    const Row rows[] = {{"Seventeen", 17, "17", "20"},
                        {"TheLargestCount", 999, "999", "1000"},
                        {"AboveTheLargestLeavesTheField", 1000, "5", "8"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The field is emptied first, so that each row types its 5 into an empty field and not
        // after the last row's count.
        form->RxCalcEdit1->SetText(QString());
        TypeCount(QStringLiteral("5"));
        const QString pdf = WritePdf(row.pages);
        // Dropped on the count edit: the form's, not a text for the edit.
        EXPECT_TRUE(Drop(CountEdit(), {folder.filePath(QStringLiteral("notes.txt")), pdf}));
        // Made is the PDF window the fixture saw created; reading happens after the drop returns,
        // so the checks wait for it.
        ASSERT_TRUE(WaitUntilRead(Made));
        EXPECT_EQ(Made->pdf().pageCount(), row.pages);
        form->RxCalcEdit1->SetFocus();  // shows the field as typed, not formatted
        EXPECT_EQ(form->RxCalcEdit1->Text(), row.count);
        // RxLabel10 shows the count after padding to whole sheets.
        EXPECT_EQ(Caption(form->RxLabel10), row.padded);
    }
}

// A drop on the window's view, outside any control, is taken too. 8 pages at two per side fill one
// sheet, whose first list is 8,1,6,3.
TEST_F(MainWindowPdf, APdfDroppedBesideTheControlsOpensToo) {
    EXPECT_TRUE(Drop(form->View(), {WritePdf(8)}));
    ASSERT_TRUE(WaitUntilRead(Made));
    EXPECT_EQ(form->RxCalcEdit1->Value(), 8);
    EXPECT_EQ(form->Edit1->Text(), "8,1,6,3");
}

TEST_F(MainWindowPdf, ADropOfNoPdfDoesNothing) {
    TypeCount(QStringLiteral("12"));
    QFile text(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("12 pages");
    text.close();
    // Refused while dragged, so that the pointer says so before the drop.
    EXPECT_FALSE(Drop(form->View(), {text.fileName()}));
    EXPECT_FALSE(Drop(CountEdit(), {text.fileName()}));
    // An empty drop must change nothing either; its result is not checked.
    Drop(form->View(), {});
    EXPECT_EQ(Made, nullptr);
    EXPECT_EQ(form->RxCalcEdit1->Text(), "12");
    EXPECT_EQ(Caption(form->RxLabel10), "12");
    EXPECT_EQ(form->View()->findChild<QMessageBox*>(), nullptr);

    // Dropped all the same, as a file manager may: the window says why nothing opens.
    form->FormDropFiles(form, {text.fileName()});
    // The message puts the file's name in «» quotes and says that only PDF documents are taken.
    auto* box = form->View()->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("«notes.txt»"))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("только документы PDF")));
    EXPECT_EQ(Made, nullptr);
}

// The count field stops at MainWindowLargestCount, and the note names 999. With exactly that many
// pages the note stays hidden; with one page more it shows.
TEST_F(MainWindowPdf, ADocumentLongerThanTheListsIsSaidInThePdfWindow) {
    EXPECT_EQ(form->RxCalcEdit1->MaxValue(), MainWindowLargestCount);
    for (const int pages : {MainWindowLargestCount, MainWindowLargestCount + 1}) {
        form->OpenPdf(WritePdf(pages));
        ASSERT_TRUE(WaitUntilRead(Made));
        auto* note = Made->findChild<QLabel*>(QStringLiteral("beyondLists"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->isVisible(), pages > MainWindowLargestCount) << pages;
        EXPECT_TRUE(note->text().contains(QStringLiteral("999")));
    }
}

// Ctrl+O pressed in the count edit opens a file dialog, parented to the main window and filtered
// to PDFs. Accepting it opens the chosen file, and its 9 pages replace the typed 3.
TEST_F(MainWindowPdf, CtrlOChoosesAPdfInAFileDialog) {
    const QString pdf = WritePdf(9);
    TypeCount(QStringLiteral("3"));
    QTest::keyClick(CountEdit(), Qt::Key_O, Qt::ControlModifier);
    auto* dialog = form->View()->findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->nameFilters().join(QString()).contains(QStringLiteral("*.pdf")));
    EXPECT_EQ(form->RxCalcEdit1->Text(), "3");  // the key went to the form, not into the edit
    dialog->selectFile(pdf);
    static_cast<QDialog*>(dialog)->accept();  // as its Open button does
    ASSERT_TRUE(WaitUntilRead(Made));
    EXPECT_EQ(form->RxCalcEdit1->Value(), 9);
}

// Opening a PDF from books/ remembers that folder. The next open dialog starts there, and the
// folder is written to QSettings under opening/folder.
TEST_F(MainWindowPdf, TheOpenDialogStartsInTheFolderUsedLast) {
    QDir(folder.path()).mkdir(QStringLiteral("books"));
    const QString pdf = WritePdf(9, "books/nine.pdf");
    form->OpenPdf(pdf);
    ASSERT_TRUE(WaitUntilRead(Made));
    form->ChoosePdf();  // as Ctrl+O does
    auto* dialog = form->View()->findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QFileInfo(pdf).absolutePath());
    // Rejecting the dialog must leave the stored folder as the earlier opening set it.
    dialog->reject();
    // Kept with the settings, for the next start.
    EXPECT_EQ(QSettings().value(QStringLiteral("opening/folder")).toString(),
              QFileInfo(pdf).absolutePath());
}

// The rows show what PdfFromArguments does: it skips the program name and an option such as
// --verbose, and it turns a file URL into a local path, so %20 becomes a space. With no file
// named, it gives an empty string.
TEST_F(MainWindowPdf, TheCommandLineNamesThePdf) {
    const struct {
        QStringList arguments;
        QString pdf;
    } rows[] = {
        {{"booklet-planner"}, ""},
        {{"booklet-planner", "/d/report.pdf"}, "/d/report.pdf"},
        {{"booklet-planner", "--verbose", "report.pdf"}, "report.pdf"},
        {{"booklet-planner", "file:///d/a%20b.pdf"}, "/d/a b.pdf"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PdfFromArguments(row.arguments), row.pdf)
            << row.arguments.join(' ').toStdString();

    const QString pdf = WritePdf(24);
    // 24 pages at two per side, four to a sheet, give 6 sheets in RxLabel11.
    form->OpenPdf(PdfFromArguments({QStringLiteral("booklet-planner"), pdf}));
    ASSERT_TRUE(WaitUntilRead(Made));
    EXPECT_EQ(form->RxCalcEdit1->Value(), 24);
    EXPECT_EQ(Caption(form->RxLabel11), "6");
}

// Item 2 gives the open PDF window 8 pages per side and item 1 gives 4, with no new read. At 4 per
// side, 17 pages pad to 24, which is 3 sheets: both the maximum of the sheet spin box and the
// sheets label.
TEST_F(MainWindowPdf, ThePdfWindowFollowsThePagesPerSide) {
    ChoosePagesPerSide(2);
    form->OpenPdf(WritePdf(17));
    ASSERT_TRUE(WaitUntilRead(Made));
    EXPECT_EQ(Made->pdf().perSide(), 8);
    ChoosePagesPerSide(1);
    EXPECT_EQ(Made->pdf().perSide(), 4);
    EXPECT_EQ(Made->findChild<QSpinBox*>(QStringLiteral("sheet"))->maximum(), 3);
    EXPECT_EQ(Caption(form->RxLabel11), "3");
}

// A file named .pdf that holds text still finishes reading. The window's problem says it is no
// PDF, and the typed count stays.
TEST_F(MainWindowPdf, AFileThatIsNoPdfLeavesTheCountAsItIs) {
    TypeCount(QStringLiteral("7"));
    QFile fake(folder.filePath(QStringLiteral("fake.pdf")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a pdf");
    fake.close();
    form->OpenPdf(fake.fileName());
    ASSERT_TRUE(WaitUntilRead(Made));
    EXPECT_TRUE(Made->problem().contains(QString::fromUtf8("не документ PDF")));
    EXPECT_EQ(form->RxCalcEdit1->Text(), "7");
}

// A PDF window that answers the question about quitting as told, and counts the questions.
class QuitAnswer : public IPdfWindow {
public:
    // These are static because the windows are made by the factory and owned elsewhere, so the
    // test sets and reads them through the class; each row resets them.
    static inline bool mayQuit = true;
    static inline int asked = 0;
    // Every kind of opening reports 8 pages at once, so nothing has to be read.
    void Open(const QString&, std::function<void(int)> opened) override { opened(8); }
    void OpenPrinted(const QString&, std::function<void(int)> opened) override { opened(8); }
    void PrintedArrived(const QString&, std::function<void(int)> opened) override { opened(8); }
    void SetWaitingOffer(std::function<void()>) override {}
    void SetPagesPerSide(int) override {}
    // Each question is counted, then answered with mayQuit.
    bool MayQuit() override {
        ++asked;
        return mayQuit;
    }
    // Never has a pending print to offer.
    bool OfferPendingPrint(std::function<void(int)>) override { return false; }
};

// Each of the four ways to leave asks the PDF window exactly once. Only the row answered yes ends
// the program and hides the form. The rows share one form, so the rows that stay must leave it
// open for the last one.
TEST_F(MainWindowPdf, QuittingAsksThePdfWindowFirst) {
    UsePdfWindowFactory([]() -> IPdfWindow* { return new QuitAnswer; });
    form->OpenPdf(WritePdf(8));
    const struct {
        const char* name;
        bool quits;
        std::function<void()> quit;
    } rows[] = {
        {"StaysWithExit", false, [&] { QTest::mouseClick(form->Button1->View(), Qt::LeftButton); }},
        {"StaysWithEscape", false, [&] { QTest::keyClick(CountEdit(), Qt::Key_Escape); }},
        {"StaysWithTheFramesCloseBox", false, [&] { form->View()->close(); }},
        {"QuitsWithExit", true, [&] { QTest::mouseClick(form->Button1->View(), Qt::LeftButton); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QuitAnswer::mayQuit = row.quits;
        QuitAnswer::asked = 0;
        // The focus goes back to the count field, so that Escape and the Exit click start from the
        // same control in every row.
        form->RxCalcEdit1->SetFocus();
        row.quit();
        EXPECT_EQ(QuitAnswer::asked, 1);
        EXPECT_EQ(application.Terminated(), row.quits);
        EXPECT_EQ(form->Visible(), !row.quits);
    }
}

// A window that counts the offers of a print left unfinished.
class OfferCount : public QuitAnswer {
public:
    // Counts offers across all instances; the override still offers nothing.
    static inline int offered = 0;
    bool OfferPendingPrint(std::function<void(int)>) override {
        ++offered;
        return false;
    }
};

// At start the module is loaded only when the state folder holds a print: start-up with none
// pays for no PDF library.
TEST_F(MainWindowPdf, AtStartAPrintIsOfferedOnlyWhenOneIsSaved) {
    // The state folder is the application's local data location; it is created so that files can
    // be put into it.
    const QString state = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ASSERT_TRUE(QDir().mkpath(state));
    int made = 0;
    // The factory lambda captures nothing, so it reaches the local counter through a static
    // pointer.
    static int* counted = &made;
    // Every window made raises made. made equal to the offers therefore shows that a window, and
    // so the module, is created only when a print is offered.
    UsePdfWindowFactory([]() -> IPdfWindow* {
        ++*counted;
        return new OfferCount;
    });
    const struct {
        const char* name;
        const char* file;  // put into the state folder first; null for none
        int offers;
    } rows[] = {
        {"NothingSaved", nullptr, 0},
        {"SomethingElseSaved", "notes.txt", 0},
        {"APrintSaved", "print-0123456789abcdef01234567.session", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The file is created empty. Files from earlier rows stay, so the last row has notes.txt
        // beside the print file.
        if (row.file) {
            QFile file(QDir(state).filePath(QString::fromLatin1(row.file)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        OfferCount::offered = 0;
        form->OfferPendingPrint();
        EXPECT_EQ(OfferCount::offered, row.offers);
        EXPECT_EQ(made, row.offers);
    }
    // The state folder is removed, so that later tests find no saved print.
    QDir(state).removeRecursively();
}

// No factory is given, and the module is looked for only in an empty temporary folder. Opening
// therefore shows a message that the module was not found, and the count stays 7.
TEST_F(MainWindowPdf, AMissingModuleIsSaidPlainly) {
    QTemporaryDir nowhere;
    UsePdfWindowFactory(nullptr, {nowhere.path()});
    TypeCount(QStringLiteral("7"));
    form->OpenPdf(WritePdf(8));
    auto* box = form->View()->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QString::fromUtf8("Не найден модуль")))
        << box->text().toStdString();
    EXPECT_EQ(form->RxCalcEdit1->Text(), "7");
    box->close();
}

}  // namespace
