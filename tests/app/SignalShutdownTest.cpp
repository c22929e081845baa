// What the taking of the signals does by itself, in a child process: the first signal is
// only noted (the event loop acts on it), a later one ends the process at once unless
// a commit runs, every commit since the start decides the status and the line, and the
// time limit holds whatever the rest of the process does.
#include "ChildProcess.h"
#include "TempDatabase.h"
#include "TestHarness.h"

#include "app/SignalShutdown.h"
#include "database/DatabaseConnection.h"
#include "model/MessageHandler.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using testing_support::ChildEnd;
using testing_support::ChildProcess;

ChildEnd inChild(void (*body)())
{
    return ChildProcess(body).end();
}

// Past the time in which a signal repeats the first one.
void laterOn()
{
    usleep((SignalShutdown::sameRequestMs + 100) * 1000);
}

// A commit the transactions tell of: of changes (a write-back, a statement), or of a
// run whose commit makes closing the window give statusAtClose (-1: what it gave).
void commitOfChanges(bool committed = true)
{
    SignalShutdown::commitWatch().CommitBegins();
    SignalShutdown::commitWatch().CommitAnswered(committed);
}

void commitOfARun(int statusAtClose, bool committed = true)
{
    const SignalShutdown::RunCommit mark(statusAtClose);
    commitOfChanges(committed);
}

// Other changes in progress (a statement of the SQL dialog, a write-back), on a database
// of the child's own: a transaction that may write, started, in which sql ran (nothing
// when it is empty). Whether they may have written decides what the line says of them.
// Made before the commits are watched, which its table's creation is not one of.
class ChangesInProgress
{
public:
    explicit ChangesInProgress(const char* sql)
    {
        tdb.run({"create table t (id integer)"});
        changes = IBPP::TransactionFactory(tdb.db());
        changes->Start();
        if (*sql)
        {
            IBPP::Statement statement = IBPP::StatementFactory(tdb.db(), changes);
            statement->Execute(sql);
        }
        blocked.end();
    }

private:
    // Children side by side that share the engine's lock folder fail in the engine.
    struct EngineFoldersOfItsOwn
    {
        EngineFoldersOfItsOwn()
        {
            const std::string dir = testing_support::makeTempDir("engine");
            setenv("FIREBIRD_LOCK", dir.c_str(), 1);
            setenv("FIREBIRD_TMP", dir.c_str(), 1);
        }
    } folders;
    // The engine's threads, which start with the database, keep every signal blocked,
    // as all threads of the program but one do: it blocks them before any thread starts.
    // (Otherwise the kernel may hand a signal to one of them, whose handler notes it
    // after the thread that takes them has answered that it has taken every signal.)
    struct ThreadsStartedMeanwhileBlockSignals
    {
        ThreadsStartedMeanwhileBlockSignals()
        {
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_SETMASK, &all, &before);
        }
        void end() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
        sigset_t before;
    } blocked;
    testing_support::TempDatabase tdb;
    IBPP::Transaction changes;
};

// Sends signal to the process, as kill, a terminal or a supervisor does (never to a
// thread of it, as raise does: the program's threads block the signals for the one that
// takes them), and returns once that thread has taken it: noted, or the process ended.
void signalTheProcess(int signal)
{
    kill(getpid(), signal);
    SignalShutdown::signalTakenSoFar();
}

// Sends signal to the process while this thread (its only one) blocks it: it waits,
// not yet handled.
void blockAndSend(int signal)
{
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    kill(getpid(), signal);
}

// What the GUI thread's watch does at its next tick.
[[noreturn]] void actOnTheSignal(bool rolledBack = false)
{
    if (const int signal = SignalShutdown::caughtSignal())
        SignalShutdown::endProcess(signal, rolledBack);
    _exit(98);
}
} // namespace

