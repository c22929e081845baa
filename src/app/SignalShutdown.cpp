#include "app/SignalShutdown.h"

#include "app/HangUpWatch.h"
#include "app/LaunchSignals.h"
#include "app/LostDisplay.h"
#include "database/DatabaseConnection.h"

#include <ibpp.h>

#include <wx/timer.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace
{
// The first signal and when it arrived, in one word so that both are noted at once: the
// time (CLOCK_MONOTONIC, microseconds) from bit 8 up, the signal's number below; 0
// until then.
std::atomic<std::uint64_t> firstSignal{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "written by a signal handler");

std::uint64_t signalArrival(int signal, std::int64_t atNs)
{
    return std::uint64_t(atNs / 1000) << 8 | std::uint64_t(signal & 0xff);
}

int signalOf(std::uint64_t arrival)
{
    return int(arrival & 0xff);
}

std::int64_t arrivalNs(std::uint64_t arrival)
{
    return std::int64_t(arrival >> 8) * 1000;
}

// What the program has committed since it started, and the commit under way, in one
// word, so that every way out reads it once: flags below, and from bit 8 up the status
// that closing the window would give. Written by the GUI thread alone.
enum CommitFlags : int
{
    commitUnderWay = 1,
    runsCommitUnderWay = 2,  // the commit under way is a run's
    runCommitted = 4,        // a run's commit has answered "committed"
    changesCommitted = 8,    // another commit has
};
constexpr int statusShift = 8;
std::atomic<int> commits{0};
static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");
// How many commits have answered "committed".
std::atomic<int> commitsMade{0};

// What the program had committed in state, as the lines of the end say it; nullptr for
// nothing.
const char* whatWasCommitted(int state)
{
    if (state & runCommitted)
        return (state & changesCommitted) ? "a run and other changes" : "a run";
    return (state & changesCommitted) ? "changes" : nullptr;
}

int statusAtClose(int state)
{
    return state >> statusShift;
}

int withStatusAtClose(int state, int status)
{
    return (state & ((1 << statusShift) - 1)) | ((status & 0xff) << statusShift);
}

// Why the process ends, unless a commit was under way.
enum class EndCause : int
{
    timeLimit,  // the program had not ended in order in time
    nothingOpen,
    runRolledBack,      // the run in progress was rolled back
    changesRolledBack,  // other changes in progress were
    secondSignal,
    whileConnecting,
};
// Given by the GUI thread once its rollback has answered, for the time limit to give
// if the rest of the end (the detach) outlasts it.
std::atomic<int> causeAtTimeLimit{int(EndCause::timeLimit)};
// The work in progress is a run (see SignalShutdown::RunInProgress).
std::atomic<bool> runInProgress{false};
// A call of the work in progress was cancelled by the signal.
std::atomic<bool> cancelledACall{false};

// The display whose loss ends the process (for its line) and when the loss was found
// (CLOCK_MONOTONIC, ns), both set once before displayLost, and whether it is lost. The
// loss is noted once, under noting, by the first to find it: the watch over the
// connection or the GUI thread; whoever finds it next waits there until it is noted.
char lostDisplay[100] = "";
std::atomic<std::int64_t> lossAtNs{0};
std::atomic<bool> displayLost{false};
std::mutex noting;
// A signal sent to a process group reaches the X server of the group too (xvfb-run's,
// a service's), whose hang-up may be seen here before the signal has been taken (see
// signalTakenSoFar): one that arrived before the loss was found decides the end, and so
// does one that arrives within this long after it, while the program has not ended yet.
// The end never waits for one.
constexpr int signalWithTheLossMs = 300;
// SIGHUP is one of ours unless it was ignored from the start (nohup).
std::atomic<bool> hangUpCaught{false};

// A real-time signal of our own that the time limit's timer raises.
int timeLimitSignal = 0;
timer_t timeLimit;
bool timeLimitMade = false;
// Posted when a signal is noted, to let the canceller go.
sem_t wakeCanceller;

// The thread that takes the signals as they arrive (takeSignals), and a real-time
// signal of our own that asks it to answer once it has taken every signal sent before:
// the kernel hands a thread the lowest-numbered pending signal first, so ours, which
// are lower, come out ahead of it. Answers go by the number sent with the request.
pthread_t taker;
std::atomic<bool> takerRuns{false};
int takenSoFarSignal = 0;
std::atomic<int> takenSoFarAsked{0};
std::atomic<int> takenSoFarAnswered{0};
// How long a thread waits for that answer at most: only a taker that is ending the
// process itself takes longer, and the process ends meanwhile.
constexpr int takenSoFarLimitMs = 2000;

// Held by the canceller while it cancels, and by the GUI thread when it starts to end
// the process: from then on no call of the ending (rollback, detach) is cancelled.
std::mutex cancelling;
bool acting = false;

// How often the event loops look for a caught signal, and the canceller for a long call.
constexpr int watchIntervalMs = 100;
// A call is cancelled only once it has run this long: most calls take well under a
// millisecond, and a cancel that arrives just as a call ends can swallow the next one.
constexpr unsigned longCallMs = 1000;
// How long the detach and the library's shutdown may take once the run is rolled back:
// the embedded engine has been seen to spin in its detach past the time limit.
constexpr int tidyingLimitMs = 3000;

std::int64_t monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

const char* signalName(int signal)
{
    switch (signal)
    {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

// A line for stderr built and written without stdio: it is written from signal
// handlers, which may take no lock another thread holds.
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
    // Within a second at most: a pipe that nobody empties would hold the end up for ever
    // (and one that nobody reads any more would end the process on SIGPIPE).
    void write() const
    {
        pollfd out = {STDERR_FILENO, POLLOUT, 0};
        if (poll(&out, 1, 1000) == 1 && out.revents == POLLOUT)
        {
            const ssize_t written = ::write(STDERR_FILENO, buffer, length);
            (void)written;
        }
    }

private:
    char buffer[600];
    size_t length = 0;
};

// Sets the time limit ms from now; with sooner, only if that brings it forward (or it
// is not set). Safe in a signal handler.
void setTimeLimit(int ms, bool sooner = false)
{
    if (!timeLimitMade)
        return;
    itimerspec left = {};
    if (sooner && timer_gettime(timeLimit, &left) == 0
        && (left.it_value.tv_sec != 0 || left.it_value.tv_nsec != 0)
        && left.it_value.tv_sec * 1000 + left.it_value.tv_nsec / 1000000 <= ms)
        return;
    itimerspec limit = {};
    limit.it_value.tv_sec = ms / 1000;
    limit.it_value.tv_nsec = long(ms % 1000) * 1000000;
    timer_settime(timeLimit, 0, &limit, nullptr);
}

// The signals this module handles: blocked in every thread but the one that takes them.
// Not a SIGHUP that is ignored (nohup): blocked, it would wait for whoever unblocks it
// rather than be dropped as it comes.
sigset_t ourSignals()
{
    sigset_t ours;
    sigemptyset(&ours);
    sigaddset(&ours, SIGTERM);
    sigaddset(&ours, SIGINT);
    if (hangUpCaught.load())
        sigaddset(&ours, SIGHUP);
    sigaddset(&ours, timeLimitSignal);
    sigaddset(&ours, takenSoFarSignal);
    return ours;
}

// What the process ends with at once, the GUI thread's work left undone: the database
// rolls back what is not committed as the connection goes. Safe in a signal handler.
void sayWhatGoesWithTheConnection(EndLine& line, bool committedBefore)
{
    if (runInProgress.load())
        line << "; the run in progress is rolled back by the database as the connection goes, "
                "nothing of it committed";
    else if (IBPP::ChangesInProgress())
        line << "; the changes in progress are rolled back by the database as the connection "
                "goes, nothing of them committed";
    else if (!committedBefore)
        line << "; nothing was committed";
}

// The signal that came with the loss of the display, or 0, on a thread that blocks
// ours (endNow's): one that arrived before the loss was found or within
// signalWithTheLossMs after it, as far as is known now: one taken by then, or one that
// has arrived and waits to be taken (which, the process ending, never will be). Never
// waits for one. Only atomics and sigpending: safe in a signal handler.
int signalWithTheLoss()
{
    const std::int64_t until = lossAtNs.load() + std::int64_t(signalWithTheLossMs) * 1000000;
    // A signal that came later than that came after the loss, which decides.
    if (const std::uint64_t first = firstSignal.load())
        return arrivalNs(first) <= until ? signalOf(first) : 0;
    const std::int64_t now = monotonicNs();
    if (now > until)
        return 0;
    sigset_t pending;
    if (sigpending(&pending) == 0)
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            if (sigismember(&pending, signal) && (signal != SIGHUP || hangUpCaught.load()))
            {
                std::uint64_t none = 0;
                firstSignal.compare_exchange_strong(none, signalArrival(signal, now));
                const std::uint64_t first = firstSignal.load();
                return arrivalNs(first) <= until ? signalOf(first) : 0;
            }
    return 0;
}

// The one way out: says on stderr how the process ends and ends it, with the status the
// commits' state gives. signal 0: the display was lost, and no signal has come since
// (one that has is the end's cause). Only atomics, write and _exit: safe in a signal
// handler.
[[noreturn]] void endNow(int signal, EndCause cause, int state)
{
    // Another way out that comes now (a handler on this thread included) waits for this
    // one, which ends the process within a second.
    const sigset_t ours = ourSignals();
    pthread_sigmask(SIG_BLOCK, &ours, nullptr);
    static std::atomic<bool> ending{false};
    if (ending.exchange(true))
        for (;;)
            pause();
    // Once the display is lost, the signal that decides is one that came before the
    // loss or with it (signalWithTheLoss); one that came later only hastened the end.
    const int hastenedBy = signal;
    if (signal == 0 || displayLost.load())
        signal = signalWithTheLoss();

    // One sentence: what was under way, what had been committed before, what became
    // of the work in progress.
    const bool committedBefore = state & (runCommitted | changesCommitted);
    // Losing the display is a failure of the session, whatever it committed.
    int status = signal == 0 ? 1 : committedBefore ? statusAtClose(state) : 128 + signal;
    EndLine line;
    line << "quarnello: ended by ";
    if (signal == 0)
        line << "the loss of the display " << lostDisplay;
    else
        line << signalName(signal);
    const bool runsCommit = state & runsCommitUnderWay;
    if (state & commitUnderWay)
    {
        // Only the time limit ends the process while a commit runs.
        status = SignalShutdown::commitOutcomeUnknownStatus;
        line << (runsCommit ? " while the run was being committed"
                            : " while changes were being committed");
    }
    else if (cause == EndCause::whileConnecting)
        line << " while connecting to the database";
    if (committedBefore)
    {
        const bool saidWhile = (state & commitUnderWay) || cause == EndCause::whileConnecting;
        line << (saidWhile ? ", after " : " after ") << whatWasCommitted(state)
             << " had been committed";
    }
    if (state & commitUnderWay)
    {
        line << "; the commit had not answered within " << SignalShutdown::endLimitSeconds
             << (runsCommit ? " seconds, so whether the run was committed is unknown"
                            : " seconds, so whether they were committed is unknown");
    }
    else if (cause == EndCause::timeLimit)
    {
        line << "; the program had not ended in order within "
             << SignalShutdown::endLimitSeconds << " seconds and was ended at once";
        sayWhatGoesWithTheConnection(line, committedBefore);
    }
    else if (cause == EndCause::runRolledBack || cause == EndCause::changesRolledBack)
    {
        line << (cause == EndCause::runRolledBack
                     ? "; the run in progress was rolled back, nothing of it committed"
                     : "; the changes in progress were rolled back, nothing of them committed");
        if (cancelledACall.load())
            line << (signal == 0 ? " (the loss of the display cancelled the database call under way)"
                                 : " (the signal cancelled the database call under way)");
    }
    else if (cause == EndCause::secondSignal)
    {
        // After a loss, no signal decided the end: the loss's end was under way.
        if (signal == 0)
            line << "; hastened by " << signalName(hastenedBy) << ", ending at once";
        else
            line << "; second signal, ending at once";
        sayWhatGoesWithTheConnection(line, committedBefore);
    }
    line << "\n";
    line.write();
    _exit(status);
}

// What the first signal sets going, on any thread, once it is noted. Safe in a signal
// handler.
void actOnFirstSignal(int signal, int state)
{
    IBPP::StopNewCalls();
    // Sooner only: a lost display may have set it already.
    setTimeLimit(SignalShutdown::endLimitSeconds * 1000, true);
    // An attach that the server never answers keeps the GUI thread from every event
    // loop; while it waits there is nothing to roll back.
    if (DatabaseConnection::attachingWithNothingStarted())
        endNow(signal, EndCause::whileConnecting, state);
    sem_post(&wakeCanceller);
}

// Notes a signal as it arrives, whatever the GUI thread is doing (on the thread that
// takes the signals, or in a handler on a thread that let one through): the first is the
// request to end, acted on from the GUI thread; a later one repeats it or insists. Safe
// in a signal handler.
void noteSignal(int signal)
{
    const int state = commits.load();
    const std::int64_t now = monotonicNs();
    std::uint64_t first = 0;
    if (firstSignal.compare_exchange_strong(first, signalArrival(signal, now)))
    {
        actOnFirstSignal(signal, state);
    }
    else if (now - arrivalNs(first) < std::int64_t(SignalShutdown::sameRequestMs) * 1000000)
    {
        // The same request again: coreutils timeout signals the program, then its group.
    }
    else if (state & commitUnderWay)
    {
        // Ending now would leave the commit's outcome unknown; its answer is near, and
        // the time limit bounds the wait.
        EndLine line;
        line << "quarnello: " << signalName(signal);
        if (signal == signalOf(first))
            line << " again";
        else
            line << " after " << signalName(signalOf(first));
        line << "; waiting for the commit under way to answer\n";
        line.write();
    }
    else
    {
        // The first one has not been acted on yet: the user insists.
        endNow(signal, EndCause::secondSignal, state);
    }
}

void answerTakenSoFar(int asked)
{
    int answered = takenSoFarAnswered.load();
    while (answered < asked && !takenSoFarAnswered.compare_exchange_weak(answered, asked))
    {
    }
}

// Only for a thread that lets our signals through after all (one that a library
// started with a mask of its own): the taker never runs them.
extern "C" void onSignal(int signal)
{
    const int savedErrno = errno;
    noteSignal(signal);
    errno = savedErrno;
}

// Until catchSignals: notes the first signal, and nothing else, so that it touches
// nothing that is not in place yet (see SignalShutdown::noteEarlySignals).
extern "C" void onEarlySignal(int signal)
{
    const int savedErrno = errno;
    std::uint64_t none = 0;
    firstSignal.compare_exchange_strong(none, signalArrival(signal, monotonicNs()));
    errno = savedErrno;
}

extern "C" void onTakenSoFar(int, siginfo_t* info, void*)
{
    answerTakenSoFar(info->si_value.sival_int);
}

extern "C" void onTimeLimit(int)
{
    const int signal = signalOf(firstSignal.load());
    if (signal != 0 || displayLost.load())
        endNow(signal, EndCause(causeAtTimeLimit.load()), commits.load());
}

void install(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// Takes our signals as they arrive, on a thread of its own, and notes each at once: a
// handler would run on a thread the kernel chooses, which may be the GUI thread held
// for seconds in a call that nothing interrupts (a detach or a commit of the engine on a
// busy disk), and the signal would be dated, and acted on, only once that call returns.
// Every other thread blocks them: they are blocked before any thread starts, and each
// thread inherits the mask of the one that starts it.
void* takeSignals(void*)
{
    for (;;)
    {
        // Made anew each time: SIGHUP joins them once it is caught.
        const sigset_t ours = ourSignals();
        siginfo_t info;
        const int signal = sigwaitinfo(&ours, &info);
        if (signal == takenSoFarSignal)
            answerTakenSoFar(info.si_value.sival_int);
        else if (signal == timeLimitSignal)
            onTimeLimit(signal);
        else if (signal > 0)
            noteSignal(signal);
    }
    return nullptr;
}

// On the GUI thread, as an attach is about to wait: a signal noted before it ends the
// process as one during it does.
void endIfNotedBeforeAttach()
{
    const int signal = signalOf(firstSignal.load());
    if (signal != 0 || displayLost.load())
        endNow(signal, EndCause::whileConnecting, commits.load());
}

// Tells the commits' state what each commit of the program does.
class CommitsOfTheWork final : public IBPP::CommitWatch
{
public:
    void CommitBegins() override
    {
        before = commits.load();
        commits = before | commitUnderWay | (runMarked ? runsCommitUnderWay : 0);
        // A signal, or the loss of the display, noted before the commit is asked for
        // abandons the work instead.
        const int signal = signalOf(firstSignal.load());
        if (signal != 0 || displayLost.load())
        {
            commits = before;
            SignalShutdown::endProcess(signal);
        }
    }
    void CommitAnswered(bool committed) override
    {
        int state = before;
        if (committed)
        {
            ++commitsMade;
            state |= runMarked ? runCommitted : changesCommitted;
            if (runMarked && runStatusAtClose >= 0)
                state = withStatusAtClose(state, runStatusAtClose);
        }
        commits = state;
        // The mark was for this commit alone.
        runMarked = false;
    }

    bool runMarked = false;     // the commit to come is a run's (SignalShutdown::RunCommit)
    int runStatusAtClose = -1;  // the status at close once it has committed; -1: unchanged

private:
    int before = 0;
};
CommitsOfTheWork commitsOfTheWork;
} // namespace

// Acts on a noted signal, or a loss of the display noted by the watch over its
// connection, from whichever event loop runs on the GUI thread.
class SignalShutdown::Watch : public wxTimer
{
public:
    void Notify() override
    {
        const int signal = caughtSignal();
        if (signal != 0 || displayLost.load())
            endProcess(signal);
    }
};

// Cancels a database call that has run for a while once a signal is noted: the GUI
// thread may be in a call that does not return for a long time (a slow statement, a
// wait on a row another transaction holds) and acts on the signal only after it. The
// client library's cancel is no call for a signal handler (where a signal may be noted),
// so noting it lets this thread go.
class SignalShutdown::Canceller
{
public:
    Canceller() : thread([this] { run(); }) {}
    ~Canceller()
    {
        stopping = true;
        sem_post(&wakeCanceller);
        thread.join();
    }
    Canceller(const Canceller&) = delete;
    Canceller& operator=(const Canceller&) = delete;

private:
    void run()
    {
        while (sem_wait(&wakeCanceller) != 0 && errno == EINTR)
        {
        }
        while (!stopping)
        {
            {
                std::lock_guard<std::mutex> hold(cancelling);
                if (acting)
                    return;
                if (IBPP::CancelLongCalls(longCallMs))
                    cancelledACall = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(watchIntervalMs));
        }
    }

    std::atomic<bool> stopping{false};
    std::thread thread;
};

SignalShutdown::SignalShutdown() = default;

SignalShutdown::~SignalShutdown()
{
    displayWatch.reset();
    // The program is ending by itself, yet a signal came (even one the taker has not yet
    // noted), or the display was lost (its work cut short since): say so, with the
    // status it gives.
    const int signal = signalTakenSoFar();
    if (signal != 0 || displayLost.load())
        endNow(signal, EndCause::nothingOpen, commits.load());
}

void SignalShutdown::start()
{
    catchSignals();
    canceller = std::make_unique<Canceller>();
    // The library installs its own handlers on its first attach and calls these from
    // them; on its own it would shut the engine down under the running program. No
    // thread lets the signals through to them (they go to the thread that takes them),
    // but a thread that a library starts with a mask of its own might.
    IBPP::KeepEngineOnSignals();
    watch = std::make_unique<Watch>();
    watch->Start(watchIntervalMs);
    displayWatch = watchForLostDisplay();
}

void SignalShutdown::catchSignals()
{
    static bool made = false;
    if (!made)
    {
        made = true;
        sem_init(&wakeCanceller, 0, 0);
        timeLimitSignal = SIGRTMIN + 2;
        install(timeLimitSignal, onTimeLimit);
        takenSoFarSignal = SIGRTMIN + 3;
        struct sigaction answer = {};
        answer.sa_sigaction = onTakenSoFar;
        sigemptyset(&answer.sa_mask);
        answer.sa_flags = SA_SIGINFO | SA_RESTART;
        sigaction(takenSoFarSignal, &answer, nullptr);
        sigevent event = {};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = timeLimitSignal;
        timeLimitMade = timer_create(CLOCK_MONOTONIC, &event, &timeLimit) == 0;
        IBPP::SetCommitWatch(&commitsOfTheWork);
        DatabaseConnection::setBeforeAttachWait(endIfNotedBeforeAttach);
        // A child made by fork has no taker to ask.
        pthread_atfork(nullptr, nullptr, [] { takerRuns = false; });
        // Nor does it block our signals, nor does any program the process starts.
        LaunchSignals::coverForkedChildren();
        // One noted while the libraries initialised is the request to end.
        if (const int early = caughtSignal())
            actOnFirstSignal(early, commits.load());
    }
    // Also when ignored by whoever started the program: a script's background job
    // ignores SIGINT, and yet "kill -INT" is how such a script stops it. (The taker
    // never runs these handlers: see onSignal.)
    install(SIGTERM, onSignal);
    install(SIGINT, onSignal);
    // nohup asks that the end of the terminal be ignored.
    struct sigaction hangUp = {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
    {
        install(SIGHUP, onSignal);
        hangUpCaught = true;
    }
    const sigset_t ours = ourSignals();
    pthread_sigmask(SIG_BLOCK, &ours, nullptr);
    if (!takerRuns.load())
    {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        if (pthread_create(&taker, &attributes, takeSignals, nullptr) == 0)
        {
            takerRuns = true;
        }
        else
        {
            // Without it, the handlers take the signals, on whichever thread.
            pthread_sigmask(SIG_UNBLOCK, &ours, nullptr);
        }
        pthread_attr_destroy(&attributes);
    }
}

void SignalShutdown::noteEarlySignals()
{
    install(SIGTERM, onEarlySignal);
    install(SIGINT, onEarlySignal);
    struct sigaction hangUp = {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        install(SIGHUP, onEarlySignal);
}

int SignalShutdown::signalTakenSoFar()
{
    if (takerRuns.load() && !pthread_equal(pthread_self(), taker))
    {
        const int asked = ++takenSoFarAsked;
        sigval number = {};
        number.sival_int = asked;
        if (sigqueue(getpid(), takenSoFarSignal, number) == 0)
        {
            const std::int64_t until = monotonicNs() + std::int64_t(takenSoFarLimitMs) * 1000000;
            while (takenSoFarAnswered.load() < asked && monotonicNs() < until)
            {
                const timespec slice = {0, 200000};
                nanosleep(&slice, nullptr);
            }
        }
    }
    return caughtSignal();
}

int SignalShutdown::caughtSignal()
{
    return signalOf(firstSignal.load());
}

SignalShutdown::RunInProgress::RunInProgress()
{
    runInProgress = true;
}

SignalShutdown::RunInProgress::~RunInProgress()
{
    runInProgress = false;
}

SignalShutdown::RunCommit::RunCommit(int statusAtCloseIfCommitted)
{
    commitsOfTheWork.runMarked = true;
    commitsOfTheWork.runStatusAtClose = statusAtCloseIfCommitted;
}

SignalShutdown::RunCommit::~RunCommit()
{
    commitsOfTheWork.runMarked = false;
    commitsOfTheWork.runStatusAtClose = -1;
}

void SignalShutdown::noteStatusAtClose(int status)
{
    commits = withStatusAtClose(commits.load(), status);
}

int SignalShutdown::commitsMade()
{
    return ::commitsMade.load();
}

const char* SignalShutdown::whatWasCommitted()
{
    return ::whatWasCommitted(commits.load());
}

IBPP::CommitWatch& SignalShutdown::commitWatch()
{
    return commitsOfTheWork;
}

void SignalShutdown::noteLostDisplay(const char* displayName)
{
    // Runs from the first sign of the loss, whoever finds it (sooner only: a signal's
    // may run already).
    setTimeLimit(endLimitSeconds * 1000, true);
    // A signal sent to the group of the X server and this process has arrived before
    // the server hung up: it is noted before the loss, even if the taker has not yet
    // run since.
    signalTakenSoFar();
    {
        // The name and the moment are in place before the loss is; a signal that came
        // first decides the end; a loss found twice is one loss.
        const std::lock_guard<std::mutex> hold(noting);
        if (caughtSignal() != 0 || displayLost.load())
            return;
        size_t length = 0;
        while (displayName && displayName[length] && length + 1 < sizeof lostDisplay)
        {
            lostDisplay[length] = displayName[length];
            ++length;
        }
        lostDisplay[length] = '\0';
        lossAtNs = monotonicNs();
        displayLost = true;
    }
    // Nothing new begins, and what is rolled back is told apart, as after a signal.
    IBPP::StopNewCalls();
    // While an attach waits with nothing started, there is nothing to roll back.
    if (DatabaseConnection::attachingWithNothingStarted())
        endNow(0, EndCause::whileConnecting, commits.load());
    // A call of the GUI thread that runs long is cancelled, as after a signal.
    sem_post(&wakeCanceller);
}

void SignalShutdown::endOnLostDisplay(const char* displayName)
{
    // Once: a second connection that finds its display gone waits for the first end.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true))
        for (;;)
            pause();
    noteLostDisplay(displayName);
    endProcess(caughtSignal());
}

void SignalShutdown::endProcess(int signal, bool rolledBack)
{
    {
        std::lock_guard<std::mutex> hold(cancelling);
        acting = true;
    }
    DatabaseConnection& connection = DatabaseConnection::getInstance();
    // A comparison's transaction only reads, and yet abandoning it abandons the run.
    rolledBack = rolledBack || (runInProgress.load() && connection.hasStartedTransaction());
    connection.rollbackForExit();
    // The database, the only state that outlives the process, is in order now; the rest
    // may take a little longer, not the whole time limit.
    EndCause cause = EndCause::nothingOpen;
    if (rolledBack || IBPP::RolledBackAfterStop())
        cause = runInProgress.load() ? EndCause::runRolledBack : EndCause::changesRolledBack;
    causeAtTimeLimit = int(cause);
    setTimeLimit(tidyingLimitMs, true);
    connection.detachForExit();
    IBPP::ShutdownClient(5000);
    // The windows and the toolkit are left as they are.
    endNow(signal, cause, commits.load());
}
