// Ends the program in order on SIGTERM or SIGINT. The handler only notes the signal
// and wakes a thread of ours, which cancels the database call in progress (a long
// statement, a wait on a locked row, a commit) and goes on cancelling any that starts
// until the GUI thread acts. A timer on the GUI thread acts on the signal from
// whichever event loop runs at the time (the main loop, a prompt's or message box's
// modal loop, a progress window's refresh): it rolls back the run in progress,
// detaches the database, says why on stderr and ends the process with 128 + the
// signal's number, which thus always means that nothing of the run was committed.
// Once the unattended run has committed, the process ends with the run's own status
// instead. An attach waits on the server with no event loop running: a signal noted
// before or during it, with nothing started, ends the process at once. A second
// signal ends the process at once.
#pragma once

#include <memory>

class wxTimer;

class SignalShutdown
{
public:
    SignalShutdown();
    ~SignalShutdown();
    SignalShutdown(const SignalShutdown&) = delete;
    SignalShutdown& operator=(const SignalShutdown&) = delete;

    // Catches the signals, starts the thread that cancels database calls and starts
    // watching for them; call once the toolkit is up and before any database is
    // attached.
    void start();

    // Installs the handlers (also for a signal ignored from the start), keeps the
    // database library from shutting its engine down on these signals, and keeps an
    // attach from beginning once a signal is noted.
    static void catchSignals();
    // The first signal caught, or 0.
    static int caughtSignal();
    // The unattended run has committed: a signal from now on ends the process with
    // status, the run's own.
    static void noteRunCommitted(int status);
    // What ending on a caught signal does, once the GUI thread has noticed it; never
    // returns. runRolledBack: the run in progress has been rolled back already (its
    // call was cancelled).
    [[noreturn]] static void endProcess(int signal, bool runRolledBack = false);

private:
    class Watch;
    class Canceller;
    std::unique_ptr<Canceller> canceller;
    std::unique_ptr<Watch> watch;
};
