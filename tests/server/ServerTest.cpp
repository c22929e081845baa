// The client layer over a real server on loopback (started by fbserver.sh as a CTest
// fixture): create and use a database through the server, refuse a wrong password,
// read the server's version through its service manager, and keep embedded
// connections embedded while the server holds the file.
#include "ServerFixture.h"
#include "TestHarness.h"
#include "ibpp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>


TEST(Server, CreateAndUseADatabaseOverLoopback)
{
    REQUIRE_SERVER(info);
    const std::string path = freshPath(info, "create_use");
    IBPP::Database db = IBPP::DatabaseFactory(info.server, path, "SYSDBA", info.password, "",
                                              "UTF8", "");
    db->Create(3);
    ASSERT_TRUE(db->Connected());
    {
        IBPP::Transaction tr = IBPP::TransactionFactory(db);
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(db, tr);
        st->Execute("create table t (id integer not null primary key, s varchar(10), b blob)");
        tr->Commit();
        tr->Start();
        st->Prepare("insert into t values (?, ?, ?)");
        IBPP::Blob blob = IBPP::BlobFactory(db, tr);
        blob->Save(std::string(100000, 'b'));
        st->Set(1, 1);
        st->Set(2, "\xC3\xA9t\xC3\xA9");
        st->Set(3, blob);
        st->Execute();
        st->Set(2, "dup");
        try
        {
            st->Execute();
            FAIL() << "duplicate key over the server";
        }
        catch (const IBPP::SQLException& e)
        {
            EXPECT_EQ(e.SqlCode(), -803);
        }
        tr->Commit();
    }
    db->Disconnect();

    // A second connection reads what the first one committed.
    IBPP::Database again = IBPP::DatabaseFactory(info.server, path, "SYSDBA", info.password, "",
                                                 "UTF8", "");
    again->Connect();
    IBPP::Transaction tr = IBPP::TransactionFactory(again);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(again, tr);
    st->Execute("select s, b from t");
    ASSERT_TRUE(st->Fetch());
    std::string s, b;
    st->Get(1, s);
    IBPP::Blob blob;
    st->Get(2, blob);
    blob->Load(b);
    EXPECT_EQ(s, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(b, std::string(100000, 'b'));
    tr->Commit();
    again->Drop();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Server, WrongPasswordIsACleanEngineError)
{
    REQUIRE_SERVER(info);
    const std::string path = freshPath(info, "wrong_password");
    IBPP::Database good = IBPP::DatabaseFactory(info.server, path, "SYSDBA", info.password, "",
                                                "UTF8", "");
    good->Create(3);
    good->Disconnect();

    IBPP::Database bad = IBPP::DatabaseFactory(info.server, path, "SYSDBA", "not-the-password",
                                               "", "UTF8", "");
    try
    {
        bad->Connect();
        FAIL() << "connected with a wrong password";
    }
    catch (const IBPP::SQLException& e)
    {
        EXPECT_EQ(e.EngineCode(), 335544472);
        const std::string text = e.what();
        EXPECT_NE(text.find("Engine Message :\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("not-the-password"), std::string::npos) << "no password in messages";
    }
    EXPECT_FALSE(bad->Connected());
    good->Connect();
    good->Drop();
}

TEST(Server, ServiceManagerGivesTheServerVersion)
{
    REQUIRE_SERVER(info);
    IBPP::Service svc = IBPP::ServiceFactory(info.server, "SYSDBA", info.password);
    svc->Connect();
    std::string version;
    svc->GetVersion(version);
    EXPECT_NE(version.find("Firebird 3"), std::string::npos) << version;

    IBPP::Service bad = IBPP::ServiceFactory(info.server, "SYSDBA", "wrong");
    EXPECT_THROW(bad->Connect(), IBPP::SQLException);
}

TEST(Server, EmbeddedConnectionNeverFallsBackToTheServer)
{
    REQUIRE_SERVER(info);
    const std::string path = freshPath(info, "held_by_server");
    IBPP::Database viaServer = IBPP::DatabaseFactory(info.server, path, "SYSDBA", info.password,
                                                     "", "UTF8", "");
    viaServer->Create(3);   // the server now holds the file open

    // Same path without a server, with user and password: the client library would
    // quietly reach a local server over TCP; ours must stay embedded and fail.
    IBPP::Database embedded = IBPP::DatabaseFactory("", path, "SYSDBA", info.password, "",
                                                    "UTF8", "");
    EXPECT_THROW(embedded->Connect(), IBPP::SQLException);
    EXPECT_FALSE(embedded->Connected());
    viaServer->Drop();
}