TEST(SignalShutdown, SignalsAreNotedThenALaterOneEndsAtOnce)
{
    struct Case
    {
        const char* name;
        void (*body)();
        int status;
        std::string said;  // a part of what is said on stderr
    };
    const Case cases[] = {
        {"one signal is only noted",
         [] {
             SignalShutdown::catchSignals();
             signalTheProcess(SIGTERM);
             _exit(SignalShutdown::caughtSignal() == SIGTERM ? 0 : 1);
         },
         0, ""},
        // coreutils timeout signals the program, then its process group.
        {"two signals at once are one request",
         [] {
             SignalShutdown::catchSignals();
             signalTheProcess(SIGTERM);
             signalTheProcess(SIGTERM);
             _exit(SignalShutdown::caughtSignal() == SIGTERM ? 0 : 1);
         },
         0, ""},
        {"a later second signal ends with its own number",
         [] {
             SignalShutdown::catchSignals();
             signalTheProcess(SIGTERM);
             laterOn();
             signalTheProcess(SIGINT);
             _exit(1);
         },
         130, "quarnello: ended by SIGINT; second signal, ending at once; nothing was committed\n"},
        // The work in progress goes with the connection: the line says so.
        {"a later second signal during a run",
         [] {
             SignalShutdown::catchSignals();
             const SignalShutdown::RunInProgress run;
             signalTheProcess(SIGTERM);
             laterOn();
             signalTheProcess(SIGTERM);
             _exit(99);
         },
         143, "quarnello: ended by SIGTERM; second signal, ending at once; the run in progress is "
              "rolled back by the database as the connection goes, nothing of it committed\n"},
        {"a later second signal during other changes, after a committed run",
         [] {
             const ChangesInProgress changes("insert into t values (1)");
             SignalShutdown::catchSignals();
             commitOfARun(0);
             signalTheProcess(SIGTERM);
             laterOn();
             signalTheProcess(SIGTERM);
             _exit(99);
         },
         0, "quarnello: ended by SIGTERM after a run had been committed; second signal, ending "
            "at once; the changes in progress are rolled back by the database as the connection "
            "goes, nothing of them committed\n"},
        // Only a statement that may write makes changes in progress of a transaction.
        {"a later second signal while a transaction has run only a SELECT",
         [] {
             const ChangesInProgress changes("select count(*) from t");
             SignalShutdown::catchSignals();
             commitOfARun(0);
             signalTheProcess(SIGTERM);
             laterOn();
             signalTheProcess(SIGTERM);
             _exit(99);
         },
         0, "quarnello: ended by SIGTERM after a run had been committed; second signal, ending "
            "at once\n"},
        {"a signal ignored from the start (a script's background job) is caught too",
         [] {
             signal(SIGINT, SIG_IGN);
             SignalShutdown::catchSignals();
             signalTheProcess(SIGINT);
             _exit(SignalShutdown::caughtSignal() == SIGINT ? 0 : 1);
         },
         0, ""},
        {"a signal blocked from the start is caught too",
         [] {
             sigset_t blocked;
             sigemptyset(&blocked);
             sigaddset(&blocked, SIGTERM);
             sigprocmask(SIG_BLOCK, &blocked, nullptr);
             SignalShutdown::catchSignals();
             signalTheProcess(SIGTERM);
             _exit(SignalShutdown::caughtSignal() == SIGTERM ? 0 : 1);
         },
         0, ""},
        // A terminal that closes: the same end as SIGTERM, with its own number.
        {"SIGHUP ends the program in order",
         [] {
             SignalShutdown::catchSignals();
             const SignalShutdown::RunInProgress run;
             signalTheProcess(SIGHUP);
             actOnTheSignal(true);
         },
         129, "quarnello: ended by SIGHUP; the run in progress was rolled back, nothing of it "
              "committed\n"},
        {"SIGHUP ignored from the start (nohup) stays ignored",
         [] {
             signal(SIGHUP, SIG_IGN);
             SignalShutdown::catchSignals();
             signalTheProcess(SIGHUP);
             _exit(SignalShutdown::caughtSignal() == 0 ? 0 : 1);
         },
         0, ""},
        {"a signal after a run's commit ends in order with the status the close gives",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(1);
             signalTheProcess(SIGTERM);
             actOnTheSignal();
         },
         1, "quarnello: ended by SIGTERM after a run had been committed\n"},
        {"a signal after other changes were committed keeps the status the close gives",
         [] {
             SignalShutdown::catchSignals();
             SignalShutdown::noteStatusAtClose(1);
             commitOfChanges();
             signalTheProcess(SIGINT);
             actOnTheSignal();
         },
         1, "quarnello: ended by SIGINT after changes had been committed\n"},
        // A comparison writes nothing: it takes nothing away from what was committed.
        {"a run in progress after a committed one is rolled back, the committed one stays",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(0);
             const SignalShutdown::RunInProgress comparison;
             signalTheProcess(SIGTERM);
             actOnTheSignal(true);
         },
         0, "quarnello: ended by SIGTERM after a run had been committed; the run in progress "
            "was rolled back, nothing of it committed\n"},
        // After a failed unattended run, closing the window gives 1 whatever is imported
        // from it afterwards.
        {"a run committed from the window keeps the status the close gives",
         [] {
             SignalShutdown::catchSignals();
             SignalShutdown::noteStatusAtClose(1);
             commitOfARun(-1);
             commitOfChanges();
             signalTheProcess(SIGTERM);
             actOnTheSignal();
         },
         1, "quarnello: ended by SIGTERM after a run and other changes had been committed\n"},
        {"a run's mark outlives no commit",
         [] {
             SignalShutdown::catchSignals();
             SignalShutdown::noteStatusAtClose(1);
             {
                 const SignalShutdown::RunCommit neverMade(0);
             }
             commitOfChanges();
             signalTheProcess(SIGTERM);
             actOnTheSignal();
         },
         1, "quarnello: ended by SIGTERM after changes had been committed\n"},
        {"a later second signal after a commit keeps the status the close gives",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(0);
             signalTheProcess(SIGTERM);
             laterOn();
             signalTheProcess(SIGTERM);
             _exit(99);
         },
         0, "quarnello: ended by SIGTERM after a run had been committed; second signal, "
            "ending at once\n"},
        {"a second signal during a commit waits for its answer",
         [] {
             SignalShutdown::catchSignals();
             {
                 const SignalShutdown::RunCommit mark(0);
                 SignalShutdown::commitWatch().CommitBegins();
                 signalTheProcess(SIGTERM);
                 laterOn();
                 signalTheProcess(SIGINT);
                 SignalShutdown::commitWatch().CommitAnswered(true);
             }
             actOnTheSignal();
         },
         0, "quarnello: SIGINT after SIGTERM; waiting for the commit under way to answer\n"
            "quarnello: ended by SIGTERM after a run had been committed\n"},
        {"a commit that failed leaves a second signal its own number",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(0, false);
             signalTheProcess(SIGTERM);
             laterOn();
             signalTheProcess(SIGTERM);
             _exit(99);
         },
         143, "quarnello: ended by SIGTERM; second signal"},
        {"a signal noted before a commit abandons the work",
         [] {
             SignalShutdown::catchSignals();
             signalTheProcess(SIGINT);
             commitOfARun(0);
             _exit(99);
         },
         130, "quarnello: ended by SIGINT\n"},
        {"an attach about to begin after a signal ends with its number",
         [] {
             SignalShutdown::catchSignals();
             installMessageHandler(nullptr);  // a failed attach says so without a box
             signalTheProcess(SIGTERM);
             DatabaseConnection::getInstance().connectDatabase("", "/nonexistent/never.fdb",
                                                               "SYSDBA", "", "UTF8");
             _exit(1);
         },
         143, "quarnello: ended by SIGTERM while connecting to the database\n"},
        // An X server that dies, a remote session that drops.
        {"a lost display ends in order with 1",
         [] {
             SignalShutdown::catchSignals();
             SignalShutdown::endOnLostDisplay(":7");
         },
         1, "quarnello: ended by the loss of the display :7\n"},
        {"a lost display after a committed run ends with 1 all the same",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(0);
             SignalShutdown::endOnLostDisplay("remote:10.0");
         },
         1, "quarnello: ended by the loss of the display remote:10.0 after a run had been "
            "committed\n"},
        // The watch over the display's connection notes the loss while the GUI thread
        // is elsewhere: what that thread asks for next is refused as after a signal.
        {"a commit asked for once the display was lost abandons the work",
         [] {
             SignalShutdown::catchSignals();
             SignalShutdown::noteLostDisplay(":7");
             commitOfARun(0);
             _exit(99);
         },
         1, "quarnello: ended by the loss of the display :7\n"},
        {"a loss noted, then found by the GUI thread, is one loss",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(0);
             SignalShutdown::noteLostDisplay(":7");
             SignalShutdown::endOnLostDisplay(":8");
         },
         1, "quarnello: ended by the loss of the display :7 after a run had been committed\n"},
        // The display of xvfb-run goes with the signal sent to its process group.
        {"a display lost after a signal changes nothing of the signal's end",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(0);
             signalTheProcess(SIGTERM);
             SignalShutdown::endOnLostDisplay(":7");
         },
         0, "quarnello: ended by SIGTERM after a run had been committed\n"},
        // The X server of the group that was signalled hangs up before the signal has
        // been taken: it is still on its way to the thread that takes it.
        {"a signal on its way as the loss is found ends by its rule",
         [] {
             SignalShutdown::catchSignals();
             kill(getpid(), SIGTERM);
             SignalShutdown::endOnLostDisplay(":7");
         },
         143, "quarnello: ended by SIGTERM\n"},
        // One that came a moment after the loss, before the end was made.
        {"a signal a moment after the loss ends by its rule",
         [] {
             SignalShutdown::catchSignals();
             SignalShutdown::noteLostDisplay(":7");
             usleep(50 * 1000);
             signalTheProcess(SIGTERM);
             SignalShutdown::endOnLostDisplay(":7");
         },
         143, "quarnello: ended by SIGTERM\n"},
        // One that comes well after the loss (while the end rolls back or waits for a
        // commit) only hastens it: the loss came first.
        {"a signal long after the loss leaves the end to the loss",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(0);
             SignalShutdown::noteLostDisplay(":7");
             usleep(600 * 1000);
             signalTheProcess(SIGTERM);
             SignalShutdown::endOnLostDisplay(":7");
         },
         1, "quarnello: ended by the loss of the display :7 after a run had been committed\n"},
        // A second signal after that ends the program at once, and yet the loss is what
        // ended it: it only hastened the end.
        {"a second signal long after the loss hastens the loss's end",
         [] {
             SignalShutdown::catchSignals();
             SignalShutdown::noteLostDisplay(":7");
             usleep(600 * 1000);
             signalTheProcess(SIGTERM);
             laterOn();
             signalTheProcess(SIGINT);
             _exit(99);
         },
         1, "quarnello: ended by the loss of the display :7; hastened by SIGINT, ending at once; "
            "nothing was committed\n"},
        {"a second signal long after the loss during a run",
         [] {
             SignalShutdown::catchSignals();
             const SignalShutdown::RunInProgress run;
             SignalShutdown::noteLostDisplay(":7");
             usleep(600 * 1000);
             signalTheProcess(SIGTERM);
             laterOn();
             signalTheProcess(SIGTERM);
             _exit(99);
         },
         1, "quarnello: ended by the loss of the display :7; hastened by SIGTERM, ending at once; "
            "the run in progress is rolled back by the database as the connection goes, nothing "
            "of it committed\n"},
        {"a signal not yet handled when the loss is found ends by its rule",
         [] {
             SignalShutdown::catchSignals();
             blockAndSend(SIGINT);
             SignalShutdown::endOnLostDisplay(":7");
         },
         130, "quarnello: ended by SIGINT\n"},
        {"a SIGHUP that nohup ignores changes nothing of the loss",
         [] {
             signal(SIGHUP, SIG_IGN);
             SignalShutdown::catchSignals();
             blockAndSend(SIGHUP);
             SignalShutdown::endOnLostDisplay(":7");
         },
         1, "quarnello: ended by the loss of the display :7\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ChildEnd end = inChild(c.body);
        EXPECT_EQ(c.status, end.status) << end.said;
        EXPECT_NE(std::string::npos, end.said.find(c.said)) << end.said;
    }
}

