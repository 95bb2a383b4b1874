// SPDX-License-Identifier: GPL-3.0-or-later
// A print server that is not there, or that never answers, is reported within the timeout, not
// after libcups's own long waits.
#include "printing.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr auto Timeout = 1000ms;
// The point is that the wait ends within a few timeouts, not two minutes later as libcups's own
// does against a server that never answers. Listing printers asks a few times, each wait bounded
// by the timeout (four in all here); the bound leaves room for as many again several times over
// on a loaded machine, and is still a quarter of libcups's own.
constexpr auto Bound = 30 * Timeout;

class SilentServer : public testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/silent-cups.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        FFolder = folder;
        FSocketPath = FFolder + "/cups.sock";
    }
    void TearDown() override {
        if (FListener >= 0) close(FListener);
        unlink(FSocketPath.c_str());
        rmdir(FFolder.c_str());
    }
    // A socket that takes connections into its backlog and never reads a request.
    void Listen() {
        FListener = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(FListener, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(FSocketPath.size(), sizeof address.sun_path);
        FSocketPath.copy(address.sun_path, FSocketPath.size());
        ASSERT_EQ(bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(FListener, 8), 0);
    }
    std::string FFolder, FSocketPath;
    int FListener = -1;
};

TEST_F(SilentServer, NothingListeningIsNoServer) {
    auto start = std::chrono::steady_clock::now();
    try {
        printing::Connection::Open(FSocketPath, Timeout);
        FAIL() << "connected to a socket where nothing listens";
    } catch (const printing::Error& error) {
        EXPECT_EQ(error.failure(), printing::Failure::NoServer) << error.what();
        EXPECT_NE(std::string(error.what()).find("no such file"), std::string::npos)
            << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, Bound);
}

TEST_F(SilentServer, ASocketNobodyListensOnIsConnectionRefused) {
    Listen();
    close(FListener);
    FListener = -1;
    try {
        printing::Connection::Open(FSocketPath, Timeout);
        FAIL() << "connected to a closed socket";
    } catch (const printing::Error& error) {
        EXPECT_EQ(error.failure(), printing::Failure::NoServer) << error.what();
        EXPECT_NE(std::string(error.what()).find("connection refused"), std::string::npos)
            << error.what();
    }
}

TEST_F(SilentServer, ListeningButNeverAnsweringIsNoServer) {
    Listen();
    auto start = std::chrono::steady_clock::now();
    try {
        printing::Connection connection = printing::Connection::Open(FSocketPath, Timeout);
        connection.Printers();
        FAIL() << "a server that never answers listed printers";
    } catch (const printing::Error& error) {
        EXPECT_EQ(error.failure(), printing::Failure::NoServer) << error.what();
        EXPECT_FALSE(error.detail().empty());
        EXPECT_EQ(error.detail().find("Success"), std::string::npos) << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, Bound);
}

}  // namespace
