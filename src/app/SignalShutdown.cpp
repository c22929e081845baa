#include "app/SignalShutdown.h"

#include "database/DatabaseConnection.h"

#include <ibpp.h>

#include <wx/timer.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <signal.h>
#include <unistd.h>

namespace
{
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written by a signal handler");

// How often the event loops look for a caught signal.
constexpr int watchIntervalMs = 100;

// Says why on stderr and ends the process at once; safe in a signal handler.
template <size_t N>
[[noreturn]] void endAtOnce(const char (&text)[N], int signal)
{
    const ssize_t written = write(STDERR_FILENO, text, N - 1);
    (void)written;
    _exit(128 + signal);
}

extern "C" void onSignal(int signal)
{
    int none = 0;
    if (caught.compare_exchange_strong(none, signal))
    {
        // An attach that the server never answers keeps the GUI thread from every
        // event loop; while it waits there is nothing to roll back.
        if (!DatabaseConnection::attachingWithNothingStarted())
            return;
        if (signal == SIGINT)
            endAtOnce("quarnello: ended by SIGINT while connecting to the database\n", signal);
        endAtOnce("quarnello: ended by SIGTERM while connecting to the database\n", signal);
    }
    // The first one has not been acted on (the program may be stuck in a database
    // call): the user insists.
    endAtOnce("quarnello: second signal; ending at once\n", signal);
}

// Also when the signal was ignored from the start: a script's background job ignores
// SIGINT, and yet "kill -INT" is how such a script stops it.
void catchSignal(int signal)
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

const char* signalName(int signal)
{
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal";
}
} // namespace

class SignalShutdown::Watch : public wxTimer
{
public:
    void Notify() override
    {
        if (const int signal = caughtSignal())
            endProcess(signal);
    }
};

SignalShutdown::SignalShutdown() = default;

SignalShutdown::~SignalShutdown() = default;

void SignalShutdown::start()
{
    catchSignals();
    watch = std::make_unique<Watch>();
    watch->Start(watchIntervalMs);
}

void SignalShutdown::catchSignals()
{
    // The library installs its own handlers on its first attach and calls these from
    // them; on its own it would shut the engine down under the running program.
    IBPP::KeepEngineOnSignals();
    catchSignal(SIGTERM);
    catchSignal(SIGINT);
}

int SignalShutdown::caughtSignal()
{
    return caught.load();
}

void SignalShutdown::endProcess(int signal)
{
    const bool runRolledBack = DatabaseConnection::getInstance().detachForExit();
    IBPP::ShutdownClient(5000);
    std::fprintf(stderr, "quarnello: ended by %s%s\n", signalName(signal),
                 runRolledBack ? "; the run in progress was rolled back, nothing of it committed"
                               : "");
    // The windows and the toolkit are left as they are: the database, the only state
    // that outlives the process, is in order.
    std::fflush(nullptr);
    std::_Exit(128 + signal);
}
