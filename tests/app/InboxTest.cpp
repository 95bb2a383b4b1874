// SPDX-License-Identifier: GPL-3.0-or-later
// The printer's inbox as the program reads it: the documents waiting, newest first, without the
// backend's unfinished files; the backend's stale partial files removed at start, but never a
// document, however long it has waited; one discarded only when it is the inbox's.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Inbox.h"
#include "QStringPrinting.h"

namespace {

class InboxTest : public testing::Test {
protected:
    void SetUp() override { qputenv("BOOKLET_INBOX", folder.path().toUtf8()); }
    void TearDown() override { qunsetenv("BOOKLET_INBOX"); }
    // A file of the inbox, last written `age` seconds before `now`.
    QString Put(const QString& name, qint64 age) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        file.flush();
        EXPECT_TRUE(file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
        return path;
    }
    QStringList Names(const QStringList& paths) const {
        QStringList names;
        for (const QString& path : paths) names << QFileInfo(path).fileName();
        return names;
    }

    QTemporaryDir folder;
    QDateTime now = QDateTime::currentDateTime();
};

TEST_F(InboxTest, OffersWaitingDocumentsNewestFirst) {
    Put(QStringLiteral("Old.pdf"), 3600);
    Put(QStringLiteral("New.pdf"), 60);
    Put(QStringLiteral(".incoming-12-0"), 0);
    Put(QStringLiteral("notes.txt"), 0);
    EXPECT_EQ(Names(WaitingDocuments()), (QStringList{"New.pdf", "Old.pdf"}));
}

// A document nobody has opened yet is the user's to open or discard, not the clock's.
TEST_F(InboxTest, KeepsDocumentsHoweverLongTheyHaveWaited) {
    Put(QStringLiteral("Month.pdf"), 30 * 24 * 3600);
    Put(QStringLiteral("Week.pdf"), 7 * 24 * 3600 + 60);
    Put(QStringLiteral("Fresh.pdf"), 60);
    RemoveStalePartialFiles(now);
    EXPECT_EQ(Names(WaitingDocuments()), (QStringList{"Fresh.pdf", "Week.pdf", "Month.pdf"}));
}

TEST_F(InboxTest, DiscardsOnlyADocumentOfTheInbox) {
    const QString waiting = Put(QStringLiteral("Report.pdf"), 60);
    QTemporaryDir elsewhere;
    const QString mine = elsewhere.filePath(QStringLiteral("Report.pdf"));
    QFile::copy(waiting, mine);
    EXPECT_FALSE(DiscardWaiting(mine));
    EXPECT_FALSE(DiscardWaiting(folder.filePath(QStringLiteral("Gone.pdf"))));
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_TRUE(DiscardWaiting(waiting));
    EXPECT_EQ(WaitingDocuments(), QStringList{});
}

// A cancelled or killed job's partial file, where the backend could not write without a name: once
// nothing has written it for longer than the backend lets a job write, it is nobody's.
TEST_F(InboxTest, RemovesTheBackendsStalePartialFiles) {
    Put(QStringLiteral(".incoming-12-0"), 11 * 60);
    Put(QStringLiteral(".incoming-13-0"), 60);
    Put(QStringLiteral(".other"), 11 * 60);
    Put(QStringLiteral("Report.pdf"), 11 * 60);
    RemoveStalePartialFiles(now);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".incoming-13-0", ".other", "Report.pdf"}));
}

TEST_F(InboxTest, KnowsItsOwnFiles) {
    EXPECT_TRUE(IsInInbox(folder.filePath(QStringLiteral("Report.pdf"))));
    EXPECT_TRUE(IsInInbox(folder.path() + QStringLiteral("/./Report.pdf")));
    EXPECT_FALSE(IsInInbox(folder.filePath(QStringLiteral("sub/Report.pdf"))));
    EXPECT_FALSE(IsInInbox(QDir::tempPath() + QStringLiteral("/Report.pdf")));
}

TEST(InboxFolder, IsTheBackendsWithoutTheTestsSetting) {
    qunsetenv("BOOKLET_INBOX");
    EXPECT_TRUE(InboxFolder().startsWith(QStringLiteral("/run/user/")));
    EXPECT_TRUE(InboxFolder().endsWith(QStringLiteral("/booklet-planner/inbox")));
}

}  // namespace
