#include "app/SignalShutdown.h"

#include "database/DatabaseConnection.h"

#include <ibpp.h>

#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace
{
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written by a signal handler");
// The write end of the pipe that wakes the canceller; -1 while there is none.
std::atomic<int> wakeCanceller{-1};
// The status of the committed unattended run; -1 while nothing of it is committed.
std::atomic<int> committedStatus{-1};

// Held by the canceller while it cancels, and by the GUI thread when it starts to act:
// from then on no call of the ending (rollback, detach) is cancelled.
std::mutex cancelling;
bool acting = false;

// How often the event loops look for a caught signal, and the canceller cancels again.
constexpr int watchIntervalMs = 100;
// How long the end of the process waits for the database to detach.
constexpr int detachLimitSeconds = 20;

// Says on stderr how the process ends and ends it: 128 + the signal, or the status of
// the committed run.
[[noreturn]] void sayAndExit(int signal, bool runRolledBack);

// Says why on stderr and ends the process at once; safe in a signal handler.
template <size_t N>
[[noreturn]] void endAtOnce(const char (&text)[N], int signal)
{
    const ssize_t written = write(STDERR_FILENO, text, N - 1);
    (void)written;
    _exit(128 + signal);
}

// An attach that the server never answers keeps the GUI thread from every event loop;
// while it waits, or is about to, there is nothing to roll back. Safe in a signal
// handler.
void endIfAttaching(int signal)
{
    if (!DatabaseConnection::attachingWithNothingStarted())
        return;
    if (signal == SIGINT)
        endAtOnce("quarnello: ended by SIGINT while connecting to the database\n", signal);
    endAtOnce("quarnello: ended by SIGTERM while connecting to the database\n", signal);
}

// On the GUI thread, as an attach is about to wait: a signal noted before it ends the
// process as one during it does.
void endIfNotedBeforeAttach()
{
    if (const int signal = caught.load())
        endIfAttaching(signal);
}

extern "C" void onSignal(int signal)
{
    int none = 0;
    if (caught.compare_exchange_strong(none, signal))
    {
        endIfAttaching(signal);
        const int wake = wakeCanceller.load();
        if (wake >= 0)
        {
            const ssize_t written = write(wake, "!", 1);
            (void)written;
        }
        return;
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

// The thread that cancels the database call in progress once a signal is caught: the
// GUI thread may be in a call that does not return for a long time (a slow statement,
// a wait on a row another transaction holds) and acts on the signal only after it. The
// client library's cancel is no call for a signal handler, so the handler wakes this
// thread through a pipe. A cancel with no call in progress does nothing, and a call
// may begin just after one: the thread cancels again at every interval until the GUI
// thread acts.
class SignalShutdown::Canceller
{
public:
    Canceller()
    {
        if (pipe2(wake, O_CLOEXEC) != 0)
            return;
        wakeCanceller = wake[1];
        thread = std::thread([this] { run(); });
    }
    ~Canceller()
    {
        if (wake[1] < 0)
            return;
        wakeCanceller = -1;
        const ssize_t written = write(wake[1], "q", 1);
        (void)written;
        thread.join();
        close(wake[0]);
        close(wake[1]);
    }
    Canceller(const Canceller&) = delete;
    Canceller& operator=(const Canceller&) = delete;

private:
    void run()
    {
        char byte = 0;
        while (read(wake[0], &byte, 1) < 0)
        {
        }
        if (byte != '!')
            return;  // the program ends without a signal
        for (;;)
        {
            {
                std::lock_guard<std::mutex> hold(cancelling);
                if (acting)
                    return;
                IBPP::CancelCallsInProgress();
            }
            pollfd quit = {wake[0], POLLIN, 0};
            if (poll(&quit, 1, watchIntervalMs) > 0)
                return;
        }
    }

    int wake[2] = {-1, -1};
    std::thread thread;
};

SignalShutdown::SignalShutdown() = default;

SignalShutdown::~SignalShutdown() = default;

void SignalShutdown::start()
{
    canceller = std::make_unique<Canceller>();
    catchSignals();
    watch = std::make_unique<Watch>();
    watch->Start(watchIntervalMs);
}

void SignalShutdown::catchSignals()
{
    // The library installs its own handlers on its first attach and calls these from
    // them; on its own it would shut the engine down under the running program.
    IBPP::KeepEngineOnSignals();
    DatabaseConnection::setBeforeAttachWait(endIfNotedBeforeAttach);
    catchSignal(SIGTERM);
    catchSignal(SIGINT);
}

int SignalShutdown::caughtSignal()
{
    return caught.load();
}

void SignalShutdown::noteRunCommitted(int status)
{
    committedStatus = status;
}

void SignalShutdown::endProcess(int signal, bool runRolledBack)
{
    {
        std::lock_guard<std::mutex> hold(cancelling);
        acting = true;
    }
    DatabaseConnection& connection = DatabaseConnection::getInstance();
    // The detach rolls back a run still open.
    runRolledBack = runRolledBack || connection.hasStartedTransaction();
    // The engine was seen, once, to spin inside its detach after a signal and never
    // return. Nothing uncommitted outlives the process whether or not the detach ends,
    // so the end waits for it a while only.
    std::thread([signal, runRolledBack] {
        std::this_thread::sleep_for(std::chrono::seconds(detachLimitSeconds));
        sayAndExit(signal, runRolledBack);
    }).detach();
    connection.detachForExit();
    IBPP::ShutdownClient(5000);
    sayAndExit(signal, runRolledBack);
}

namespace
{
void sayAndExit(int signal, bool runRolledBack)
{
    // The detach and its time limit may both get here: one of them ends the process.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true))
        for (;;)
            pause();
    // 128 + the signal's number says that nothing of the run was committed: a script
    // may run it again. A committed run keeps its own status.
    int status = 128 + signal;
    if (committedStatus >= 0)
    {
        status = committedStatus;
        std::fprintf(stderr, "quarnello: ended by %s after the run had been committed\n",
                     signalName(signal));
    }
    else
    {
        std::fprintf(stderr, "quarnello: ended by %s%s\n", signalName(signal),
                     runRolledBack ? "; the run in progress was rolled back, nothing of it committed"
                                   : "");
    }
    // The windows and the toolkit are left as they are: the database, the only state
    // that outlives the process, is in order.
    std::fflush(nullptr);
    std::_Exit(status);
}
} // namespace
