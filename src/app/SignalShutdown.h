// Ends the program in order on SIGTERM or SIGINT, and within a bounded time whatever
// the database does. The handler only notes the signal and wakes two threads of ours:
// one cancels a database call that has run for a while (a long statement, a wait on a
// locked row; a short call is left to end, a commit is never cancelled), the other ends
// the process endLimitSeconds after the first signal if nothing else has by then. A
// timer on the GUI thread acts on the signal from whichever event loop runs at the time
// (the main loop, a prompt's or message box's modal loop, a progress window's refresh):
// it rolls back the run in progress, detaches the database (given a few seconds once the
// rollback has answered), says why on stderr and ends the process with 128 + the
// signal's number, which thus always means that nothing of the run was committed. A
// commit under way is never interrupted by a signal: it answers first, unless the time
// limit comes before its answer, when the status is commitOutcomeUnknownStatus. Once a
// run has committed, any signal ends the process at once with the run's own status. An
// attach waits on the server with no event loop running: a signal noted before or
// during it, with nothing started, ends the process at once. A second signal ends the
// process at once, except during a commit.
#pragma once

#include <memory>

class wxTimer;

class SignalShutdown
{
public:
    // The exit status when the process had to end before a commit under way answered.
    static constexpr int commitOutcomeUnknownStatus = 3;
    // How long after the first signal the process ends at the latest.
    static constexpr int endLimitSeconds = 10;

    SignalShutdown();
    ~SignalShutdown();
    SignalShutdown(const SignalShutdown&) = delete;
    SignalShutdown& operator=(const SignalShutdown&) = delete;

    // Starts the threads that cancel long database calls and bound the end, keeps the
    // database library from shutting its engine down on these signals, and starts
    // watching for a caught signal; call once the toolkit is up and before any database
    // is attached. A signal caught before is acted on from here.
    void start();

    // Installs the handlers (also for a signal ignored from the start), and keeps an
    // attach from beginning once a signal is noted. Call first thing in the process, so
    // that no signal goes unseen while the program starts; the handlers only note it.
    static void catchSignals();
    // The first signal caught, or 0.
    static int caughtSignal();

    // A run's commit, from just before it is asked for until it has answered. A signal
    // noted before the commit ends the process instead (nothing committed); one that
    // comes while it runs waits for its answer. Once committed, a signal ends the
    // process with statusIfCommitted: the run's own status, no longer "nothing
    // committed".
    class Commit
    {
    public:
        explicit Commit(int statusIfCommitted);
        ~Commit();  // without done(): the commit failed, nothing of the run committed
        Commit(const Commit&) = delete;
        Commit& operator=(const Commit&) = delete;
        void done();

    private:
        bool committed = false;
    };
    // A new run begins: nothing of it is committed.
    static void noteRunStarted();

    // What ending on a caught signal does, once the GUI thread has noticed it; never
    // returns. runRolledBack: the run in progress has been rolled back already (its
    // call was cancelled).
    [[noreturn]] static void endProcess(int signal, bool runRolledBack = false);

private:
    class Watch;
    class Canceller;
    class TimeLimit;
    std::unique_ptr<TimeLimit> timeLimit;
    std::unique_ptr<Canceller> canceller;
    std::unique_ptr<Watch> watch;
};
