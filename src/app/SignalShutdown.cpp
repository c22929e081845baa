#include "app/SignalShutdown.h"

#include "database/DatabaseConnection.h"

#include <ibpp.h>

#include <wx/timer.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace
{
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written by a signal handler");
// When the first signal was caught (CLOCK_MONOTONIC, ns); 0 until then.
std::atomic<std::int64_t> caughtAtNs{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "written by a signal handler");

// Where the run's commit stands. Once committed, a signal no longer means "nothing
// committed".
enum CommitState : int
{
    noCommit,
    commitUnderWay,
    runCommitted,
};
std::atomic<int> commitState{noCommit};
// The run's own status, read only once commitState says committed.
std::atomic<int> committedStatus{0};

// Set by the GUI thread once its rollback has answered: from then on the process ends
// by this time at the latest (CLOCK_MONOTONIC, ns; 0 until then), with this cause. What
// is left (the detach, the library's shutdown) only tidies up, and the embedded engine
// has been seen to spin in its detach for longer than the time limit.
std::atomic<std::int64_t> tidyingEndsAtNs{0};
std::atomic<int> tidyingEndCause{0};

// The write ends of the pipes that wake our threads; -1 while there is none.
std::atomic<int> wakeCanceller{-1};
std::atomic<int> wakeTimeLimit{-1};

// Held by the canceller while it cancels, and by the GUI thread when it starts to act:
// from then on no call of the ending (rollback, detach) is cancelled.
std::mutex cancelling;
bool acting = false;

// How often the event loops look for a caught signal, and the canceller for a long call.
constexpr int watchIntervalMs = 100;
// A call cancelled only once it has run this long: most calls take well under a
// millisecond, and a cancel that arrives just as a call ends can swallow the next one.
constexpr unsigned longCallMs = 1000;
// How long the detach and the library's shutdown may take once the run is rolled back.
constexpr int tidyingLimitMs = 3000;

std::int64_t monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

const char* signalName(int signal)
{
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal";
}

// A line for stderr built and written without stdio: it is also written by a signal
// handler and by the time limit's thread, which may take no lock another thread holds.
class EndLine
{
public:
    EndLine& operator<<(const char* text)
    {
        while (*text && length < sizeof buffer)
            buffer[length++] = *text++;
        return *this;
    }
    EndLine& operator<<(int number)
    {
        char digits[12];
        int count = 0;
        do
            digits[count++] = char('0' + number % 10);
        while ((number /= 10) > 0 && count < 11);
        while (count > 0 && length < sizeof buffer)
            buffer[length++] = digits[--count];
        return *this;
    }
    void write() const
    {
        const ssize_t written = ::write(STDERR_FILENO, buffer, length);
        (void)written;
    }

private:
    char buffer[400];
    size_t length = 0;
};

enum class EndCause
{
    nothingOpen,  // no run was open, or the signal came after its commit
    rolledBack,   // the run in progress was rolled back
    timeLimit,    // the process did not end in order in time
};

// Says on stderr how the process ends and ends it: 128 + the signal when nothing of the
// run was committed, the run's own status once it was, or commitOutcomeUnknownStatus
// when its commit had not answered. Only atomics, write and _exit: safe in a signal
// handler and on any thread.
[[noreturn]] void sayAndEnd(int signal, EndCause cause)
{
    int status = 128 + signal;
    EndLine line;
    line << "quarnello: ended by " << signalName(signal);
    const int state = commitState.load();
    if (state == runCommitted)
    {
        status = committedStatus.load();
        line << " after the run had been committed";
    }
    else if (state == commitUnderWay)
    {
        // Only the time limit ends the process while a commit runs.
        status = SignalShutdown::commitOutcomeUnknownStatus;
        line << " while the run was being committed; the commit had not answered within "
             << SignalShutdown::endLimitSeconds
             << " seconds, so whether the run was committed is unknown";
    }
    else if (cause == EndCause::timeLimit)
    {
        line << "; the program had not ended in order within " << SignalShutdown::endLimitSeconds
             << " seconds and was ended at once; nothing of the run was committed";
    }
    else if (cause == EndCause::rolledBack)
    {
        line << "; the run in progress was rolled back, nothing of it committed";
    }
    line << "\n";
    // Another way out may be under way (the GUI thread, the time limit, a handler): the
    // first one says why. Should it not end the process after all, this one does.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true))
    {
        const timespec wait = {2, 0};
        nanosleep(&wait, nullptr);
        _exit(status);
    }
    line.write();
    _exit(status);
}

// Says why on stderr and ends the process at once; safe in a signal handler.
[[noreturn]] void endAtOnce(const char* why, int signal)
{
    EndLine line;
    line << "quarnello: ended by " << signalName(signal) << why << "\n";
    line.write();
    _exit(128 + signal);
}

// An attach that the server never answers keeps the GUI thread from every event loop;
// while it waits, or is about to, there is nothing to roll back. Safe in a signal
// handler.
void endIfAttaching(int signal)
{
    if (DatabaseConnection::attachingWithNothingStarted())
        endAtOnce(" while connecting to the database", signal);
}

// On the GUI thread, as an attach is about to wait: a signal noted before it ends the
// process as one during it does.
void endIfNotedBeforeAttach()
{
    if (const int signal = caught.load())
        endIfAttaching(signal);
}

void wake(const std::atomic<int>& pipe)
{
    const int fd = pipe.load();
    if (fd >= 0)
    {
        const ssize_t written = write(fd, "!", 1);
        (void)written;
    }
}

extern "C" void onSignal(int signal)
{
    const int savedErrno = errno;
    // The run is committed: nothing is at stake any more.
    if (commitState.load() == runCommitted)
        sayAndEnd(signal, EndCause::nothingOpen);
    int none = 0;
    if (caught.compare_exchange_strong(none, signal))
    {
        caughtAtNs = monotonicNs();
        endIfAttaching(signal);
        wake(wakeCanceller);
        wake(wakeTimeLimit);
    }
    else if (commitState.load() == commitUnderWay)
    {
        // Ending now would leave the commit's outcome unknown; its answer is near, and
        // the time limit bounds the wait.
        EndLine line;
        line << "quarnello: " << signalName(signal)
             << " again; waiting for the commit under way to answer\n";
        line.write();
    }
    else
    {
        // The first one has not been acted on (the program may be stuck in a database
        // call): the user insists.
        endAtOnce("; second signal, ending at once", signal);
    }
    errno = savedErrno;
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

// A pipe through which the signal handler wakes one of our threads, and the end of the
// program lets it go.
class WakePipe
{
public:
    explicit WakePipe(std::atomic<int>& slot) : slot(slot)
    {
        if (pipe2(fds, O_CLOEXEC) == 0)
            slot = fds[1];
    }
    ~WakePipe()
    {
        if (fds[0] < 0)
            return;
        slot = -1;
        close(fds[0]);
        close(fds[1]);
    }
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    bool open() const { return fds[0] >= 0; }
    void letGo()
    {
        const ssize_t written = write(fds[1], "q", 1);
        (void)written;
    }
    // Until a signal is caught (true; also one caught before the pipe was made) or the
    // program lets the thread go (false).
    bool waitForSignal()
    {
        for (;;)
        {
            if (caught.load())
                return true;
            char byte = 0;
            const ssize_t count = read(fds[0], &byte, 1);
            if (count == 0 || (count > 0 && byte == 'q') || (count < 0 && errno != EINTR))
                return false;
        }
    }
    // Waits at most ms; true when the program lets the thread go.
    bool letGoWithin(int ms)
    {
        pollfd ready = {fds[0], POLLIN, 0};
        if (poll(&ready, 1, ms) <= 0)
            return false;
        char byte = 0;
        return read(fds[0], &byte, 1) != 1 || byte == 'q';
    }

private:
    std::atomic<int>& slot;
    int fds[2] = {-1, -1};
};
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

namespace
{
// Base of the threads that the first signal wakes: run() begins once it is caught, and
// not at all when the program ends first.
class WokenThread
{
public:
    explicit WokenThread(std::atomic<int>& slot) : pipe(slot) {}
    virtual ~WokenThread() = default;
    WokenThread(const WokenThread&) = delete;
    WokenThread& operator=(const WokenThread&) = delete;

protected:
    void begin()
    {
        if (pipe.open())
            thread = std::thread([this] {
                if (pipe.waitForSignal())
                    run();
            });
    }
    void end()
    {
        if (!thread.joinable())
            return;
        pipe.letGo();
        thread.join();
    }
    virtual void run() = 0;

    WakePipe pipe;

private:
    std::thread thread;
};
} // namespace

// Cancels a database call that has run for a while once a signal is caught: the GUI
// thread may be in a call that does not return for a long time (a slow statement, a
// wait on a row another transaction holds) and acts on the signal only after it. The
// client library's cancel is no call for a signal handler, so the handler wakes this
// thread.
class SignalShutdown::Canceller : public WokenThread
{
public:
    Canceller() : WokenThread(wakeCanceller) { begin(); }
    ~Canceller() override { end(); }

private:
    void run() override
    {
        for (;;)
        {
            {
                std::lock_guard<std::mutex> hold(cancelling);
                if (acting)
                    return;
                IBPP::CancelLongCalls(longCallMs);
            }
            if (pipe.letGoWithin(watchIntervalMs))
                return;
        }
    }
};

// Ends the process endLimitSeconds after the first signal, whatever the GUI thread and
// the database are doing then: no call is certain to return (a request lost on the
// way to the server, an engine that spins in its detach). Takes no lock and calls no
// stdio, since the thread it must not wait for may hold one.
class SignalShutdown::TimeLimit : public WokenThread
{
public:
    TimeLimit() : WokenThread(wakeTimeLimit) { begin(); }
    ~TimeLimit() override { end(); }

private:
    void run() override
    {
        std::int64_t from = caughtAtNs.load();
        if (from == 0)
            from = monotonicNs();
        const std::int64_t deadline = from + std::int64_t(endLimitSeconds) * 1000000000;
        for (;;)
        {
            // Woken again once the rollback has answered.
            std::int64_t endAt = deadline;
            EndCause cause = EndCause::timeLimit;
            const std::int64_t tidyingEndsAt = tidyingEndsAtNs.load();
            if (tidyingEndsAt != 0 && tidyingEndsAt < deadline)
            {
                endAt = tidyingEndsAt;
                cause = EndCause(tidyingEndCause.load());
            }
            const std::int64_t left = endAt - monotonicNs();
            if (left <= 0)
                sayAndEnd(caught.load(), cause);
            if (pipe.letGoWithin(int(left / 1000000) + 1))
                return;
        }
    }
};

SignalShutdown::SignalShutdown() = default;

SignalShutdown::~SignalShutdown()
{
    // The program is ending by itself, yet a signal came: say so, with the status it
    // gives (a committed run keeps its own).
    if (const int signal = caughtSignal())
        sayAndEnd(signal, EndCause::nothingOpen);
}

void SignalShutdown::start()
{
    timeLimit = std::make_unique<TimeLimit>();
    canceller = std::make_unique<Canceller>();
    // The library installs its own handlers on its first attach and calls these from
    // them; on its own it would shut the engine down under the running program.
    IBPP::KeepEngineOnSignals();
    catchSignals();
    watch = std::make_unique<Watch>();
    watch->Start(watchIntervalMs);
}

void SignalShutdown::catchSignals()
{
    DatabaseConnection::setBeforeAttachWait(endIfNotedBeforeAttach);
    catchSignal(SIGTERM);
    catchSignal(SIGINT);
}

int SignalShutdown::caughtSignal()
{
    return caught.load();
}

SignalShutdown::Commit::Commit(int statusIfCommitted)
{
    committedStatus = statusIfCommitted;
    commitState = commitUnderWay;
    // A signal noted before the commit was asked for: the run is abandoned.
    if (const int signal = caught.load())
    {
        commitState = noCommit;
        endProcess(signal);
    }
}

SignalShutdown::Commit::~Commit()
{
    if (!committed)
        commitState = noCommit;
}

void SignalShutdown::Commit::done()
{
    committed = true;
    commitState = runCommitted;
}

void SignalShutdown::noteRunStarted()
{
    commitState = noCommit;
}

void SignalShutdown::endProcess(int signal, bool runRolledBack)
{
    {
        std::lock_guard<std::mutex> hold(cancelling);
        acting = true;
    }
    DatabaseConnection& connection = DatabaseConnection::getInstance();
    runRolledBack = runRolledBack || connection.hasStartedTransaction();
    connection.rollbackForExit();
    // The database, the only state that outlives the process, is in order now; the
    // rest may take a little longer, not the whole time limit.
    const EndCause cause = runRolledBack ? EndCause::rolledBack : EndCause::nothingOpen;
    tidyingEndCause = int(cause);
    tidyingEndsAtNs = monotonicNs() + std::int64_t(tidyingLimitMs) * 1000000;
    wake(wakeTimeLimit);
    connection.detachForExit();
    IBPP::ShutdownClient(5000);
    // The windows and the toolkit are left as they are.
    sayAndEnd(signal, cause);
}
