// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_command.h"

#include <string>

#include "interrupt.h"
#include "runfiles.h"
#include "session.h"
#include "stack_text.h"

namespace cli {
namespace {

// Each connection made for a run gives up after this long, both when connecting and when waiting
// for any one answer. It reaches Connection::Open as 10000 ms.
constexpr auto ServerTimeout = std::chrono::seconds(10);
// A job may wait behind others for hours; the person at the printer decides when to give up.
constexpr auto JobLimit = std::chrono::hours(24);

// Appended after "nothing was printed: " or "the backs were not printed: " when reading the file
// ended with a stop of the interrupt token.
constexpr const char* ReadStopped = "reading the file was stopped (Ctrl+C)";

// True only for the failure that a requested InterruptToken gives. Every other printing::Error is
// either passed on or worded as a failure.
bool IsStop(const printing::Error& error) {
    return error.failure() == printing::Failure::WaitStopped;
}

// Back breaks out to the final return, so any value the switch does not name also reads as the
// back run.
const char* RunName(runfiles::Run run) {
    switch (run) {
        case runfiles::Run::Front: return "front run";
        case runfiles::Run::Back: break;
        case runfiles::Run::Duplex: return "two-sided run";
    }
    return "back run";
}

// For example, "report.pdf" and the front run give the job title "report.pdf (front run)".
std::string Title(const std::string& name, runfiles::Run run) {
    return name + " (" + RunName(run) + ")";
}

// Where a print failed and what was printed by then: "report.pdf: neither run was printed: the
// front run on office: ...".
std::string Outcome(const std::string& name, runfiles::Run run, const std::string& queue,
                    const std::string& what) {
    // The default wording fits the back run, the only case with a run already printed; Front and
    // Duplex replace it. For example, Outcome("report.pdf", Back, "office", "refused") gives
    // "report.pdf: the front run was printed, the back run was not: the back run on office:
    // refused".
    const char* printed = ": the front run was printed, the back run was not: ";
    if (run == runfiles::Run::Front) printed = ": neither run was printed: ";
    if (run == runfiles::Run::Duplex) printed = ": nothing was printed: ";
    return name + printed + "the " + RunName(run) + " on " + queue + ": " + what;
}

// Holds references to PrintRuns' arguments, output and password, so it must not outlive that call.
// Its methods keep no state of their own; the print's progress lives in the session::PrintFlow
// passed to them.
class Printer {
public:
    Printer(const Arguments& args, std::ostream& out, const TerminalPassword& password)
        : FArgs(args), FOut(out), FPassword(password) {}

    // A new connection for each run: the old one may have been idle long enough for the server
    // to drop it.
    printing::Connection Connect() const {
        // An empty address lets Connection::Open take libcups' default server. The prompt is
        // copied into the connection, which calls it when the server asks for a password.
        return printing::Connection::Open({}, ServerTimeout, FPassword.prompt);
    }

    // NotAllowed together with noTerminal means the prompt found no terminal to ask on. Any other
    // error keeps the server's own text.
    std::string Why(const printing::Error& error) const {
        if (error.failure() == printing::Failure::NotAllowed && *FPassword.noTerminal)
            return "the queue asks for a password and there is no terminal to ask on";
        return error.what();
    }

    // std::endl flushes the output, so the line shows before the wait for the job, which may be
    // long.
    void Announce(runfiles::Run run, const std::string& queue, int job) const {
        FOut << "Printing the " << RunName(run) << " on " << queue << " (job " << job << ")..."
             << std::endl;
    }

    // The test booklet, which has no file to keep a print of: both runs at once.
    void PrintTestBooklet(std::istream& in) const;
    // The print's steps from where it stands to its end, or to the stack put back with
    // --fronts-only; `fresh`: its fronts are printed here, so the stack is asked for.
    void Carry(session::PrintFlow& print, std::istream& in, bool fresh) const;
    // The print's next run; throws PrintError saying what was printed.
    void PrintNext(session::PrintFlow& print) const;
    // The server forgot the job sent: the person who saw the printer says whether it printed.
    void AskAboutForgottenJob(session::PrintFlow& print, const session::Error& error,
                              std::istream& in) const;

