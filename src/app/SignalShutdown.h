// Ends the program in order on SIGTERM or SIGINT. The handler only notes the signal;
// a timer on the GUI thread acts on it from whichever event loop runs at the time (the
// main loop, a prompt's or message box's modal loop, a progress window's refresh), so
// no database call is ever cut in half: it rolls back the run in progress, detaches
// the database, says why on stderr and ends the process with 128 + the signal's
// number. A second signal ends the process at once.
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

    // Catches the signals and starts watching for them; call once the toolkit is up
    // and before any database is attached.
    void start();

    // Installs the handlers (also for a signal ignored from the start) and keeps the
    // database library from shutting its engine down on these signals.
    static void catchSignals();
    // The first signal caught, or 0.
    static int caughtSignal();
    // What ending on a caught signal does, once the GUI thread has noticed it; never
    // returns.
    [[noreturn]] static void endProcess(int signal);

private:
    class Watch;
    std::unique_ptr<Watch> watch;
};
