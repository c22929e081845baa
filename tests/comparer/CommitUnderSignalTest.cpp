// A signal that comes while the comparer's write-back or a statement of the SQL dialog
// commits waits for the commit's answer: the program then ends saying that changes
// were committed, not with the status that tells a script that nothing was. A commit
// that does not answer within the time limit ends the program with the status that
// says its outcome is unknown. A call that the signal refused or cancelled is shown
// as nobody's failure. Each case runs in a child process, which the signal ends, with
// a database of its own.
#include "ChildProcess.h"
#include "ComparedTables.h"
#include "RecordingMessages.h"
#include "SlowCommit.h"

#include "app/SignalShutdown.h"
#include "comparer/DataGridTable.h"
#include "comparer/RowWriter.h"
#include "database/DatabaseConnection.h"
#include "database/TextConversion.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <cstring>
#include <memory>
#include <thread>

namespace
{
// A table whose rows take the given time to commit, and one for a run's rows.
std::vector<std::string> slowCommitDdl(int seconds)
{
    std::vector<std::string> ddl = {
        "create table items (id integer not null primary key, name varchar(20))",
        "create table runs (id integer not null primary key)"};
    for (const std::string& trigger : testing_support::slowCommitTriggers("items", seconds))
        ddl.push_back(trigger);
    return ddl;
}

// A table whose inserts run for 30 seconds: a call the signal's canceller cancels.
std::vector<std::string> slowInsertDdl()
{
    return {"create table items (id integer not null primary key, name varchar(20))",
            "create table runs (id integer not null primary key)",
            "create trigger items_slow for items before insert as "
            "declare started timestamp; "
            "begin "
            "  started = cast('now' as timestamp); "
            "  while (datediff(second from started to cast('now' as timestamp)) < 30) do "
            "    started = started; "
            "end"};
}

const char* const databaseLine = "database: ";

struct Session
{
    std::vector<std::string> ddl;
    int signalAfterMs = 1000;  // from the start of write; 0: just before it writes; -1: once
                               // it has written
    bool runCommittedBefore = false;
    bool cancelsLongCalls = false;  // the canceller runs, as in the program
    // Instead of the signal, the watch over the connection to this display finds it
    // gone, and the GUI thread then finds it gone too.
    const char* lostDisplay = nullptr;
};

bool signalBeforeWriting = false;

// Sends SIGTERM to the process, as kill does, and returns once the program has taken
// it.
void signalTheProcess()
{
    kill(getpid(), SIGTERM);
    SignalShutdown::signalTakenSoFar();
}

// Called by write just before it writes.
void aboutToWrite()
{
    if (signalBeforeWriting)
        signalTheProcess();
}

// In the child: a database, one SIGTERM while write runs (or just before it writes, or
// once it has), and what the event loop's watch does once write has returned.
void writeUnderASignal(const Session& session, const std::function<void()>& write)
{
    SignalShutdown::catchSignals();
    IBPP::KeepEngineOnSignals();  // as the program does once its toolkit is up
    std::unique_ptr<SignalShutdown> shutdown;
    if (session.cancelsLongCalls)
    {
        shutdown = std::make_unique<SignalShutdown>();
        shutdown->start();
    }
    setQuoteNames(false);
    // The set-up's commits are none of the session's.
    IBPP::SetCommitWatch(nullptr);
    auto db = std::make_unique<ComparerDatabase>(session.ddl);
    IBPP::SetCommitWatch(&SignalShutdown::commitWatch());
    std::fprintf(stderr, "%s%s\n", databaseLine, db->tdb.path().c_str());
    std::fflush(stderr);
    if (session.runCommittedBefore)
    {
        const SignalShutdown::RunCommit run(0);
        DatabaseConnection::getInstance().executeStatement("insert into runs (id) values (1)");
    }
    signalBeforeWriting = session.signalAfterMs == 0;
    if (session.signalAfterMs > 0)
        std::thread([ms = session.signalAfterMs, display = session.lostDisplay] {
            usleep(ms * 1000);
            if (display)
                SignalShutdown::noteLostDisplay(display);
            else
                kill(getpid(), SIGTERM);
        }).detach();
    write();
    if (session.lostDisplay)
        SignalShutdown::endOnLostDisplay(session.lostDisplay);
    if (session.signalAfterMs < 0)
        signalTheProcess();
    if (const int signal = SignalShutdown::caughtSignal())
        SignalShutdown::endProcess(signal);
    _exit(99);
}

void writeBack()
{
    ComparedTable items("ITEMS", {{"ID", true}, {"NAME"}});
    GridRowStore store;
    items.compare(store, {{"1", "one"}, {"2", "two"}}, false);
    DataGridTable table(&store);
    ScriptedPrompt prompt;
    RowWriter writer(table, "ITEMS", prompt);
    aboutToWrite();
    writer.insertRows({0, 1});
    // What the user would have been shown.
    for (const wxString& heading : prompt.headings)
        std::fprintf(stderr, "asked: %s\n", heading.utf8_str().data());
    for (const std::string& failure : prompt.failures)
        std::fprintf(stderr, "shown: %s\n", failure.c_str());
}

// A statement of the SQL dialog, run and committed in a transaction of its own.
void runInTheSqlDialog(const std::string& statement)
{
    RecordingMessages said;
    ScopedMessageHandler use(said);
    aboutToWrite();
    DatabaseConnection::getInstance().executeStatement(statement);
    for (const RecordingMessages::Message& box : said.messages)
        std::fprintf(stderr, "shown: %s\n", box.message.utf8_str().data());
    for (const std::string& error : said.engineErrors)
        std::fprintf(stderr, "shown: %s\n", error.c_str());
}

void sqlDialogStatement()
{
    runInTheSqlDialog("insert into items (id, name) values (1, 'one')");
}

// The end of a child: its status, what it said after the database's path, and the
// rows of ITEMS committed; the database is removed.
struct SessionEnd
{
    int status;
    std::string said;
    size_t rows;
};

SessionEnd endOf(const std::function<void()>& body)
{
    const testing_support::ChildEnd end = testing_support::ChildProcess(body).end();
    const size_t pathAt = end.said.find(databaseLine);
    if (pathAt == std::string::npos)
    {
        ADD_FAILURE() << end.said;
        return {end.status, end.said, 0};
    }
    const size_t pathEnd = end.said.find('\n', pathAt);
    const std::string path =
        end.said.substr(pathAt + strlen(databaseLine), pathEnd - pathAt - strlen(databaseLine));
    IBPP::Database db = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8", "");
    db->Connect();
    const size_t rows =
        testing_support::queryRows(db, "select cast(id as varchar(9)) from items").size();
    db->Disconnect();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    return {end.status, end.said.substr(pathEnd + 1), rows};
}
} // namespace

