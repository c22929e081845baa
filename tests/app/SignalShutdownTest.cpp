// What the signal handlers do by themselves, in a child process: the first signal is
// only noted (the event loop acts on it), a second one ends the process at once, and
// so does an attach about to begin once a signal is noted (no event loop runs while it
// waits).
#include "TestHarness.h"

#include "app/SignalShutdown.h"
#include "database/DatabaseConnection.h"
#include "model/MessageHandler.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Runs body in a child process; its exit status, or -1 when a signal ended it.
int inChild(void (*body)())
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        body();
        _exit(0);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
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
        EXPECT_EQ(c.status, inChild(c.body));
    }
}
