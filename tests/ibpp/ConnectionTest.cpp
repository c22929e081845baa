// Databases, transactions and services: exceptions and their texts, what releasing a
// handle does, and the embedded service manager.
#include "ChildProcess.h"
#include "TempDatabase.h"
#include "TestHarness.h"
#include "ibpp.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using testing_support::TempDatabase;

namespace
{
size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

int64_t count(TempDatabase& tdb, const std::string& table)
{
    return std::stoll(tdb.queryText("select cast(count(*) as varchar(20)) from " + table));
}
} // namespace

TEST(Connection, DuplicateKeyGivesMinus803AndTheTransactionGoesOn)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer not null primary key, s varchar(10))"});
    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
    st->Prepare("insert into t values (?, ?)");
    st->Set(1, 1);
    st->Set(2, "one");
    st->Execute();
    st->Set(2, "again");
    try
    {
        st->Execute();
        FAIL() << "a duplicate key must fail";
    }
    catch (const IBPP::SQLException& e)
    {
        EXPECT_EQ(e.SqlCode(), -803);
        EXPECT_EQ(e.EngineCode(), 335544665);
        const std::string text = e.what();
        EXPECT_EQ(text, e.ErrorMessage());
        EXPECT_EQ(occurrences(text, "Engine Message"), 1u) << text;
        const std::string shown = text.substr(text.find("Engine Message"));
        EXPECT_EQ(shown.rfind("Engine Message :\n", 0), 0u) << shown;
        EXPECT_NE(shown.find("violation of PRIMARY or UNIQUE KEY constraint"), std::string::npos)
            << shown;
        EXPECT_NE(text.find("Context: Statement::Execute( insert into t values (?, ?) )"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.rfind("*** IBPP::SQLException ***\n", 0), 0u) << text;
    }
    st->Set(1, 2);
    st->Execute();
    tr->Commit();
    EXPECT_EQ(count(tdb, "t"), 2);
}

TEST(Connection, LogicErrorsCarryNoEngineMessage)
{
    try
    {
        IBPP::Date(2023, 2, 30);
        FAIL();
    }
    catch (const IBPP::Exception& e)
    {
        EXPECT_EQ(occurrences(e.what(), "Engine Message"), 0u);
        EXPECT_EQ(std::string(e.what()).rfind("*** IBPP::LogicException ***\nContext: ", 0), 0u)
            << e.what();
    }
}

TEST(Connection, ReleasingAStartedTransactionRollsItBack)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer)"});
    {
        IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
        st->Execute("insert into t values (1)");
        IBPP::Transaction copy = tr;   // released second: the last reference decides
    }
    EXPECT_EQ(count(tdb, "t"), 0);

    // The statement's reference keeps the transaction alive until it goes too.
    IBPP::Statement st;
    {
        IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
        tr->Start();
        st = IBPP::StatementFactory(tdb.db(), tr);
        st->Execute("insert into t values (2)");
    }
    EXPECT_TRUE(st->TransactionPtr()->Started());
    st->TransactionPtr()->Commit();
    EXPECT_EQ(count(tdb, "t"), 1);
}

TEST(Connection, DisconnectAndReleaseRollBackOpenWork)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer)"});
    const std::string path = tdb.path();
    {
        IBPP::Database db = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8", "");
        db->Connect();
        EXPECT_TRUE(db->Connected());
        EXPECT_EQ(db->Dialect(), 3);
        IBPP::Transaction tr = IBPP::TransactionFactory(db);
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(db, tr);
        st->Prepare("insert into t values (?)");
        st->Set(1, 5);
        st->Execute();
        db->Disconnect();   // rolls back first instead of failing
        EXPECT_FALSE(db->Connected());
        EXPECT_FALSE(tr->Started());
        EXPECT_THROW(st->Execute(), IBPP::LogicException);

        db->Connect();   // the same objects work again after a reconnect
        tr->Start();
        st->Prepare("insert into t values (?)");
        st->Set(1, 6);
        st->Execute();
        // Now only handles go: the database, transaction and statement are released in
        // declaration order reversed, with the transaction still started.
    }
    EXPECT_EQ(count(tdb, "t"), 0);
}