TEST(CommitUnderSignal, ASignalWaitsForTheCommitsAnswer)
{
    struct Case
    {
        const char* name;
        void (*body)();
        int status;
        std::string said;
        size_t rows;  // committed, when the commit answered
    };
    const Case cases[] = {
        {"the write-back's commit", [] { writeUnderASignal({slowCommitDdl(3)}, writeBack); }, 0,
         "quarnello: ended by SIGTERM after changes had been committed\n", 2},
        {"the SQL dialog's commit",
         [] { writeUnderASignal({slowCommitDdl(3)}, sqlDialogStatement); }, 0,
         "quarnello: ended by SIGTERM after changes had been committed\n", 1},
        // The run's mark stays with the run's commit: this one is the statement's.
        {"the SQL dialog's commit after a committed run",
         [] {
             Session session{slowCommitDdl(3)};
             session.runCommittedBefore = true;
             writeUnderASignal(session, sqlDialogStatement);
         },
         0, "quarnello: ended by SIGTERM after a run and other changes had been committed\n", 1},
        {"a commit that outlasts the time limit",
         [] { writeUnderASignal({slowCommitDdl(40)}, sqlDialogStatement); },
         SignalShutdown::commitOutcomeUnknownStatus,
         "quarnello: ended by SIGTERM while changes were being committed; the commit had not "
         "answered within 10 seconds, so whether they were committed is unknown\n",
         0},
    };
    // One after the other: engines that start side by side on a new lock folder may
    // fail to set it up.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SessionEnd end = endOf(c.body);
        EXPECT_EQ(c.status, end.status) << end.said;
        EXPECT_EQ(c.said, end.said);
        if (c.rows > 0)
        {
            EXPECT_EQ(c.rows, end.rows);
        }
    }
}

