// SPDX-License-Identifier: GPL-3.0-or-later
// Input the form takes before its controls: keys it previews, files dropped on its window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "DragAndDrop.h"
#include "Edit.h"
#include "MessageTrace.h"
#include "QStringPrinting.h"
#include "TestControls.h"

namespace {

class FormInput : public FormFixture {
protected:
    FormInput() {
        edit->SetBounds(10, 10, 120, 24);
        Form->OnKeyDown = [this](TComponent*, int& key, Qt::KeyboardModifiers shift) {
            keys.push_back({key, shift});
            if (key == Qt::Key_B) key = 0;  // taken
        };
        Form->OnDropFiles = [this](TComponent*, const QStringList& files) { dropped << files; };
        ShowActive();
        edit->SetFocus();
    }
    QLineEdit* EditView() const { return static_cast<QLineEdit*>(edit->View()); }

    TEdit* edit = Add<TEdit>();
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    QStringList dropped;
};

TEST_F(FormInput, APreviewedKeyIsSeenOnceBeforeTheControlAndATakenOneGoesNoFurther) {
    QTest::keyClicks(EditView(), QStringLiteral("ab"));
    EXPECT_TRUE(keys.empty()) << "no preview asked for";

    Form->SetKeyPreview(true);
    QTest::keyClicks(EditView(), QStringLiteral("ab"));
    // The edit ignores Ctrl+O, which Qt then offers its parents: the form has seen it already.
    QTest::keyClick(EditView(), Qt::Key_O, Qt::ControlModifier);
    using K = std::pair<int, Qt::KeyboardModifiers>;
    EXPECT_EQ(keys, (std::vector<K>{{Qt::Key_A, {}},
                                    {Qt::Key_B, {}},
                                    {Qt::Key_Control, Qt::ControlModifier},
                                    {Qt::Key_O, Qt::ControlModifier}}));
    EXPECT_EQ(edit->Text(), "aba");  // "ab" before the preview, then only "a"
}

TEST_F(FormInput, FilesDroppedAnywhereComeAsOneMessageToTheForm) {
    QMimeData files;
    SetLocalFiles(files, {QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.txt")});
    EXPECT_FALSE(DragAndDrop(Form->View(), files).taken) << "the form takes no files unless asked";

    Form->SetDragAcceptFiles(true);
    Recorder hook(Form->Handle(), 1, seen);
    // Taken as a copy, never a move: the files must stay where they are. Over an edit too, and
    // no text goes into the edit.
    for (QWidget* target : {Form->View(), static_cast<QWidget*>(EditView())}) {
        const DropOutcome outcome = DragAndDrop(target, files);
        EXPECT_TRUE(outcome.taken);
        EXPECT_EQ(outcome.action, Qt::CopyAction);
    }
    EXPECT_EQ(dropped, (QStringList{"/tmp/a.pdf", "/tmp/b.txt", "/tmp/a.pdf", "/tmp/b.txt"}));
    ExpectTrace(seen, {{1, WM_DROPFILES}, {1, WM_DROPFILES}});
    EXPECT_EQ(edit->Text(), "");

    // What is not a local file goes where Qt sends it: a text into the edit.
    QMimeData text;
    text.setText(QStringLiteral("12"));
    DragAndDrop(EditView(), text);
    EXPECT_EQ(dropped.size(), 4);
    ExpectTrace(seen, {});
    hook.Unhook();
}

TEST_F(FormInput, FilesTheFormWouldNotTakeAreRefusedWhileDragged) {
    Form->SetDragAcceptFiles(true);
    Form->OnAcceptFiles = [](TComponent*, const QStringList& files) {
        return files.filter(QStringLiteral(".pdf")).size() > 0;
    };
    const struct {
        QStringList files;
        bool taken;
    } rows[] = {{{"/tmp/b.txt"}, false},
                {{"/tmp/b.txt", "/tmp/a.pdf"}, true},
                {{"/tmp/a.pdf"}, true}};
    for (const auto& row : rows)
        for (QWidget* target : {Form->View(), static_cast<QWidget*>(EditView())}) {
            QMimeData files;
            SetLocalFiles(files, row.files);
            // The text Qt gives a file's address is not dropped into the edit either.
            files.setText(row.files.join(QLatin1Char(' ')));
            EXPECT_EQ(DragAndDrop(target, files).taken, row.taken) << row.files.join(QLatin1Char(' ')).toStdString();
        }
    EXPECT_EQ(dropped, (QStringList{"/tmp/b.txt", "/tmp/a.pdf", "/tmp/b.txt", "/tmp/a.pdf",
                                    "/tmp/a.pdf", "/tmp/a.pdf"}));
    EXPECT_EQ(edit->Text(), "");
}

}  // namespace
