// SPDX-License-Identifier: GPL-3.0-or-later
// The printer's inbox as the program reads it: the documents waiting, newest first, without the
// backend's unfinished files; those over a week old, and the backend's stale partial files,
// removed at start.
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

TEST_F(InboxTest, RemovesOnlyDocumentsOverAWeekOld) {
    Put(QStringLiteral("Stale.pdf"), 7 * 24 * 3600 + 60);
    Put(QStringLiteral("Fresh.pdf"), 7 * 24 * 3600 - 60);
    RemoveStaleDocuments(now);
    EXPECT_EQ(Names(WaitingDocuments()), QStringList{"Fresh.pdf"});
}

// A cancelled or killed job's partial file, where the backend could not write without a name: once
// nothing has written it for longer than the backend lets a job write, it is nobody's.
TEST_F(InboxTest, RemovesTheBackendsStalePartialFiles) {
    Put(QStringLiteral(".incoming-12-0"), 11 * 60);
    Put(QStringLiteral(".incoming-13-0"), 60);
    Put(QStringLiteral(".other"), 11 * 60);
    Put(QStringLiteral("Report.pdf"), 11 * 60);
    RemoveStaleDocuments(now);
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
