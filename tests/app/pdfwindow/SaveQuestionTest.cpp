// SPDX-License-Identifier: GPL-3.0-or-later
// Saving through the save dialog: runs already there are replaced only when the user says so.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <optional>

#include "PdfWindowFixture.h"

namespace {

// One row of the table below: the files already in the folder, the answer the replace question
// gets, and whether those files end up replaced.
struct SaveQuestionCase {
    const char* name;
    QStringList there;  // files in the folder before saving, each holding "mine"
    // To "replace?", which must come, naming each file there; none when it must not come.
    std::optional<QMessageBox::StandardButton> answer;
    bool replaced;
};

// Lets a failing test name its case by `name` in the output.
void PrintTo(const SaveQuestionCase& c, std::ostream* out) { *out << c.name; }

class SaveQuestion : public PdfWindowTest, public testing::WithParamInterface<SaveQuestionCase> {
protected:
    // A file that is missing or cannot be opened reads as "(none)", which is neither "mine" nor a
    // PDF header, so it fails both checks below.
    QByteArray Read(const QString& name) const {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
};

// The save dialog gets doc.front.pdf; the question, if one comes, gets the case's answer.
TEST_P(SaveQuestion, AsksBeforeReplacingFiles) {
    const SaveQuestionCase& c = GetParam();
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("doc.pdf"), 5)), 5);
    for (const QString& name : c.there) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    bool dialogShown = false;
    std::optional<QString> question;
    QTimer answering;
    // Every 20 ms, whatever modal window is up gets answered: the save dialog takes doc.front.pdf,
    // and a question is recorded and answered. When the case expects no question, it gets No, so
    // an unexpected one is still closed and then fails the check on `question`.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialogShown = true;
            dialog->selectFile(folder.filePath(QStringLiteral("doc.front.pdf")));
            static_cast<QDialog*>(dialog)->accept();  // as its Save button does
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            box->button(c.answer.value_or(QMessageBox::No))->click();
        }
    });
    answering.start(20);
    QSignalSpy saved(window.saves(), &SaveSection::saved);
    window.findChild<QPushButton*>(QStringLiteral("saveRuns"))->click();
    // The save is only waited for while one is running; if none started, nothing would come and
    // the wait would time out.
    if (window.saves()->busy()) {
        ASSERT_TRUE(saved.wait(20000));
    }
    answering.stop();

    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(question.has_value(), c.answer.has_value()) << question.value_or("").toStdString();
    for (const QString& name : c.there)
        EXPECT_TRUE(question.value_or("").contains(name)) << name.toStdString();
    // With no answer of Yes and a file there, nothing is saved at all. For example, in
    // BackThere_KeptOnNo the file doc.front.pdf must not appear either.
    const bool saves = c.replaced || c.there.isEmpty();
    for (const QString& name : {QStringLiteral("doc.front.pdf"), QStringLiteral("doc.back.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        if (c.there.contains(name) && !c.replaced) {
            EXPECT_EQ(Read(name), "mine");
        } else {
            EXPECT_EQ(Read(name).startsWith("%PDF-"), saves) << Read(name).left(20).toStdString();
        }
    }
    // The saved signal comes once for a save that went ahead, and not at all for one given up.
    EXPECT_EQ(saved.count(), saves ? 1 : 0);
}

const SaveQuestionCase kSaveQuestions[] = {
    {"NothingThere_NoQuestion", {}, std::nullopt, false},
    {"FrontThere_KeptOnNo", {"doc.front.pdf"}, QMessageBox::No, false},
    {"BackThere_KeptOnNo", {"doc.back.pdf"}, QMessageBox::No, false},
    {"BothThere_ReplacedOnYes", {"doc.front.pdf", "doc.back.pdf"}, QMessageBox::Yes, true},
};
// Each case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(PdfWindow, SaveQuestion, testing::ValuesIn(kSaveQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
