// What the signal handlers do by themselves, in a child process: the first signal is
// only noted (the event loop acts on it), a second one ends the process at once, and
// so does an attach about to begin once a signal is noted (no event loop runs while it
// waits).
#include "TestHarness.h"

#include "app/SignalShutdown.h"
#include "database/DatabaseConnection.h"
#include "model/MessageHandler.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct ChildEnd
{
    int status;          // the exit status, or -1 when a signal ended it
    std::string said;    // on stderr
    double seconds;      // from start to end
};

// Runs body in a child process, its stderr kept.
ChildEnd inChild(void (*body)())
{
    char path[] = "/tmp/quarnello-signal-XXXXXX";
    const int out = mkstemp(path);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        dup2(out, STDERR_FILENO);
        body();
        _exit(0);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::string said;
    char buffer[512];
    ssize_t count;
    lseek(out, 0, SEEK_SET);
    while ((count = read(out, buffer, sizeof buffer)) > 0)
        said.append(buffer, size_t(count));
    close(out);
    unlink(path);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, said, took.count()};
}
} // namespace

TEST(SignalShutdown, SignalsAreNotedThenASecondOneEndsAtOnce)
{
    struct Case
    {
        const char* name;
        void (*body)();
        int status;
    };
    const Case cases[] = {
        {"one signal is only noted",
         [] {
             SignalShutdown::catchSignals();
             raise(SIGTERM);
             _exit(SignalShutdown::caughtSignal() == SIGTERM ? 0 : 1);
         },
         0},
        {"a second signal ends with its own number",
         [] {
             SignalShutdown::catchSignals();
             raise(SIGTERM);
             raise(SIGINT);
             _exit(1);
         },
         130},
        {"a signal ignored from the start (a script's background job) is caught too",
         [] {
             signal(SIGINT, SIG_IGN);
             SignalShutdown::catchSignals();
             raise(SIGINT);
             _exit(SignalShutdown::caughtSignal() == SIGINT ? 0 : 1);
         },
         0},
        {"a signal after the commit ends at once with the run's own status",
         [] {
             SignalShutdown::catchSignals();
             SignalShutdown::Commit commit(1);
             commit.done();
             raise(SIGTERM);
             _exit(99);
         },
         1},
        {"a second signal during a commit waits for its answer",
         [] {
             SignalShutdown::catchSignals();
             SignalShutdown::Commit commit(0);
             raise(SIGTERM);
             raise(SIGINT);
             commit.done();
             raise(SIGTERM);
             _exit(99);
         },
         0},
        {"a commit that failed leaves the second signal its own number",
         [] {
             SignalShutdown::catchSignals();
             {
                 SignalShutdown::Commit failed(0);
             }
             raise(SIGTERM);
             raise(SIGTERM);
             _exit(99);
         },
         143},
        {"a signal noted before the commit abandons the run",
         [] {
             SignalShutdown::catchSignals();
             installMessageHandler(nullptr);
             raise(SIGINT);
             SignalShutdown::Commit commit(0);
             _exit(99);
         },
         130},
        {"an attach about to begin after a signal ends with its number",
         [] {
             SignalShutdown::catchSignals();
             installMessageHandler(nullptr);  // a failed attach says so without a box
             raise(SIGTERM);
             DatabaseConnection::getInstance().connectDatabase("", "/nonexistent/never.fdb",
                                                               "SYSDBA", "", "UTF8");
             _exit(1);
         },
         143},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ChildEnd end = inChild(c.body);
        EXPECT_EQ(c.status, end.status) << end.said;
    }
}

// Nothing is certain to return once a signal has come (a request lost on its way to the
// server, an engine that spins in its detach): the process ends at the time limit
// whatever its GUI thread is doing, here nothing at all.
TEST(SignalShutdown, TheProcessEndsAtTheTimeLimit)
{
    struct Case
    {
        const char* name;
        void (*body)();
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"the GUI thread never acts",
         [] {
             installMessageHandler(nullptr);
             SignalShutdown shutdown;
             shutdown.start();
             raise(SIGTERM);
             sleep(60);
             _exit(99);
         },
         143,
         "quarnello: ended by SIGTERM; the program had not ended in order within 10 seconds "
         "and was ended at once; nothing of the run was committed\n"},
        {"a commit never answers",
         [] {
             installMessageHandler(nullptr);
             SignalShutdown shutdown;
             shutdown.start();
             SignalShutdown::Commit commit(0);
             raise(SIGINT);
             sleep(60);
             _exit(99);
         },
         SignalShutdown::commitOutcomeUnknownStatus,
         "quarnello: ended by SIGINT while the run was being committed; the commit had not "
         "answered within 10 seconds, so whether the run was committed is unknown\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ChildEnd end = inChild(c.body);
        EXPECT_EQ(c.status, end.status) << end.said;
        EXPECT_EQ(c.said, end.said);
        EXPECT_GE(end.seconds, SignalShutdown::endLimitSeconds - 0.5);
        EXPECT_LT(end.seconds, SignalShutdown::endLimitSeconds + 5);
    }
}
