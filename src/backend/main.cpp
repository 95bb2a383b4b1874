// SPDX-License-Identifier: GPL-3.0-or-later
// The "booklet" CUPS backend: `booklet JOB USER TITLE COPIES OPTIONS [FILE]`. CUPS runs it as
// root (its mode is 0700). It checks the job, becomes the job's user, stores the PDF in the
// user's inbox and asks the user's program to open it; run without arguments it names its device.
#include <cups/backend.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend.h"

namespace {

using namespace backend;

volatile sig_atomic_t gStored = 0;

// The whole hand-off on the bus is bounded, whatever libdbus does: once the document is safe,
// the job is done.
void OnAlarm(int) { _exit(gStored ? CUPS_BACKEND_OK : CUPS_BACKEND_FAILED); }

int Refuse(const std::string& why) {
    std::fprintf(stderr, "ERROR: booklet: %s\n", why.c_str());
    return CUPS_BACKEND_FAILED;
}

int ListDevice() {
    std::puts(
        "direct booklet:/ \"Moravel Booklet\" \"Booklet planner (opens the document)\" "
        "\"MFG:Moravel;MDL:Booklet;CMD:PDF;\" \"\"");
    return CUPS_BACKEND_OK;
}

// A positive job number, all digits.
int ParseJobId(const char* text) {
    if (!*text || std::strlen(text) > 9 || std::strspn(text, "0123456789") != std::strlen(text))
        return 0;
    return std::atoi(text);
}

// Only cupsd's SetEnv puts these into a backend's environment: CUPS gives it no other.
std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string PercentEncoded(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::strchr("/-._~", c)) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[c >> 4]);
            encoded.push_back(kHex[c & 15]);
        }
    }
    return encoded;
}

// Tells the program; the document waits in the inbox whatever the answer.
void HandOver(const std::string& busAddress, const std::string& file) {
    signal(SIGALRM, OnAlarm);
    alarm(kBusStageSeconds);
    std::string why;
    if (AskProgramToOpen(busAddress, "file://" + PercentEncoded(file), why))
        std::fprintf(stderr, "INFO: booklet: the program opened %s\n", file.c_str());
    else
        std::fprintf(stderr, "INFO: booklet: %s; the document waits in %s\n", why.c_str(),
                     file.c_str());
    alarm(0);
}

int PrintJob(int argc, char** argv) {
    const int jobId = ParseJobId(argv[1]);
    if (jobId <= 0) return Refuse("the job number is not a number");
    const std::string origin = JobOriginatingHost(argv[5]);
    if (origin.empty()) return Refuse("the job's options do not say where it came from");
    if (!IsLocalHost(origin)) return Refuse("the job came from another host: " + origin);

    // The spool file is the print server's, opened before giving up root.
    const int source = argc == 7 ? open(argv[6], O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    if (source < 0)
        return Refuse(std::string("cannot read the job's file: ") + std::strerror(errno));

    const std::optional<Account> account = FindAccount(argv[2]);
    if (!account) return Refuse("the job's user maps to no local account");
    const std::string inboxOverride = FromEnvironment("BOOKLET_INBOX");
    std::string busAddress = FromEnvironment("DBUS_SESSION_BUS_ADDRESS");
    if (busAddress.empty())
        busAddress = "unix:path=/run/user/" + std::to_string(account->uid) + "/bus";

    std::string why;
    if (!BecomeUser(*account, why)) return Refuse("cannot become the job's user: " + why);
    const int inbox = inboxOverride.empty() ? OpenDefaultInbox(account->uid, why)
                                            : OpenInbox(inboxOverride, account->uid, why);
    if (inbox < 0) return Refuse(why);
    const std::optional<std::string> name =
        StoreDocument(inbox, source, StemOfTitle(argv[3]), kMaxDocumentBytes, why);
    close(inbox);
    if (!name) return Refuse(why);
    gStored = 1;

    const std::string inboxPath =
        inboxOverride.empty()
            ? "/run/user/" + std::to_string(account->uid) + "/booklet-planner/inbox"
            : inboxOverride;
    HandOver(busAddress, inboxPath + "/" + *name);
    return CUPS_BACKEND_OK;
}

}  // namespace

int main(int argc, char** argv) {
    umask(077);
    signal(SIGPIPE, SIG_IGN);
    if (argc == 1) return ListDevice();
    if (argc < 6 || argc > 7) {
        std::fputs("Usage: booklet JOB USER TITLE COPIES OPTIONS [FILE]\n", stderr);
        return CUPS_BACKEND_FAILED;
    }
    return PrintJob(argc, argv);
}
