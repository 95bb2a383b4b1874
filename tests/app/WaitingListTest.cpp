// SPDX-License-Identifier: GPL-3.0-or-later
// The documents printed to the program and waiting in its inbox: all of them offered at start,
// newest first with their titles and times, one alone opened at once; none removed for its age;
// each opened or discarded from the list, and a new one joining the list as it arrives.
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <utility>
#include <vector>

#include "AnswerQuestion.h"
#include "Inbox.h"
#include "MainPdfFixture.h"
#include "WaitingList.h"

namespace {

class PrintedWaiting : public MainWindowPdf {
protected:
    PrintedWaiting() { qputenv("BOOKLET_INBOX", inbox.path().toUtf8()); }
    ~PrintedWaiting() override { qunsetenv("BOOKLET_INBOX"); }

    // A document in the inbox that arrived `age` seconds ago.
    QString Put(const QString& title, qint64 age) {
        const QString path = inbox.filePath(title + QStringLiteral(".pdf"));
        EXPECT_TRUE(WriteNumberedPdf(path, 2, DarkPage));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                                     QFileDevice::FileModificationTime));
        return path;
    }
    QListWidget* List() const {
        WaitingList* list = form->WaitingDocumentsList();
        return list ? list->findChild<QListWidget*>(QStringLiteral("waitingRows")) : nullptr;
    }
    QStringList Shown() const {
        QStringList texts;
        if (QListWidget* rows = List(); rows && rows->window()->isVisible())
            for (int row = 0; row < rows->count(); ++row) texts << rows->item(row)->text();
        return texts;
    }
    QPushButton* Button(const char* name) const {
        return form->WaitingDocumentsList()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The rows the list should show for the documents `titles`: each title and when it came.
    QStringList Rows(const QStringList& titles) const {
        QStringList rows;
        for (const QString& title : titles)
            rows << QString::fromUtf8("«%1» — %2").arg(
                        title, WaitingList::ArrivalText(
                                   QFileInfo(inbox.filePath(title + QStringLiteral(".pdf")))
                                       .lastModified()));
        return rows;
    }
    QStringList Files() const { return QDir(inbox.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir inbox;
};

constexpr qint64 Minute = 60, Day = 24 * 3600;

TEST_F(PrintedWaiting, AtStartAllAreOfferedNewestFirstAndNoneIsRemoved) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, qint64>> put;  // each document's title and age
        QStringList listed;   // the titles the list shows, newest first; none when it is not shown
        const char* opened;   // the document opened at once, if any
    } rows[] = {
        {"NoneWaiting", {}, {}, nullptr},
        {"OneOpenedAtOnce", {{"Счёт", Minute}}, {}, "Счёт.pdf"},
        {"ThreeListed", {{"Middle", 2 * Minute}, {"Newest", Minute}, {"Oldest", 3 * Minute}},
         {"Newest", "Middle", "Oldest"}, nullptr},
        {"WeeksOldKept", {{"Old", 30 * Day}, {"New", Minute}}, {"New", "Old"}, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& [title, age] : row.put) Put(QString::fromUtf8(title), age);
        const QStringList before = Files();
        form->OpenAtStart({});
        EXPECT_EQ(Shown(), Rows(row.listed));
        if (row.opened) {
            ASSERT_TRUE(WaitUntilRead(Made));
            EXPECT_EQ(Made->pdf().path(), inbox.filePath(QString::fromUtf8(row.opened)));
        } else {
            EXPECT_TRUE(!Made || !Made->isVisible()) << "a document opened unasked";
        }
        EXPECT_EQ(Files(), before) << "a document removed unseen";
        if (form->WaitingDocumentsList()) form->WaitingDocumentsList()->close();
        if (Made) Made->close();
        for (const QString& name : QDir(inbox.path()).entryList(QDir::Files))
            QFile::remove(inbox.filePath(name));
    }
}

// A PDF named on the command line is opened, and the documents waiting are still offered.
TEST_F(PrintedWaiting, ANamedPdfAtStartLeavesTheWaitingOnesListed) {
    Put(QStringLiteral("Waiting"), Minute);
    const QString mine = WritePdf(3);
    form->OpenAtStart(mine);
    ASSERT_TRUE(WaitUntilRead(Made));
    EXPECT_EQ(Made->pdf().path(), mine);
    EXPECT_EQ(Shown(), Rows({"Waiting"}));
}

TEST_F(PrintedWaiting, OneIsOpenedOrDiscardedFromTheList) {
    const QString first = Put(QStringLiteral("First"), 2 * Minute);
    const QString second = Put(QStringLiteral("Second"), Minute);
    form->OpenAtStart({});
    ASSERT_EQ(Shown().size(), 2);
    EXPECT_EQ(form->WaitingDocumentsList()->accessibleName(),
              QString::fromUtf8("Напечатанные документы"));

    // Discarding asks, naming the document; «Нет» keeps it.
    List()->setCurrentRow(1);
    QString asked;
    AnswerNextQuestion("Нет", &asked);
    Button("discardWaiting")->click();
    EXPECT_TRUE(asked.contains(QStringLiteral("«First»"))) << asked.toStdString();
    EXPECT_TRUE(QFile::exists(first));
    AnswerNextQuestion("Удалить");
    Button("discardWaiting")->click();
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(Shown(), Rows({"Second"}));

    List()->setCurrentRow(0);
    Button("openWaiting")->click();
    ASSERT_TRUE(WaitUntilRead(Made));
    EXPECT_EQ(Made->pdf().path(), second);
    EXPECT_TRUE(QFile::exists(second));
}

// A job arriving while the list is up joins it at the top; with a document shown, it waits there.
TEST_F(PrintedWaiting, AJobArrivingJoinsTheListShown) {
    Put(QStringLiteral("First"), 2 * Minute);
    Put(QStringLiteral("Second"), Minute);
    form->OpenAtStart({});
    ASSERT_EQ(Shown().size(), 2);
    AnswerNextQuestion("Нет");
    const QString shown = WritePdf(3);
    form->OpenPdf(shown);
    ASSERT_TRUE(WaitUntilRead(Made));
    const QString third = Put(QStringLiteral("Third"), 0);
    form->OpenHandedPdf(third);
    QTest::qWait(200);
    EXPECT_EQ(Shown(), Rows({"Third", "Second", "First"}));
    EXPECT_EQ(Made->pdf().path(), shown);
}

}  // namespace
