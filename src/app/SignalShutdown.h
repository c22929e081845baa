// Ends the program in order on SIGTERM or SIGINT, and within endLimitSeconds of the
// first one whatever the display, the toolkit, the database or the network does.
//
// The handler notes the first signal, stops every new database call, arms a timer that
// ends the process at the time limit, and wakes a thread that cancels a database call
// which has run for a second or more (a commit is never cancelled). A timer on the GUI
// thread acts on the noted signal from whichever event loop runs (the main loop, a
// prompt's or a box's, a progress window's refresh): it rolls back what is started,
// detaches (a few seconds at most once the rollback has answered), says why on stderr
// and ends the process with 128 + the signal's number, which thus means that nothing of
// the current run was committed.
//
// Every commit of a transaction that may write is watched. A signal noted before it is
// asked for ends the process instead; one that comes while it runs waits for its
// answer, and if the time limit comes first the status is commitOutcomeUnknownStatus.
// Once one has committed, a signal ends the process at once with the run's own status
// (after a commit that was not a run's, the status its window's close would give). Signals within sameRequestMs of the first are the same request (coreutils
// timeout sends two at once); a later one ends the process at once, except during a
// commit. While an attach waits with nothing started, a signal ends the process at once.
#pragma once

#include <memory>

namespace IBPP
{
class CommitWatch;
}

class SignalShutdown
{
public:
    // The exit status when the process had to end before a commit under way answered.
    static constexpr int commitOutcomeUnknownStatus = 3;
    // How long after the first signal the process ends at the latest.
    static constexpr int endLimitSeconds = 10;
    // Signals this close to the first one repeat it.
    static constexpr int sameRequestMs = 1000;

    SignalShutdown();
    ~SignalShutdown();
    SignalShutdown(const SignalShutdown&) = delete;
    SignalShutdown& operator=(const SignalShutdown&) = delete;

    // Starts the thread that cancels long calls and the GUI thread's watch for a noted
    // signal, and keeps the database library from shutting its engine down on these
    // signals; call once the toolkit is up and before any database is attached. A
    // signal noted before is acted on from here.
    void start();

    // Installs the handlers (also for a signal ignored from the start), the time limit
    // and the watch over commits. Call first thing in the process, so that no signal
    // goes unseen and the time limit holds while the program starts.
    static void catchSignals();
    // The first signal caught, or 0.
    static int caughtSignal();

    // A new run begins: nothing of it is committed.
    static void noteRunStarted();
    // The next commit is the run's: once it has answered, a signal ends the process
    // with statusIfCommitted.
    static void noteRunCommit(int statusIfCommitted);
    // The status the program would end with if its window were closed now (0 unless an
    // unattended run says otherwise): a signal after a commit that was not a run's ends
    // the process with it.
    static void noteStatusAtClose(int status);
    // What the transactions tell of their commits (installed by catchSignals).
    static IBPP::CommitWatch& commitWatch();

    // What ending on a caught signal does, once the GUI thread has noticed it; never
    // returns. runRolledBack: the run in progress has been rolled back already (its
    // call failed).
    [[noreturn]] static void endProcess(int signal, bool runRolledBack = false);

private:
    class Canceller;
    class Watch;
    std::unique_ptr<Canceller> canceller;
    std::unique_ptr<Watch> watch;
};