TEST(Connection, ConnectFailuresAreEngineErrors)
{
    const std::string missing = testing_support::makeTempDir("nodb") + "/missing.fdb";
    IBPP::Database db = IBPP::DatabaseFactory("", missing, "SYSDBA", "", "", "UTF8", "");
    try
    {
        db->Connect();
        FAIL();
    }
    catch (const IBPP::SQLException& e)
    {
        EXPECT_EQ(occurrences(e.what(), "Engine Message"), 1u);
        EXPECT_NE(std::string(e.what()).find("missing.fdb"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(db->Connected());
    EXPECT_FALSE(std::filesystem::exists(missing));

    TempDatabase tdb;
    IBPP::Database badCharset =
        IBPP::DatabaseFactory("", tdb.path(), "SYSDBA", "", "", "NO_SUCH_CHARSET", "");
    EXPECT_THROW(badCharset->Connect(), IBPP::SQLException);
    EXPECT_THROW(IBPP::DatabaseFactory("", "", "SYSDBA", "", "", "", ""), IBPP::LogicException);
    EXPECT_THROW(IBPP::TransactionFactory(IBPP::Database()), IBPP::LogicException);
}

TEST(Connection, HandlesCompareAndClear)
{
    TempDatabase tdb;
    IBPP::Database a = tdb.db();
    IBPP::Database b;
    EXPECT_FALSE(b);
    EXPECT_TRUE(a);
    EXPECT_TRUE(a == tdb.db());
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_EQ(a.intf(), b.intf());
    b.clear();
    EXPECT_FALSE(b);
    EXPECT_TRUE(tdb.db()->Connected()) << "releasing one reference does not disconnect";
    EXPECT_THROW(b->Connect(), IBPP::LogicException);

    IBPP::Database other = IBPP::DatabaseFactory("", tdb.path(), "SYSDBA", "", "", "UTF8", "");
    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    EXPECT_THROW(IBPP::StatementFactory(other, tr), IBPP::LogicException);
}

TEST(Connection, EmbeddedServiceManagerGivesTheVersion)
{
    IBPP::Service svc = IBPP::ServiceFactory("", "SYSDBA", "");
    svc->Connect();
    EXPECT_TRUE(svc->Connected());
    std::string version;
    svc->GetVersion(version);
    EXPECT_NE(version.find("Firebird"), std::string::npos) << version;
    svc->Disconnect();
    EXPECT_FALSE(svc->Connected());
    EXPECT_THROW(svc->GetVersion(version), IBPP::LogicException);
}

TEST(Connection, CommitRetainKeepsTheTransactionGoing)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer)"});
    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
    st->Execute("insert into t values (1)");
    tr->CommitRetain();
    EXPECT_TRUE(tr->Started());
    st->Execute("insert into t values (2)");
    tr.clear();
    st.clear();   // the last reference rolls back the second insert only
    EXPECT_EQ(count(tdb, "t"), 1);
}

// What ends a program on a signal: a call that has run for a while is cancelled from
// another thread; a short call never is (over the network, a cancel that arrives as a
// call ends can swallow the next request), and the transaction goes on afterwards.
TEST(Connection, OnlyALongCallIsCancelled)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer)"});
    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
    IBPP::Statement insert = IBPP::StatementFactory(tdb.db(), tr);
    insert->Prepare("insert into t values (?)");

    std::atomic<bool> done{false};
    std::thread canceller([&] {
        while (!done)
        {
            IBPP::CancelLongCalls(300);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // Short calls, one after the other, while the canceller looks all the time.
    for (int i = 1; i <= 2000; ++i)
    {
        insert->Set(1, i);
        insert->Execute();
    }
    // A minute of work unless it is cancelled.
    const auto started = std::chrono::steady_clock::now();
    try
    {
        st->Execute("execute block as declare started timestamp; begin "
                    "started = cast('now' as timestamp); "
                    "while (datediff(second from started to cast('now' as timestamp)) < 60) do "
                    "started = started; end");
        ADD_FAILURE() << "the statement was not cancelled";
    }
    catch (const IBPP::SQLException& e)
    {
        EXPECT_EQ(335544794, e.EngineCode()) << e.what();  // isc_cancelled
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300))
        << "cancelled before it had run for a while";
    done = true;
    canceller.join();

    // The transaction goes on: its earlier work is there and it commits.
    st->Execute("insert into t values (2001)");
    tr->Commit();
    EXPECT_EQ(count(tdb, "t"), 2001);
}

// Once new calls are stopped (a signal is ending the program), nothing new reaches the
// engine, yet what is started is rolled back, and the rollback of work that may have
// written is noted. In a child process: stopping is for good.
TEST(Connection, StoppedCallsAreRefusedButARollbackIsMade)
{
    testing_support::ChildProcess child([] {
        TempDatabase tdb;
        tdb.run({"create table t (id integer)"});
        IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
        tr->Start();
        IBPP::Statement insert = IBPP::StatementFactory(tdb.db(), tr);
        insert->Prepare("insert into t values (1)");
        insert->Execute();
        IBPP::Transaction reading = IBPP::TransactionFactory(tdb.db(), IBPP::amRead);
        reading->Start();
        // One that may write, yet has only read.
        IBPP::Transaction selecting = IBPP::TransactionFactory(tdb.db());
        selecting->Start();
        IBPP::StatementFactory(tdb.db(), selecting)->Execute("select id from t");
        IBPP::StopNewCalls();
        const auto refused = [](const std::function<void()>& call) {
            try
            {
                call();
            }
            catch (const IBPP::CallRefused&)
            {
                return true;
            }
            catch (...)
            {
            }
            return false;
        };
        int faults = 0;
        faults |= refused([&] { insert->Execute(); }) ? 0 : 1;
        faults |= refused([&] { tr->Commit(); }) ? 0 : 2;
        faults |= refused([&] { IBPP::TransactionFactory(tdb.db())->Start(); }) ? 0 : 4;
        try
        {
            reading->Rollback();
            faults |= IBPP::RolledBackAfterStop() ? 16 : 0;
            selecting->Rollback();
            faults |= IBPP::RolledBackAfterStop() ? 64 : 0;
            tr->Rollback();
            faults |= IBPP::RolledBackAfterStop() ? 0 : 32;
        }
        catch (...)
        {
            faults |= 8;
        }
        _exit(faults);
    });
    EXPECT_EQ(0, child.end().status)
        << "1: execute, 2: commit, 4: start not refused; 8: rollback failed; rollback of "
           "16: reading work noted, 32: writing work not noted, 64: a writing transaction's "
           "SELECT noted";
}

// The program is told of each commit that may have changed something, and of its answer:
// by what ran in the transaction, or, for SELECTs (which write only through what they
// call), by the engine's counts of the records written.
TEST(Connection, TheCommitWatchIsToldOfEveryCommitThatMayHaveWritten)
{
    struct Recorder : IBPP::CommitWatch
    {
        std::string seen;
        void CommitBegins() override { seen += "begins "; }
        void CommitAnswered(bool committed) override { seen += committed ? "committed " : "failed "; }
    } recorder;
    TempDatabase tdb;
    tdb.run({"create table t (id integer primary key)",
             "create procedure add_row returns (n integer) as "
             "begin insert into t values (100); n = 1; suspend; end",
             "create procedure nothing as begin end"});
    IBPP::SetCommitWatch(&recorder);
    struct Case
    {
        const char* name;
        IBPP::TAM access;
        std::vector<std::string> statements;  // each run and its rows fetched
        std::string seen;
    };
    const Case cases[] = {
        {"an insert", IBPP::amWrite, {"insert into t values (1)"}, "begins committed "},
        {"a read-only transaction", IBPP::amRead, {"select id from t"}, ""},
        {"a writing one that ran nothing", IBPP::amWrite, {}, ""},
        {"a writing one that only read", IBPP::amWrite, {"select id from t", "select count(*) from t"}, ""},
        {"a read, then an insert", IBPP::amWrite, {"select id from t", "insert into t values (2)"},
         "begins committed "},
        {"a selectable procedure that inserts", IBPP::amWrite, {"select n from add_row"},
         "begins committed "},
        // Whether it wrote is not looked at: its kind may write.
        {"an execute procedure that writes nothing", IBPP::amWrite, {"execute procedure nothing"},
         "begins committed "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tdb.run({"delete from t"});
        recorder.seen.clear();
        IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db(), c.access);
        tr->Start();
        for (const std::string& sql : c.statements)
        {
            IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
            st->Execute(sql);
            if (st->Columns() > 0)
                while (st->Fetch())
                {
                }
        }
        tr->Commit();
        EXPECT_EQ(c.seen, recorder.seen);
    }
    // What a commit told of leaves behind is no writing: a read after it is not one.
    recorder.seen.clear();
    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    tr->Start();
    IBPP::StatementFactory(tdb.db(), tr)->Execute("insert into t values (3)");
    tr->CommitRetain();
    IBPP::StatementFactory(tdb.db(), tr)->Execute("select id from t");
    tr->Commit();
    EXPECT_EQ("begins committed ", recorder.seen);
    IBPP::SetCommitWatch(nullptr);
}
