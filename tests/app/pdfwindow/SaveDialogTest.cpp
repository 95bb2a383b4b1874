// SPDX-License-Identifier: GPL-3.0-or-later
// Saving through the dialogs: each kind proposes its own name, says who places the pages, and
// "no" to replacing a file goes back to the dialog.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "PdfWindowFixture.h"

namespace {

// Answers the modal windows as they come, one step each, in order: a step runs on the first
// modal window of its kind.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    void fileDialog(std::function<void(QFileDialog*)> step) {
        m_steps.push_back({true, [step](QWidget* w) { step(qobject_cast<QFileDialog*>(w)); }});
    }
    void question(QMessageBox::StandardButton answer) {
        m_steps.push_back({false, [answer](QWidget* w) {
                               auto* box = qobject_cast<QMessageBox*>(w);
                               m_said = box->text();
                               box->button(answer)->click();
                           }});
    }
    // Runs `action`, which opens the first window, answering each as it shows.
    void run(const std::function<void()>& action) {
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || m_done == m_steps.size() || !modal->isVisible()) return;
            const bool isDialog = qobject_cast<QFileDialog*>(modal) != nullptr;
            const bool isBox = qobject_cast<QMessageBox*>(modal) != nullptr;
            if (m_steps[m_done].dialog ? !isDialog : !isBox) return;
            m_steps[m_done++].run(modal);
        });
        timer.start();
        action();
    }
    std::size_t done() const { return m_done; }
    static inline QString m_said;

private:
    struct Entry {
        bool dialog;
        Step run;
    };
    std::vector<Entry> m_steps;
    std::size_t m_done = 0;
};

QString Proposed(QFileDialog* dialog) {
    return QFileInfo(dialog->selectedFiles().value(0)).fileName();
}

// As the dialog's own button does, through QDialog, where accept is public.
void Accept(QDialog* dialog) { dialog->accept(); }

// Types a name into the dialog and accepts it, as a user does.
void Choose(QFileDialog* dialog, const QString& path) {
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    Accept(dialog);
}

TEST_F(PdfWindowTest, EachKindOfSaveProposesItsOwnNameAndSaysWhoPlacesThePages) {
    window.SetPagesPerSide(4);
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("report.pdf"), 8)), 8);
    const struct {
        runfiles::Output output;
        const char* proposed;
        const char* hint;
        const char* says;
    } rows[] = {
        {runfiles::Output::Pages, "report.front.pdf", "saveRunsHint", "драйвер принтера"},
        {runfiles::Output::Sheets, "report.sheets.front.pdf", "saveSheetsHint", "уже разложены"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.proposed);
        QString proposed;
        ModalScript script;
        script.fileDialog([&](QFileDialog* dialog) {
            proposed = Proposed(dialog);
            dialog->reject();
        });
        script.run([&] { window.saves()->chooseAndSave(row.output); });
        EXPECT_EQ(script.done(), 1u);
        EXPECT_EQ(proposed, QString::fromLatin1(row.proposed));
        EXPECT_TRUE(Shown(row.hint).contains(QString::fromUtf8(row.says))) << Shown(row.hint).toStdString();
    }
    // The driver's pages per sheet are the window's pages per side; the program's sheets want 1.
    EXPECT_TRUE(Shown("saveRunsHint").contains(QStringLiteral(": 4")));
    EXPECT_TRUE(Shown("saveSheetsHint").contains(QStringLiteral(": 1")));
    // Sheets saved with their proposed name leave the run files as they were: no question.
    const QString runs = folder.filePath(QStringLiteral("report.front.pdf"));
    ASSERT_TRUE(SaveAndWait(runfiles::Output::Pages, OutputPairFor(runs)));
    QSignalSpy saved(window.saves(), &SaveSection::saved);
    ModalScript script;
    script.fileDialog([](QFileDialog* dialog) { Accept(dialog); });
    script.question(QMessageBox::No);  // must not come
    script.run([&] { window.saves()->chooseAndSave(runfiles::Output::Sheets); });
    ASSERT_TRUE(saved.wait(20000));
    EXPECT_EQ(script.done(), 1u);
    EXPECT_EQ(Files(), (QStringList{"report.back.pdf", "report.front.pdf", "report.pdf",
                                    "report.sheets.back.pdf", "report.sheets.front.pdf"}));
}

// "No" to replacing is not "cancel": the dialog comes back with the name chosen, for another.
TEST_F(PdfWindowTest, NoToReplacingGoesBackToTheSaveDialog) {
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("report.pdf"), 8)), 8);
    const QString back = folder.filePath(QStringLiteral("mine.back.pdf"));
    QFile old(back);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    QSignalSpy saved(window.saves(), &SaveSection::saved);
    QString shownAgain;
    ModalScript script;
    script.fileDialog([&](QFileDialog* dialog) {
        Choose(dialog, folder.filePath(QStringLiteral("mine.front.pdf")));
    });
    script.question(QMessageBox::No);
    script.fileDialog([&](QFileDialog* dialog) {
        shownAgain = Proposed(dialog);
        Choose(dialog, folder.filePath(QStringLiteral("other.front.pdf")));
    });
    script.run([&] { window.saves()->chooseAndSave(runfiles::Output::Pages); });
    EXPECT_EQ(script.done(), 3u);
    EXPECT_TRUE(ModalScript::m_said.contains(QStringLiteral("mine.back.pdf")));
    EXPECT_EQ(shownAgain, QStringLiteral("mine.front.pdf"));
    ASSERT_TRUE(saved.wait(20000));
    EXPECT_TRUE(saved.at(0).at(0).toBool());
    EXPECT_EQ(Files(), (QStringList{"mine.back.pdf", "other.back.pdf", "other.front.pdf",
                                    "report.pdf"}));
    QFile kept(back);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
}

}  // namespace
