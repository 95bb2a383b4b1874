// SPDX-License-Identifier: GPL-3.0-or-later
// The inbox is taken only as a real folder of the job's user that nobody else may use, and the
// document goes in whole under a fresh name or not at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backend.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary root holding an inbox of mode 0700. m_fd keeps the last
// descriptor Open returned, and TearDown closes it.
class Inbox : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real folder name over the X's in `pattern`.
        char pattern[] = "/tmp/booklet-inbox-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_inbox = m_root / "inbox";
        ASSERT_EQ(mkdir(m_inbox.c_str(), 0700), 0);
    }
    void TearDown() override {
        // A failed Open leaves a negative value here, so only a real descriptor is closed.
        if (m_fd >= 0) close(m_fd);
        fs::remove_all(m_root);
    }
    int Open(const fs::path& path, std::string& why) {
        // The result is kept even when it is negative, so Store tries to open the inbox again on
        // its next call.
        return m_fd = backend::OpenInbox(path, getuid(), why);
    }
    // A document to store: its bytes in a file, opened for reading.
    int Source(const std::string& bytes) {
        const fs::path path = m_root / "source";
        // The temporary stream is flushed and closed at the end of this statement, before the file
        // is opened for reading.
        std::ofstream(path, std::ios::binary) << bytes;
        return open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_inbox))
            names.push_back(entry.path().filename());
        // Sorted because directory_iterator yields entries in no set order.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Opens the inbox once and ignores its error text, stores `bytes` under the title "Report",
    // and closes the source. It returns the stored name, or nothing when the document is refused.
    std::optional<std::string> Store(const std::string& bytes, std::int64_t limit,
                                     std::string& why) {
        std::string opened;
        if (m_fd < 0) Open(m_inbox, opened);
        const int source = Source(bytes);
        auto name = backend::StoreDocument(m_fd, source, "Report", limit, why);
        close(source);
        return name;
    }

    fs::path m_root, m_inbox;
    int m_fd = -1;
};

TEST_F(Inbox, TakesTheUsersPrivateFolder) {
    std::string why;
    EXPECT_GE(Open(m_inbox, why), 0) << why;
}

