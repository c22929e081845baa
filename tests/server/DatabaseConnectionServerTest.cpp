// The program's connection object against the private server on loopback: the tested
// connection, its version from the service manager, and a wrong password.
#include "MessageBoxCapture.h"
#include "ServerFixture.h"

#include "database/DatabaseConnection.h"
#include "database/TableColumn.h"

namespace
{
// Creates an empty database through the server at a path cleared of any earlier file, in SQL
// dialect 3, then disconnects so that the program's connection object opens it on its own.
std::string createThroughServer(const ServerInfo& info, const std::string& name)
{
    const std::string path = freshPath(info, name);
    IBPP::Database db = IBPP::DatabaseFactory(info.server, path, "SYSDBA", info.password, "",
                                              "UTF8", "");
    db->Create(3);
    db->Disconnect();
    return path;
}
} // namespace

TEST(ServerConnection, ConnectActivateAndWork)
{
    REQUIRE_SERVER(info);
    const std::string path = createThroughServer(info, "conn_ok");
    DatabaseConnection& conn = DatabaseConnection::getInstance();
    // The connection object is one instance shared by every test through getInstance; reset clears
    // whatever an earlier test left in it.
    conn.reset();
    ASSERT_TRUE(conn.connectDatabase(info.server, path, "SYSDBA", info.password, "UTF8"));
    conn.activateConnection();
    EXPECT_TRUE(conn.getServerVersion().Contains("Firebird")) << conn.getServerVersion();
    EXPECT_TRUE(conn.getDefaultCharset().StartsWith("UTF8")) << conn.getDefaultCharset();
    ASSERT_TRUE(conn.executeSql("create table t (id integer primary key, s varchar(10))"));
    std::vector<TableColumn> cols;
    ASSERT_TRUE(conn.loadTableColumns(cols));
    // The table just created has two columns; id comes first and is its primary key.
    ASSERT_EQ(2u, cols.size());
    EXPECT_EQ("ID", cols[0].column);
    EXPECT_TRUE(cols[0].isPrimaryKey);
    EXPECT_TRUE(conn.reconnect());
    conn.reset();
}

TEST(ServerConnection, WrongPasswordShowsTheEngineMessage)
{
    REQUIRE_SERVER(info);
    const std::string path = createThroughServer(info, "conn_bad");
    DatabaseConnection& conn = DatabaseConnection::getInstance();
    conn.reset();
    ShownMessageBox box;
    bool ok = true;
    // wxTEST_DIALOG answers the message box that the refused connect shows, so the test does not
    // wait on it; CaptureMessageBox keeps its caption and text in box.
    wxTEST_DIALOG(ok = conn.connectDatabase(info.server, path, "SYSDBA", "wrong", "UTF8"),
                  CaptureMessageBox(box));
    EXPECT_FALSE(ok);
    EXPECT_EQ("Database error", box.caption);
    EXPECT_TRUE(box.message.StartsWith("Engine Message :")) << box.message;
    EXPECT_TRUE(box.message.Contains("password")) << box.message;
    // With the connect refused, the pending version is left at the text saying it could not be
    // read.
    EXPECT_EQ("Unable to retrieve", conn.getPendingServerVersion());
    conn.reset();
}