// Once a signal is noted, a call it refused (no new call begins) or cancelled (one that
// ran long) is nobody's fault but the signal's: the write-back asks nothing about the
// row and shows no failure, the SQL dialog shows no "Database error", and the line
// that ends the program says what became of the work. Work in progress after a
// committed run is rolled back in order all the same.
TEST(CommitUnderSignal, ACallTheSignalStoppedIsShownAsNoFailure)
{
    struct Case
    {
        const char* name;
        void (*write)();
        bool cancelled;  // a long call cancelled; otherwise the write is refused at once
        bool runCommittedBefore = false;
    };
    const Case cases[] = {
        {"the write-back, refused", writeBack, false},
        {"the write-back, cancelled", writeBack, true},
        {"the SQL dialog, refused", sqlDialogStatement, false},
        {"the SQL dialog, cancelled", sqlDialogStatement, true},
        {"the write-back after a committed run, cancelled", writeBack, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SessionEnd end = endOf([&c] {
            Session session{c.cancelled ? slowInsertDdl() : slowCommitDdl(0)};
            session.signalAfterMs = c.cancelled ? 1500 : 0;
            session.cancelsLongCalls = c.cancelled;
            session.runCommittedBefore = c.runCommittedBefore;
            writeUnderASignal(session, c.write);
        });
        EXPECT_EQ(c.runCommittedBefore ? 0 : 128 + SIGTERM, end.status) << end.said;
        const std::string after = c.runCommittedBefore ? " after a run had been committed" : "";
        EXPECT_EQ(c.cancelled ? "quarnello: ended by SIGTERM" + after + "; the changes in progress "
                                "were rolled back, nothing of them committed (the signal "
                                "cancelled the database call under way)\n"
                              : "quarnello: ended by SIGTERM\n",
                  end.said);
        EXPECT_EQ(0u, end.rows);
    }
}

// The display goes while the write-back's or the SQL dialog's call runs long: the loss,
// noticed as it happens, cancels the call as a signal does, and nothing is committed
// after it. The line says what the loss did; the status is 1, whatever was committed
// before.
TEST(CommitUnderSignal, ALostDisplayCancelsTheCallAndCommitsNothing)
{
    struct Case
    {
        const char* name;
        void (*write)();
        bool runCommittedBefore;
    };
    const Case cases[] = {
        {"the write-back", writeBack, false},
        {"the SQL dialog", sqlDialogStatement, false},
        {"the SQL dialog after a committed run", sqlDialogStatement, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SessionEnd end = endOf([&c] {
            Session session{slowInsertDdl()};
            session.signalAfterMs = 1500;
            session.cancelsLongCalls = true;
            session.runCommittedBefore = c.runCommittedBefore;
            session.lostDisplay = ":7";
            writeUnderASignal(session, c.write);
        });
        EXPECT_EQ(1, end.status) << end.said;
        EXPECT_EQ(std::string("quarnello: ended by the loss of the display :7")
                      + (c.runCommittedBefore ? " after a run had been committed" : "")
                      + "; the changes in progress were rolled back, nothing of them committed "
                        "(the loss of the display cancelled the database call under way)\n",
                  end.said);
        EXPECT_EQ(0u, end.rows);
    }
}

// A statement of the SQL dialog that writes nothing (a plain SELECT) commits no changes:
// a signal afterwards ends the program as if it had not run. Whatever may have written
// counts, whether the statement says so (EXECUTE BLOCK, EXECUTE PROCEDURE, DDL) or the
// engine's counts of the records the session wrote do (a selectable procedure's row
// fetched, here by the engine as the statement runs).
TEST(CommitUnderSignal, OnlyAStatementThatMayHaveWrittenCommitsChanges)
{
    const std::vector<std::string> ddl = {
        "create table items (id integer not null primary key, name varchar(20))",
        "create table runs (id integer not null primary key)",
        "create procedure add_item as begin insert into items (id, name) values (3, 'three'); end",
        "create procedure nothing as begin end",
        "create procedure select_nothing returns (n integer) as begin n = 1; suspend; end"};
    struct Case
    {
        const char* name;
        std::string statement;
        bool changes;  // counts as changes committed
        size_t rows;   // of ITEMS afterwards
    };
    const Case cases[] = {
        {"a plain select", "select count(*) from items", false, 0},
        {"a select from a procedure, not fetched", "select n from select_nothing", false, 0},
        {"an insert", "insert into items (id, name) values (1, 'one')", true, 1},
        {"an execute block that inserts",
         "execute block as begin insert into items (id, name) values (2, 'two'); end", true, 1},
        {"an execute procedure that inserts", "execute procedure add_item", true, 1},
        {"an execute procedure that writes nothing, which cannot be told",
         "execute procedure nothing", true, 0},
        {"a DDL statement", "create table other (id integer)", true, 0},
    };
    for (const bool runCommittedBefore : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (runCommittedBefore ? ", after a committed run" : ""));
            const SessionEnd end = endOf([&] {
                Session session{ddl};
                session.signalAfterMs = -1;
                session.runCommittedBefore = runCommittedBefore;
                writeUnderASignal(session, [&] { runInTheSqlDialog(c.statement); });
            });
            const std::string what = runCommittedBefore
                ? (c.changes ? " after a run and other changes had been committed"
                             : " after a run had been committed")
                : (c.changes ? " after changes had been committed" : "");
            EXPECT_EQ(c.changes || runCommittedBefore ? 0 : 128 + SIGTERM, end.status) << end.said;
            EXPECT_EQ("quarnello: ended by SIGTERM" + what + "\n", end.said);
            EXPECT_EQ(c.rows, end.rows);
        }
}