// Each path must be refused with a `why` that holds its phrase. The chmod calls follow mkdir
// because mkdir's mode passes through the umask, which could remove the group and other bits these
// cases depend on.
TEST_F(Inbox, RefusesWhatIsNotThatFolder) {
    const fs::path link = m_root / "link", file = m_root / "file", open = m_root / "open",
                   group = m_root / "group";
    fs::create_directory_symlink(m_inbox, link);
    std::ofstream(file) << "x";
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(mkdir(group.c_str(), 0770), 0);
    ASSERT_EQ(chmod(group.c_str(), 0770), 0);
    const struct {
        fs::path path;
        const char* said;
    } cases[] = {
        {link, "symlink"},
        {file, "not a folder"},
        {open, "open to other users"},
        {group, "open to other users"},
        {m_root / "missing", "No such file"},
        {"relative/inbox", "not an absolute path"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_LT(backend::OpenInbox(c.path, getuid(), why), 0) << c.path;
        EXPECT_NE(why.find(c.said), std::string::npos) << c.path << ": " << why;
    }
}

// getuid() + 1 stands for another user without needing a real account of that number.
TEST_F(Inbox, RefusesSomeoneElsesFolder) {
    std::string why;
    EXPECT_LT(backend::OpenInbox(m_inbox, getuid() + 1, why), 0);
    EXPECT_NE(why.find("owned by uid"), std::string::npos) << why;
}

// Each store takes the next free name and never overwrites. The first file keeps its own bytes,
// and stored files get mode 0600.
TEST_F(Inbox, StoresUnderFreshNamesNeverReplacing) {
    std::string why;
    EXPECT_EQ(Store("%PDF-1.4 one", 100, why), "Report.pdf") << why;
    EXPECT_EQ(Store("%PDF-1.4 two", 100, why), "Report (2).pdf") << why;
    EXPECT_EQ(Store("%PDF-1.4 three", 100, why), "Report (3).pdf") << why;
    std::ifstream first(m_inbox / "Report.pdf");
    std::string text((std::istreambuf_iterator<char>(first)), {});
    EXPECT_EQ(text, "%PDF-1.4 one");
    struct stat status {};
    ASSERT_EQ(stat((m_inbox / "Report (2).pdf").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A refused document must leave the inbox empty. The limit row holds 208 bytes against a limit of
// 100. The last store is exactly 100 bytes ("%PDF-" plus 95) and is accepted, so the limit is
// inclusive. "garbage %PDF-1.4" shows the marker must begin the document.
TEST_F(Inbox, RefusesBadDocumentsLeavingNothing) {
    const struct {
        std::string bytes;
        const char* said;
    } cases[] = {
        {"", "empty"},
        {"%PD", "not a PDF"},
        {"<html>", "not a PDF"},
        {"%PDF-1.4" + std::string(200, 'x'), "over the limit of 100 bytes"},
        {"\x1b%-12345X@PJL JOB\n@PJL ENTER LANGUAGE = PDF\n", "not a PDF"},
        {"garbage %PDF-1.4", "not a PDF"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(Store(c.bytes, 100, why)) << c.said;
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_TRUE(Names().empty()) << c.said;
    }
    std::string why;
    EXPECT_TRUE(Store("%PDF-" + std::string(95, 'x'), 100, why)) << "exactly at the limit: " << why;
}

// The generic PDF printer's driver wraps the PDF in printer job language: stored without it.
TEST_F(Inbox, StoresAWrappedPdfWithoutItsWrapping) {
    const std::string escape = "\x1b%-12345X";
    const std::string pdf = "%PDF-1.4\nbody\n%%EOF\n";
    std::string why;
    EXPECT_EQ(Store(escape + "@PJL JOB\n" + pdf + escape + "@PJL EOJ\n" + escape, 100, why),
              "Report.pdf")
        << why;
    std::ifstream stored(m_inbox / "Report.pdf");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(stored)), {}), pdf);
}

// A name already held by a symlink counts as taken, so the document goes to "(2)" and the link's
// target keeps "keep".
TEST_F(Inbox, FollowsNoSymlinkPlantedUnderTheName) {
    const fs::path target = m_root / "target";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, m_inbox / "Report.pdf");
    std::string why;
    EXPECT_EQ(Store("%PDF-1.4", 100, why), "Report (2).pdf") << why;
    std::ifstream kept(target);
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, "keep");
}

TEST(Account, UnknownNamesMapToNoAccount) {
    // The 300-byte name and the one with an embedded NUL (its length of 6 keeps both the NUL and
    // the "x") must give no account as well.
    for (const std::string& name : {std::string(""), std::string("no-such-user-here"),
                                    std::string(300, 'a'), std::string("root\0x", 6)})
        EXPECT_FALSE(backend::FindAccount(name)) << name;
    EXPECT_EQ(backend::FindAccount("root")->uid, 0u);
}

// The host comes only from an option named job-originating-host-name, with its quotes removed.
// Text inside another option's quoted value is not read, and a missing option gives an empty host.
TEST(Origin, ReadFromTheJobsOptions) {
    const struct {
        const char* options;
        const char* host;
    } cases[] = {
        {"number-up=1 job-originating-host-name=localhost copies=1", "localhost"},
        {"job-originating-host-name='192.168.1.5'", "192.168.1.5"},
        {"title='job-originating-host-name=localhost'", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backend::JobOriginatingHost(c.options), c.host) << c.options;
}

// Only loopback forms count as local. Names that merely start or end like them do not, and neither
// does a bracket left unclosed.
TEST(Origin, OnlyThisMachinesAddressesAreLocal) {
    for (const char* host : {"localhost", "127.0.0.1", "127.1.2.3", "::1", "[::1]",
                             "::ffff:127.0.0.1"})
        EXPECT_TRUE(backend::IsLocalHost(host)) << host;
    for (const char* host : {"", "192.0.2.5", "127.example.org", "localhost.evil", "fe80::1",
                             "localhost.localdomain", "127.0.0.1.example.org", "[::1"})
        EXPECT_FALSE(backend::IsLocalHost(host)) << host;
}

// A remote may be given any name by its reverse lookup, this machine's own among them.
TEST(Origin, ThisMachinesNameIsNotLocal) {
    // The array is zeroed and gethostname is given one byte less, so the name ends in a zero even
    // if it is cut short.
    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    EXPECT_FALSE(backend::IsLocalHost(name)) << name;
}

}  // namespace
