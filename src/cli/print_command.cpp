// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_command.h"

#include <string>

#include "page_size.h"
#include "printing.h"
#include "stack_text.h"
#include "test_booklet.h"

namespace cli {
namespace {

constexpr auto ServerTimeout = std::chrono::seconds(10);
// A job may wait behind others for hours; the person at the printer decides when to give up.
constexpr auto JobLimit = std::chrono::hours(24);

const char* RunName(runfiles::Run run) {
    switch (run) {
        case runfiles::Run::Front: return "front run";
        case runfiles::Run::Back: return "back run";
        case runfiles::Run::Duplex: break;
    }
    return "two-sided run";
}

// Sends one run's sheets as one job and waits for it; a job that stopped or is still waiting is
// cancelled, so that it cannot come out later when nobody expects it.
void PrintRun(printing::Connection& connection, const std::string& queue,
              const runfiles::Document& document, const runfiles::Options& options,
              runfiles::Run run, int sheet, const std::string& title, std::ostream& out) {
    std::string pdf = runfiles::RunBytes(document, options, run, sheet);
    runfiles::PageSize paper = runfiles::FirstPageSize(pdf);
    const printing::Sides sides = run == runfiles::Run::Duplex
                                      ? DuplexSides(runfiles::DuplexEdgeOf(document, options))
                                      : printing::Sides::OneSided;
    int job = connection.Submit(queue, {title + " (" + RunName(run) + ")", std::move(pdf),
                                        paper.width, paper.height, sides});
    out << "Printing the " << RunName(run) << " on " << queue << " (job " << job << ")..."
        << std::endl;
    try {
        connection.FollowToEnd(job, JobLimit);
    } catch (const printing::Error& error) {
        if (error.failure() != printing::Failure::Stopped &&
            error.failure() != printing::Failure::TimedOut)
            throw;
        throw printing::Error(error.failure(), error.detail() +
                                                   (error.detail().empty() ? "" : "; ") + "job " +
                                                   std::to_string(job) + " cancelled");
    }
}

}  // namespace

void PrintRuns(const Arguments& args, std::istream& in, std::ostream& out) {
    runfiles::Document document = args.testBooklet ? runfiles::OpenTestBooklet(args.options.perSide)
                                                   : runfiles::Document::Open(args.input);
    std::string name = args.testBooklet ? std::string("test booklet") : args.input;

    if (args.duplex) {
        try {
            printing::Connection connection = printing::Connection::Open({}, ServerTimeout);
            PrintRun(connection, args.queue, document, args.options, runfiles::Run::Duplex,
                     args.sheet, name, out);
        } catch (const printing::Error& error) {
            throw PrintError(name + ": nothing was printed: the two-sided run on " + args.queue +
                             ": " + error.what());
        }
        out << "The two-sided run is completed: CUPS handed it to the printer, which may still be "
               "printing."
            << std::endl;
        return;
    }

    try {
        printing::Connection connection = printing::Connection::Open({}, ServerTimeout);
        PrintRun(connection, args.queue, document, args.options, runfiles::Run::Front, args.sheet,
                 name, out);
    } catch (const printing::Error& error) {
        throw PrintError(name + ": neither run was printed: the front run on " + args.queue + ": " +
                         error.what());
    }

    out << "The front run is completed (handed to the printer). Take the printed stack out and put "
           "it back "
           "into the tray as it is, without turning it, then press Enter."
        << std::endl;
    std::string line;
    if (!std::getline(in, line))
        throw PrintError(
            name +
            ": the front run was printed, the back run was not: no Enter came (input closed)");

    try {
        // A new connection: the old one may have been idle long enough for the server to drop it.
        printing::Connection connection = printing::Connection::Open({}, ServerTimeout);
        PrintRun(connection, args.queue, document, args.options, runfiles::Run::Back, args.sheet,
                 name, out);
    } catch (const printing::Error& error) {
        throw PrintError(name +
                         ": the front run was printed, the back run was not: the back run on " +
                         args.queue + ": " + error.what());
    }
    out << "Both runs are completed: CUPS handed them to the printer, which may still be printing."
        << std::endl;
}

}  // namespace cli
