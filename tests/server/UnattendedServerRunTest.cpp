// The unattended run through a server on loopback, ended by a signal: every run ends
// within the time limit, with nothing of it committed, whatever happens on the wire.
// Over the network, cancelling a call that is just ending can swallow the next
// request, and a server (or the network to it) may stop answering altogether.
#include "FreezableProxy.h"
#include "ProgramRun.h"
#include "ProjectFile.h"
#include "ServerFixture.h"
#include "TempDatabase.h"
#include "TestHarness.h"

#include "app/SignalShutdown.h"

#include <ibpp.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

class UnattendedServerRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_SERVER(found);
        info = found;
        database = freshPath(info, "unattended_" + std::to_string(getpid()));
        IBPP::Database db = connect();
        db->Create(3);
        testing_support::runStatements(
            db, {"create table people (id integer not null primary key, name varchar(40))"});
        db->Disconnect();
        dir = testing_support::makeTempDir("server-run");
        home = dir + "/home";
        std::filesystem::create_directories(home);
        std::string csv = "ID,NAME\n";
        for (int i = 1; i <= 200000; ++i)
            csv += std::to_string(i) + ",Name " + std::to_string(i) + "\n";
        std::ofstream(dir + "/people.csv") << csv;
    }

    IBPP::Database connect()
    {
        return IBPP::DatabaseFactory(info.server, database, "SYSDBA", info.password, "", "UTF8", "");
    }

    // The project of the file, through the given server ("host/port").
    std::string project(const std::string& server, const std::string& input = "people.csv")
    {
        const std::string path = dir + "/project.dip";
        writeCsvProject(path,
                        {{"server", server}, {"database_path", database},
                         {"password", info.password}, {"input_file", dir + "/" + input}},
                        {{"ID", "ID", true}, {"NAME", "NAME"}});
        return path;
    }

    size_t committedRows()
    {
        IBPP::Database db = connect();
        db->Connect();
        const size_t count = testing_support::queryRows(db, "select id from people").size();
        db->Disconnect();
        return count;
    }

    int serverPort() const { return std::stoi(info.server.substr(info.server.find('/') + 1)); }

    ServerInfo info;
    std::string database, dir, home;
};

double secondsSince(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}
} // namespace

// One SIGTERM at a random moment of the import: every run ends, rolled back, and soon.
// A cancel sent between two calls once left about one run in three waiting for ever.
TEST_F(UnattendedServerRunTest, OneSignalMidImportEndsEveryRunInTime)
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(500, 4000);
    const int runs = 8;
    double slowest = 0;
    const std::string projectFile = project(info.server);
    for (int i = 0; i < runs; ++i)
    {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        ProgramRun run({"-p", projectFile, "-i", "-c"}, home);
        run.signalWhenShown("Importing records...", SIGTERM, delayMs(random));
        const int status = run.wait(60);
        const double took = secondsSince(run.signalSentAt());
        slowest = std::max(slowest, took);
        EXPECT_EQ(128 + SIGTERM, status) << run.output();
        // Within the time limit, and in order: a request lost on the way to the server
        // would leave the time limit to end the run, whose line says it was ended at once.
        EXPECT_LT(took, SignalShutdown::endLimitSeconds + 1) << run.output();
        EXPECT_NE(std::string::npos, run.output().find("quarnello: ended by SIGTERM; the run in "
                                                       "progress was rolled back"))
            << run.output();
        EXPECT_EQ(0u, committedRows()) << "nothing is committed";
    }
    std::cout << runs << " runs ended; the slowest " << slowest << " s after its signal\n";
}

// The server stops answering in the middle of the import (here the network drops
// everything): no call returns, the cancel never arrives, and yet the program ends at
// the time limit, with the status that says nothing was committed. Once the
// connection is gone, the server rolls the run back.
TEST_F(UnattendedServerRunTest, AServerThatStopsAnsweringEndsAtTheTimeLimit)
{
    FreezableProxy proxy(serverPort());
    ProgramRun run({"-p", project("127.0.0.1/" + std::to_string(proxy.port())), "-i", "-c"}, home);
    Clock::time_point signalled;
    run.actWhenShown("Importing records...", 1000, [&] {
        proxy.freeze();
        usleep(300 * 1000);
        signalled = Clock::now();
        run.sendSignal(SIGTERM);
    });
    EXPECT_EQ(128 + SIGTERM, run.wait(60)) << run.output();
    const double took = secondsSince(signalled);
    EXPECT_GE(took, SignalShutdown::endLimitSeconds - 1);
    EXPECT_LT(took, SignalShutdown::endLimitSeconds + 3);
    EXPECT_NE(std::string::npos,
              run.output().find("quarnello: ended by SIGTERM; the program had not ended in "
                                "order within 10 seconds and was ended at once; the run in "
                                "progress is rolled back by the database as the connection "
                                "goes, nothing of it committed"))
        << run.output();

    proxy.dropConnections();
    // The rows the run wrote are free again: the server has rolled its transaction back
    // (a transaction still alive would keep this insert waiting, a committed one would
    // make it a duplicate).
    IBPP::Database db = connect();
    db->Connect();
    testing_support::runStatements(db, {"insert into people (id, name) values (1, 'after')"});
    EXPECT_EQ((std::vector<std::string>{"1|after"}),
              testing_support::queryRows(db, "select cast(id as varchar(9)), name from people"));
    db->Disconnect();
}

// Once the run is rolled back, what is left (the detach, the library's shutdown) only
// tidies up; the embedded engine has been seen to spin in its detach for longer than
// the time limit. Here the server stops answering just after the rollback: the program
// ends a few seconds later instead of at the time limit, saying that the run was
// rolled back, which the server confirms before the connection is gone.
TEST_F(UnattendedServerRunTest, ADetachThatNeverAnswersAfterTheRollbackEndsSoon)
{
    std::filesystem::create_directories(dir + "/bad");
    std::ofstream(dir + "/bad/people.csv") << "ID,NAME\n1,Ada\nx,Brian\n3,Cleo\n";
    FreezableProxy proxy(serverPort());
    ProgramRun run({"-p", project("127.0.0.1/" + std::to_string(proxy.port()), "bad/people.csv"), "-i",
                    "-c"},
                   home);
    Clock::time_point signalled;
    // The record prompt: the row of "Ada" is written, the run's transaction open.
    run.actWhenShown("Warning", 300, [&] {
        proxy.holdRequestsAfterNextAnswer();
        signalled = Clock::now();
        run.sendSignal(SIGTERM);
    });
    EXPECT_EQ(128 + SIGTERM, run.wait(60)) << run.output();
    const double took = secondsSince(signalled);
    EXPECT_GE(took, 2.5);
    EXPECT_LT(took, SignalShutdown::endLimitSeconds - 3);
    EXPECT_NE(std::string::npos, run.output().find("quarnello: ended by SIGTERM; the run in "
                                                   "progress was rolled back, nothing of it "
                                                   "committed"))
        << run.output();

    // The rollback answered: the row is free while the program's connection still
    // hangs on. A transaction still alive would make this insert a lock conflict.
    IBPP::Database db = connect();
    db->Connect();
    {
        IBPP::Transaction tr = IBPP::TransactionFactory(db, IBPP::amWrite, IBPP::ilConcurrency,
                                                        IBPP::lrNoWait);
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(db, tr);
        st->Execute("insert into people (id, name) values (1, 'after')");
        tr->Commit();
    }
    EXPECT_EQ((std::vector<std::string>{"1|after"}),
              testing_support::queryRows(db, "select cast(id as varchar(9)), name from people"));
    db->Disconnect();
    proxy.dropConnections();
}
