// A signal that comes while the comparer's write-back or a statement of the SQL dialog
// commits waits for the commit's answer: the program then ends saying that changes
// were committed, not with the status that tells a script that nothing was. A commit
// that does not answer within the time limit ends the program with the status that
// says its outcome is unknown. Each case runs in a child process, which the signal
// ends, with a database of its own.
#include "ChildProcess.h"
#include "ComparedTables.h"
#include "SlowCommit.h"

#include "app/SignalShutdown.h"
#include "comparer/DataGridTable.h"
#include "comparer/RowWriter.h"
#include "database/DatabaseConnection.h"
#include "database/TextConversion.h"

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <memory>
#include <thread>

namespace
{
// A table whose rows take the given time to commit.
std::vector<std::string> slowCommitDdl(int seconds)
{
    std::vector<std::string> ddl = {
        "create table items (id integer not null primary key, name varchar(20))"};
    for (const std::string& trigger : testing_support::slowCommitTriggers("items", seconds))
        ddl.push_back(trigger);
    return ddl;
}

const char* const databaseLine = "database: ";

// In the child: a database whose commits take commitSeconds, one SIGTERM a second
// after write begins (its commit is under way by then), and what the event loop's
// watch does once write has returned.
void writeUnderASignal(int commitSeconds, void (*write)())
{
    SignalShutdown::catchSignals();
    IBPP::KeepEngineOnSignals();  // as the program does once its toolkit is up
    setQuoteNames(false);
    auto db = std::make_unique<ComparerDatabase>(slowCommitDdl(commitSeconds));
    std::fprintf(stderr, "%s%s\n", databaseLine, db->tdb.path().c_str());
    std::fflush(stderr);
    std::thread([] {
        sleep(1);
        kill(getpid(), SIGTERM);
    }).detach();
    write();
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
    writer.insertRows({0, 1});
}

void sqlDialogStatement()
{
    DatabaseConnection::getInstance().executeStatement(
        "insert into items (id, name) values (1, 'one')");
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
        {"the write-back's commit", [] { writeUnderASignal(3, writeBack); }, 0,
         "quarnello: ended by SIGTERM after changes had been committed\n", 2},
        {"the SQL dialog's commit", [] { writeUnderASignal(3, sqlDialogStatement); }, 0,
         "quarnello: ended by SIGTERM after changes had been committed\n", 1},
        {"a commit that outlasts the time limit", [] { writeUnderASignal(40, sqlDialogStatement); },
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
        const testing_support::ChildEnd end = testing_support::ChildProcess(c.body).end();
        EXPECT_EQ(c.status, end.status) << end.said;
        const size_t pathAt = end.said.find(databaseLine);
        ASSERT_NE(std::string::npos, pathAt) << end.said;
        const size_t pathEnd = end.said.find('\n', pathAt);
        const std::string path =
            end.said.substr(pathAt + strlen(databaseLine), pathEnd - pathAt - strlen(databaseLine));
        EXPECT_EQ(c.said, end.said.substr(pathEnd + 1));
        if (c.rows > 0)
        {
            IBPP::Database db = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8", "");
            db->Connect();
            EXPECT_EQ(c.rows, testing_support::queryRows(db, "select cast(id as varchar(9)) from items").size());
            db->Disconnect();
        }
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    }
}