// Nothing is certain to return once a signal has come (a display that does not answer,
// a request lost on its way to the server, an engine that spins in its detach): the
// process ends at the time limit whatever its GUI thread is doing, here nothing at all.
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
             signalTheProcess(SIGTERM);
             sleep(60);
             _exit(99);
         },
         143,
         "quarnello: ended by SIGTERM; the program had not ended in order within 10 seconds "
         "and was ended at once; nothing was committed\n"},
        {"the GUI thread never acts during a run",
         [] {
             SignalShutdown::catchSignals();
             const SignalShutdown::RunInProgress run;
             signalTheProcess(SIGTERM);
             sleep(60);
             _exit(99);
         },
         143,
         "quarnello: ended by SIGTERM; the program had not ended in order within 10 seconds "
         "and was ended at once; the run in progress is rolled back by the database as the "
         "connection goes, nothing of it committed\n"},
        // A statement of the SQL dialog, a write-back.
        {"the GUI thread never acts during other changes",
         [] {
             const ChangesInProgress changes("insert into t values (1)");
             SignalShutdown::catchSignals();
             signalTheProcess(SIGINT);
             sleep(60);
             _exit(99);
         },
         130,
         "quarnello: ended by SIGINT; the program had not ended in order within 10 seconds "
         "and was ended at once; the changes in progress are rolled back by the database as "
         "the connection goes, nothing of them committed\n"},
        // A transaction that has written nothing holds no changes to roll back.
        {"the GUI thread never acts while a transaction has run nothing",
         [] {
             const ChangesInProgress changes("");
             SignalShutdown::catchSignals();
             signalTheProcess(SIGINT);
             sleep(60);
             _exit(99);
         },
         130,
         "quarnello: ended by SIGINT; the program had not ended in order within 10 seconds "
         "and was ended at once; nothing was committed\n"},
        {"the GUI thread never acts while a transaction has run only a SELECT",
         [] {
             const ChangesInProgress changes("select count(*) from t");
             SignalShutdown::catchSignals();
             signalTheProcess(SIGTERM);
             sleep(60);
             _exit(99);
         },
         143,
         "quarnello: ended by SIGTERM; the program had not ended in order within 10 seconds "
         "and was ended at once; nothing was committed\n"},
        {"the GUI thread never acts after a committed run",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(1);
             signalTheProcess(SIGHUP);
             sleep(60);
             _exit(99);
         },
         1,
         "quarnello: ended by SIGHUP after a run had been committed; the program had not ended "
         "in order within 10 seconds and was ended at once\n"},
        {"the toolkit never starts",
         [] {
             SignalShutdown::catchSignals();
             signalTheProcess(SIGINT);
             sleep(60);
             _exit(99);
         },
         130,
         "quarnello: ended by SIGINT; the program had not ended in order within 10 seconds "
         "and was ended at once; nothing was committed\n"},
        {"the run's commit never answers",
         [] {
             installMessageHandler(nullptr);
             SignalShutdown shutdown;
             shutdown.start();
             const SignalShutdown::RunCommit mark(0);
             SignalShutdown::commitWatch().CommitBegins();
             signalTheProcess(SIGINT);
             sleep(60);
             _exit(99);
         },
         SignalShutdown::commitOutcomeUnknownStatus,
         "quarnello: ended by SIGINT while the run was being committed; the commit had not "
         "answered within 10 seconds, so whether the run was committed is unknown\n"},
        {"the display is lost while the run's commit never answers",
         [] {
             SignalShutdown::catchSignals();
             const SignalShutdown::RunCommit mark(0);
             SignalShutdown::commitWatch().CommitBegins();
             SignalShutdown::noteLostDisplay(":7");
             sleep(60);
             _exit(99);
         },
         SignalShutdown::commitOutcomeUnknownStatus,
         "quarnello: ended by the loss of the display :7 while the run was being committed; the "
         "commit had not answered within 10 seconds, so whether the run was committed is "
         "unknown\n"},
        {"the display is lost while the GUI thread never comes back from a run's call",
         [] {
             SignalShutdown::catchSignals();
             const SignalShutdown::RunInProgress run;
             SignalShutdown::noteLostDisplay(":7");
             sleep(60);
             _exit(99);
         },
         1,
         "quarnello: ended by the loss of the display :7; the program had not ended in order "
         "within 10 seconds and was ended at once; the run in progress is rolled back by the "
         "database as the connection goes, nothing of it committed\n"},
        {"another commit never answers, after a committed run",
         [] {
             SignalShutdown::catchSignals();
             commitOfARun(0);
             SignalShutdown::commitWatch().CommitBegins();
             signalTheProcess(SIGTERM);
             sleep(60);
             _exit(99);
         },
         SignalShutdown::commitOutcomeUnknownStatus,
         "quarnello: ended by SIGTERM while changes were being committed, after a run had been "
         "committed; the commit had not answered within 10 seconds, so whether they were "
         "committed is unknown\n"},
    };
    // Side by side: each waits for the time limit.
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (const Case& c : cases)
        children.push_back(std::make_unique<ChildProcess>(c.body));
    for (size_t i = 0; i < children.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const ChildEnd end = children[i]->end();
        EXPECT_EQ(c.status, end.status) << end.said;
        EXPECT_EQ(c.said, end.said);
        EXPECT_GE(end.seconds, SignalShutdown::endLimitSeconds - 0.5);
        EXPECT_LT(end.seconds, SignalShutdown::endLimitSeconds + 5);
    }
}

