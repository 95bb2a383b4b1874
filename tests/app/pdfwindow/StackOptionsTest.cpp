// SPDX-License-Identifier: GPL-3.0-or-later
// The window's stack options: what they make of the saved files, the signatures they suggest for
// a booklet too thick to fold, and which sheet of which signature the picture shows.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QSpinBox>

#include "PdfWindowFixture.h"
#include "StackOptions.h"

namespace {

std::string Bytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

class StackChoices : public PdfWindowTest {
protected:
    template <typename T>
    T* Child(const char* name) const {
        T* child = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Choose(int signature, int copies, double creep, runfiles::Paper paper) {
        Child<QSpinBox>("signature")->setValue(signature);
        Child<QSpinBox>("copies")->setValue(copies);
        Child<QDoubleSpinBox>("creep")->setValue(creep);
        auto* papers = Child<QComboBox>("sheetPaper");
        papers->setCurrentIndex(papers->findData(static_cast<int>(paper)));
    }
};

// What the window saves is the library's own stack for the choices, byte for byte; run files
// take the signatures and copies, not the creep and paper, which shape sheets only.
TEST_F(StackChoices, ReachTheSavedFiles) {
    const QString input = WritePdf(QStringLiteral("doc.pdf"), 17);
    ASSERT_EQ(OpenAndWait(window, input), 17);
    Choose(2, 2, 0.3, runfiles::Paper::A3);

    for (const runfiles::Output output : {runfiles::Output::Sheets, runfiles::Output::Pages}) {
        const bool sheets = output == runfiles::Output::Sheets;
        SCOPED_TRACE(sheets ? "sheets" : "run files");
        runfiles::Options options;
        options.perSide = 2;
        options.output = output;
        options.paper = window.pdf().paper();  // the print section's, not chosen here
        options.signature = 2;
        options.copies = 2;
        if (sheets) {
            options.creep = 0.3;
            options.sheetPaper = runfiles::Paper::A3;
        }
        const QString stem = sheets ? QStringLiteral("s") : QStringLiteral("r");
        const runfiles::OutputNames expected{folder.filePath(stem + ".e.front.pdf").toStdString(),
                                             folder.filePath(stem + ".e.back.pdf").toStdString()};
        runfiles::WriteRuns(runfiles::Document::Open(input.toStdString()), options,
                            expected.front, expected.back, runfiles::Overwrite::No);
        const runfiles::OutputNames names{folder.filePath(stem + ".front.pdf").toStdString(),
                                          folder.filePath(stem + ".back.pdf").toStdString()};
        ASSERT_TRUE(SaveAndWait(output, names)) << window.problem().toStdString();
        EXPECT_TRUE(Bytes(names.front) == Bytes(expected.front)) << "other fronts";
        EXPECT_TRUE(Bytes(names.back) == Bytes(expected.back)) << "other backs";
    }
}

// Past the named number of sheets one booklet is too thick: a signature size is offered, and
// taken with one click; at the number itself, nothing is said.
TEST_F(StackChoices, SuggestSignaturesForABookletTooThickToFold) {
    struct Case {
        int pages;
        int suggested;  // 0: no suggestion
        const char* signatures;
    };
    for (const Case& c : {Case{4 * ThickBookletSheets, 0, ""},
                          Case{4 * ThickBookletSheets + 1, 11, "2 тетради по 11 листов, в последней 10 листов"},
                          Case{300, 19, "4 тетради по 19 листов, в последней 18 листов"}}) {
        SCOPED_TRACE(c.pages);
        ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("thick%1.pdf").arg(c.pages), c.pages)),
                  c.pages);
        auto* suggest = Child<QPushButton>("applySuggestion");
        EXPECT_EQ(Child<QLabel>("thickSuggestion")->isVisible(), c.suggested != 0);
        EXPECT_EQ(suggest->isVisible(), c.suggested != 0);
        if (c.suggested == 0) continue;
        EXPECT_EQ(suggest->text(), QString::fromUtf8("Тетр&ади по %1 листов").arg(c.suggested));
        suggest->click();
        EXPECT_EQ(Child<QSpinBox>("signature")->value(), c.suggested);
        EXPECT_EQ(Shown("signatures"), QString::fromUtf8(c.signatures));
        EXPECT_FALSE(suggest->isVisible()) << "taken: nothing more to suggest";
        Child<QSpinBox>("signature")->setValue(0);
    }
}

// Choices made for one document are not carried unseen, with the options closed, to the next;
// and the sheets of paper the summary counts are those of every copy.
TEST_F(StackChoices, ANewDocumentStartsFromTheDefaultsAndItsSheetsCountTheCopies) {
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("doc.pdf"), 40)), 40);  // 10 sheets
    Choose(4, 2, 0.1, runfiles::Paper::A3);
    EXPECT_EQ(Shown("sheets"), QString::fromUtf8("20 (2 экз. по 10)"));
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("next.pdf"), 39)), 39);
    EXPECT_EQ(Child<QSpinBox>("signature")->value(), 0);
    EXPECT_EQ(Child<QSpinBox>("copies")->value(), 1);
    EXPECT_EQ(Child<QDoubleSpinBox>("creep")->value(), 0);
    EXPECT_EQ(Child<QComboBox>("sheetPaper")->currentData().toInt(),
              static_cast<int>(runfiles::Paper::FirstPage));
    EXPECT_EQ(window.pdf().stack().sheets, 10);
    EXPECT_EQ(Shown("sheets"), QString::fromUtf8("10 (в конце 1 пустая страница)"));
}

// The picture's sheet is counted across the stack, and the window says where it belongs.
TEST_F(StackChoices, ThePictureSaysWhichSheetOfWhichSignature) {
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("doc.pdf"), 17)), 17);  // 5 sheets
    Choose(2, 2, 0, runfiles::Paper::FirstPage);
    EXPECT_EQ(Child<QSpinBox>("sheet")->maximum(), 10);
    struct Case {
        int sheet;
        const char* place;
    };
    for (const Case& c :
         {Case{1, "из 10 — тетрадь 1 из 3, её лист 1 из 2, экземпляр 1 из 2"},
          Case{5, "из 10 — тетрадь 3 из 3, её лист 1 из 1, экземпляр 1 из 2"},
          Case{7, "из 10 — тетрадь 1 из 3, её лист 2 из 2, экземпляр 2 из 2"}}) {
        window.preview()->setSheet(c.sheet);
        EXPECT_EQ(Shown("sheetPlace"), QString::fromUtf8(c.place)) << c.sheet;
    }
    Choose(0, 1, 0, runfiles::Paper::FirstPage);
    EXPECT_EQ(Shown("sheetPlace"), QString::fromUtf8("из 5")) << "one booklet says no more";
}

}  // namespace