    // All three fields are references to PrintRuns' parameters.
    const Arguments& FArgs;
    std::ostream& FOut;
    const TerminalPassword& FPassword;
};

// Shared by Carry and PrintTestBooklet; each caller then reads the Enter from its own input
// stream.
void PromptForTheBacks(std::ostream& out) {
    out << "The front run is completed (handed to the printer). Take the printed stack out and put "
           "it back into the tray as it is, without turning it, then press Enter."
        << std::endl;
}

// For example, queue "office" and input "report.pdf" give "booklet-runs --print office
// --backs-only report.pdf".
std::string BacksOnlyCommand(const Arguments& args) {
    return "booklet-runs --print " + args.queue + " --backs-only " + args.input;
}

std::string KeptToCarryOn(const Arguments& args) {
    return "; the print is kept: to carry it on: " + BacksOnlyCommand(args);
}

// The state is copied before the run, so every message names the run and the printer as they stood
// when the run began.
void Printer::PrintNext(session::PrintFlow& print) const {
    const std::string& name = FArgs.input;
    const session::State state = print.state();
    const runfiles::Run run = state.NextRun();
    // Starts as the job the state already records, so following a job sent earlier counts as sent.
    // The callback overwrites it once RunNext submits.
    int sent = state.job;
    try {
        // Ctrl+C requests InterruptToken only while this lives. Here that covers connecting,
        // submitting and following, and the scope ends with the try block.
        const StoppableWait wait;
        printing::Connection connection = Connect();
        // Passes the title, the 24-hour limit, the stop token and a callback that records and
        // announces the job number.
        print.RunNext(connection, {Title(name, run),
                                   JobLimit,
                                   InterruptToken(),
                                   [&](int job) {
                                       sent = job;
                                       Announce(run, state.printer, job);
                                   },
                                   {}});
    } catch (const printing::Error& error) {
        // Ctrl+C at the password prompt leaves the server refusing the unanswered call.
        const bool stopped = IsStop(error) || *FPassword.stopped;
        // A job was already handed over, so it may still print. The kept state lets --backs-only
        // follow that same job.
        if (stopped && sent != 0)
            throw PrintError(name + ": job " + std::to_string(sent) + " (the " + RunName(run) +
                             " on " + state.printer +
                             ") is followed no more (Ctrl+C) and may still print; the print is "
                             "kept: to follow it: " +
                             BacksOnlyCommand(FArgs));
        // The state is read again, because RunNext may have changed it before failing. The hint to
        // carry on is added only while the print is still pending.
        if (stopped)
            throw PrintError(
                Outcome(name, run, state.printer, "stopped (Ctrl+C) before it was sent") +
                (print.state().Pending() ? KeptToCarryOn(FArgs) : ""));
        throw PrintError(Outcome(name, run, state.printer, Why(error)));
    } catch (const session::Error& error) {
        // JobUnknown goes up to Carry, which asks the person at the printer. Every other session
        // error is worded as the outcome of this run.
        if (error.failure() == session::Failure::JobUnknown) throw;
        throw PrintError(Outcome(name, run, state.printer, error.reason()));
    }
    // A non-empty text means the run went out but the state could not be saved. Only --fronts-only
    // of a one-sided print needs that state later, so only that case is an error; otherwise a
    // warning is written.
    if (const std::string unkept = print.Unkept(); !unkept.empty()) {
        // The run went out all the same: said as sent, never as not printed.
        if (FArgs.runs == Runs::FrontsOnly && !state.duplex)
            throw PrintError(name + ": the " + RunName(run) + " was printed (job " +
                             std::to_string(sent) +
                             ") but the print cannot be kept for --backs-only: " + unkept);
        FOut << "The print cannot be kept to be carried on after a restart: " << unkept
             << std::endl;
    }
}

void Printer::AskAboutForgottenJob(session::PrintFlow& print, const session::Error& error,
                                   std::istream& in) const {
    // Exactly "again" sends the job again. Any other line, an empty Enter included, takes the job
    // as printed. Closed input throws and leaves the state as it was.
    FOut << FArgs.input << ": " << error.reason()
         << ". If it came out, press Enter to go on; to send it again, type \"again\" and press "
            "Enter."
         << std::endl;
    std::string line;
    if (!std::getline(in, line))
        throw PrintError(FArgs.input + ": " + error.reason() +
                         "; no answer came (input closed): the print is kept as it is");
    if (line == "again")
        print.SendAgain();
    else
        print.TakeAsPrinted();
}

// Each pass reads the state afresh, asks for the stack if needed and runs one step. The loop ends
// at Done or returns early after --fronts-only.
void Printer::Carry(session::PrintFlow& print, std::istream& in, bool fresh) const {
    const std::string& name = FArgs.input;
    for (;;) {
        const session::State state = print.state();
        if (state.step == session::Step::Done) break;
        // `fresh` is false when resuming with --backs-only, so the stack is asked for only when
        // the fronts came out during this process.
        if (state.AwaitingBacks() && fresh) {
            // Returns with the state kept as awaiting the backs, ready for the command it prints.
            if (FArgs.runs == Runs::FrontsOnly) {
                FOut << "The front run is completed (handed to the printer). Take the printed "
                        "stack out and put it back into the tray as it is, without turning it, "
                        "then run: "
                     << BacksOnlyCommand(FArgs) << std::endl;
                return;
            }
            PromptForTheBacks(FOut);
            std::string line;
            if (!std::getline(in, line))
                throw PrintError(name +
                                 ": the front run was printed, the back run was not: no Enter came "
                                 "(input closed); to print them: " +
                                 BacksOnlyCommand(FArgs));
            // Cleared so that a retry of the backs, after a forgotten job, does not ask for the
            // stack a second time.
            fresh = false;
        }
        try {
            PrintNext(print);
        } catch (const session::Error& error) {
            // After the answer the loop reads the state again, which is now either sent again or
            // taken as printed.
            AskAboutForgottenJob(print, error, in);
        }
        // Fronts followed here came out here: the stack is asked for before the backs.
        if (state.FirstRun()) fresh = true;
    }
    // The closing line follows the saved print's duplex flag, not the arguments.
    if (print.state().duplex)
        FOut << "The two-sided run is completed: CUPS handed it to the printer, which may still "
                "be printing."
             << std::endl;
    else
        FOut << "Both runs are completed: CUPS handed them to the printer, which may still be "
                "printing."
             << std::endl;
}

// No PrintFlow and no saved state: each run is built, sized, submitted and followed to its end
// before the next one.
void Printer::PrintTestBooklet(std::istream& in) const {
    const std::string name = "test booklet";
    const runfiles::Document document = runfiles::OpenTestBooklet(FArgs.options.perSide);
    // The back iteration asks for the stack first, so the fronts job has already been followed to
    // its end before the prompt.
    for (runfiles::Run run : {runfiles::Run::Front, runfiles::Run::Back}) {
        if (run == runfiles::Run::Back) {
            PromptForTheBacks(FOut);
            std::string line;
            if (!std::getline(in, line))
                throw PrintError(name +
                                 ": the front run was printed, the back run was not: no "
                                 "Enter came (input closed)");
        }
        try {
            std::string pdf = runfiles::RunBytes(document, FArgs.options, run);
            // The size of the first page is sent as the sheet size of the job.
            const runfiles::PageSize sheet = runfiles::FirstPageSize(pdf);
            printing::Connection connection = Connect();
            const int job = connection.Submit(
                FArgs.queue, {Title(name, run), std::move(pdf), sheet.width, sheet.height});
            Announce(run, FArgs.queue, job);
            // Runs without a StoppableWait, so Ctrl+C here ends the tool at once.
            connection.FollowToEnd(job, JobLimit);
        } catch (const printing::Error& error) {
            throw PrintError(Outcome(name, run, FArgs.queue, Why(error)));
        }
    }
}

}  // namespace

// Takes one of three paths: the test booklet, resuming a kept print with --backs-only, or
// beginning a new print.
void PrintRuns(const Arguments& args, std::istream& in, std::ostream& out,
               const TerminalPassword& password, const std::string& stateFolder) {
    const Printer printer(args, out, password);
    if (args.testBooklet) {
        printer.PrintTestBooklet(in);
        out << "Both runs are completed: CUPS handed them to the printer, which may still be "
               "printing."
            << std::endl;
        return;
    }
    const std::string& name = args.input;
    const session::Store store(stateFolder);
    std::shared_ptr<session::PrintFlow> print;
    if (args.runs == Runs::BacksOnly) {
        try {
            const StoppableWait wait;
            // Reading under a StoppableWait lets Ctrl+C stop a read that hangs, without ending the
            // tool.
            print = session::PrintFlow::Resume(store, name, {InterruptToken()});
        } catch (const session::Error& error) {
            // NoSession means nothing was kept for this file. Only an Unreachable failure leaves
            // the print kept, so only it gets the hint to carry on.
            if (error.failure() == session::Failure::NoSession)
                throw PrintError(name +
                                 ": no backs are waiting to be printed for this file (print "
                                 "its fronts with --fronts-only first)");
            throw PrintError(
                name + ": the backs were not printed: " + error.reason() +
                (error.failure() == session::Failure::Unreachable ? KeptToCarryOn(args) : ""));
        } catch (const printing::Error& error) {
            // Printing errors other than a stop go up to main unchanged.
            if (!IsStop(error)) throw;
            throw PrintError(name + ": the backs were not printed: " + ReadStopped +
                             KeptToCarryOn(args));
        }
        const session::State saved = print->state();
        // The backs go to the queue given now, and the saved printer is replaced before carrying
        // on.
        if (saved.printer != args.queue) {
            out << "The fronts went to " << saved.printer << "; the backs go to " << args.queue
                << "." << std::endl;
            print->SetPrinter(args.queue);
        }
        // FirstRun on the saved state means the first run was sent earlier and has not been
        // followed to its end.
        if (saved.FirstRun())
            out << "The " << RunName(saved.NextRun()) << " was sent before as job " << saved.job
                << "; it is followed first." << std::endl;
        // `fresh` is false, so Carry asks for the stack only after it has followed a first run
        // here.
        printer.Carry(*print, in, false);
        return;
    }
    // The lambda ends the StoppableWait before Begin, so Ctrl+C during Begin ends the tool.
    session::Snapshot snapshot = [&] {
        try {
            const StoppableWait wait;
            return session::Snapshot::Take(name, {InterruptToken()});
        } catch (const session::Error& error) {
            throw PrintError(name + ": nothing was printed: " + error.reason());
        } catch (const printing::Error& error) {
            if (!IsStop(error)) throw;
            throw PrintError(name + ": nothing was printed: " + ReadStopped);
        }
    }();
    try {
        // The snapshot is moved in. A JobOut failure means a job of an earlier print is still out,
        // and the hint says how to follow it.
        print = session::PrintFlow::Begin(std::move(snapshot), args.options, args.duplex,
                                          args.queue, store, args.sheet);
    } catch (const session::Error& error) {
        std::string why = name + ": nothing was printed: " + error.reason();
        if (error.failure() == session::Failure::JobOut)
            why += "; to follow it and print the backs: " + BacksOnlyCommand(args);
        throw PrintError(why);
    }
    // Backs of an earlier print of the same file that were still waiting are replaced by this
    // print.
    if (print->Dropped())
        out << "The backs of the earlier print of " << name
            << " that were still waiting are dropped." << std::endl;
    if (StackOptionsGiven(args))
        out << name << ": " << StackText(print->snapshot().Open(), args) << std::endl;
    // `fresh` is true: these fronts print here, so the stack is asked for before the backs.
    printer.Carry(*print, in, true);
}

}  // namespace cli