// The line that says why is written to stderr, which a script may have made a pipe that
// it no longer empties, or no longer reads at all: the process ends all the same, with
// the status that says why.
namespace
{
// Ends on a second signal, with stderr the write end of a pipe.
[[noreturn]] void endWithErrorOutputTo(int pipeEnd)
{
    dup2(pipeEnd, STDERR_FILENO);
    SignalShutdown::catchSignals();
    signalTheProcess(SIGTERM);
    laterOn();
    signalTheProcess(SIGTERM);
    _exit(99);
}
} // namespace

TEST(SignalShutdown, AnUnreadErrorOutputDoesNotHoldTheEndUp)
{
    struct Case
    {
        const char* name;
        void (*body)();
    };
    const Case cases[] = {
        {"a full pipe",
         [] {
             int ends[2];
             if (pipe(ends) != 0)
                 _exit(98);
             fcntl(ends[1], F_SETFL, O_NONBLOCK);
             const char block[4096] = {};
             while (write(ends[1], block, sizeof block) > 0)
             {
             }
             fcntl(ends[1], F_SETFL, 0);
             endWithErrorOutputTo(ends[1]);
         }},
        {"a pipe nobody reads",
         [] {
             int ends[2];
             if (pipe(ends) != 0)
                 _exit(98);
             close(ends[0]);
             endWithErrorOutputTo(ends[1]);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ChildEnd end = ChildProcess(c.body).end(15);
        EXPECT_EQ(128 + SIGTERM, end.status);
        EXPECT_LT(end.seconds, SignalShutdown::sameRequestMs / 1000.0 + 3);
    }
}
