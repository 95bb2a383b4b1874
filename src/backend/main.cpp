// SPDX-License-Identifier: GPL-3.0-or-later
// The "booklet" CUPS backend: `booklet JOB USER TITLE COPIES OPTIONS [FILE]`. CUPS runs it as
// root (its mode is 0700). It checks the job as root, then, in a child that becomes the job's
// user, stores the PDF in the user's inbox and asks the user's program to open it; run without
// arguments it names its device.
#include <cups/backend.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend.h"

namespace {

using namespace backend;

// The most of /etc/login.defs read.
constexpr std::size_t kMaxLoginDefsBytes = 256 * 1024;

// Every line names the job's user; none names a path of theirs, as each also becomes the
// printer's status, which every user reads. Outcomes are errors and warnings, which the server's
// default log level keeps.
void Say(const char* level, const std::string& user, const std::string& text) {
    std::fprintf(stderr, "%s: booklet: user %s: %s\n", level, LogText(user, 64).c_str(),
                 LogText(text).c_str());
}

int Refuse(const std::string& user, const std::string& why) {
    Say("ERROR", user, "refused: " + why);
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

std::string LoginDefs() {
    std::string text;
    if (FILE* file = std::fopen("/etc/login.defs", "re")) {
        char buffer[4096];
        std::size_t got;
        while (text.size() < kMaxLoginDefsBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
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

struct Job {
    Account account;
    int source;
    std::string title;
    int copies;
    std::string inboxOverride;
    std::string busAddress;
};

// A cancelled job's partial file goes with it.
void OnTerminate(int) {
    RemovePartialDocument();
    _exit(CUPS_BACKEND_FAILED);
}

volatile sig_atomic_t gReport = -1;

// The whole hand-off on the bus is bounded, whatever libdbus does: the document is safe already.
void OnAlarm(int) {
    static constexpr char kLate[] = "Wthe program did not answer within 5 s\n";
    static_assert(kBusStageSeconds == 5);
    if (write(gReport, kLate, sizeof kLate - 1) < 0) _exit(1);
    _exit(0);
}

// The job user's part, in a child of its own: becomes the user, stores the document, tells the
// program. Its own alarm ends a hand-off that libdbus would draw out; the parent's deadline ends
// it whatever it does.
void StoreAsUser(const Job& job, int report) {
    signal(SIGTERM, OnTerminate);
    std::string why;
    if (!BecomeUser(job.account, why))
        return SendReport(report, Report::kRefused, "cannot become the job's user: " + why);
    // Should the root part be killed outright, this part goes with it.
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) return;
    const int inbox = job.inboxOverride.empty() ? OpenDefaultInbox(job.account.uid, why)
                                                : OpenInbox(job.inboxOverride, job.account.uid, why);
    if (inbox < 0) return SendReport(report, Report::kRefused, why);
    const std::optional<std::string> name =
        StoreDocument(inbox, job.source, StemWithCopies(StemOfTitle(job.title), job.copies),
                      kMaxDocumentBytes, why);
    close(inbox);
    if (!name) return SendReport(report, Report::kRefused, why);
    SendReport(report, Report::kStored, "");

    gReport = report;
    signal(SIGALRM, OnAlarm);
    alarm(kBusStageSeconds);
    const std::string inboxPath =
        job.inboxOverride.empty()
            ? "/run/user/" + std::to_string(job.account.uid) + "/booklet-planner/inbox"
            : job.inboxOverride;
    if (AskProgramToOpen(job.busAddress, "file://" + PercentEncoded(inboxPath + "/" + *name), why))
        SendReport(report, Report::kOpened, "");
    else
        SendReport(report, Report::kWaiting, why);
}

int PrintJob(int argc, char** argv) {
    const std::string user = argv[2];
    const int jobId = ParseJobId(argv[1]);
    if (jobId <= 0) return Refuse(user, "the job number is not a number");
    const std::string origin = JobOriginatingHost(argv[5]);
    if (origin.empty()) return Refuse(user, "the job's options do not say where it came from");
    if (!IsLocalHost(origin)) return Refuse(user, "the job came from another host: " + origin);

    const std::optional<Account> account = FindAccount(user);
    if (!account) return Refuse(user, "the job's user maps to no local account");
    const uid_t firstUser = FirstUserId(LoginDefs());
    if (account->uid < firstUser)
        return Refuse(user, "a system account (uid " + std::to_string(account->uid) +
                                " is below UID_MIN " + std::to_string(firstUser) + ")");

    // The spool file is the print server's, opened before giving up root. The copies go to the
    // program with the document, which makes them as booklets.
    Job job{*account,
            argc == 7 ? open(argv[6], O_RDONLY | O_CLOEXEC) : STDIN_FILENO,
            argv[3],
            CopiesOfArgument(argv[4]),
            FromEnvironment("BOOKLET_INBOX"),
            FromEnvironment("DBUS_SESSION_BUS_ADDRESS")};
    if (job.source < 0)
        return Refuse(user, std::string("cannot read the job's file: ") + std::strerror(errno));
    if (job.busAddress.empty())
        job.busAddress = "unix:path=/run/user/" + std::to_string(account->uid) + "/bus";

    // This process stays root, out of the user's reach, so that the user cannot stop what the
    // server waits on; the user's part runs in a child it ends at a deadline.
    const Outcome outcome =
        RunSupervised([&job](int report) { StoreAsUser(job, report); }, job.source, Deadlines{});
    if (outcome.cancelled) {
        Say("ERROR", user, outcome.stored ? "cancelled; the document was stored" : "cancelled");
        return CUPS_BACKEND_FAILED;
    }
    if (!outcome.stored) return Refuse(user, outcome.why);
    if (outcome.opened)
        Say("WARNING", user, "stored; the program opened it");
    else
        Say("WARNING", user, "stored; it waits for the program: " + outcome.why);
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
