// The connection and metadata code reports the engine's refusals to the installed
// MessageHandler and opens no window itself; the caller still learns "no".
#include "RecordingMessages.h"
#include "TestHarness.h"
#include "TempDatabase.h"

#include "database/DatabaseConnection.h"
#include "database/TableColumn.h"

using testing_support::TempDatabase;

// Drives the shared connection through a failed connect, a refused statement and an accepted one
// while a RecordingMessages handler is installed. Each engine refusal must land in engineErrors as
// it happens, the accepted statement must leave the count at two, and no plain message may be
// recorded at all.
TEST(ConnectionReports, EngineRefusalsGoToTheHandler)
{
    DatabaseConnection& conn = DatabaseConnection::getInstance();
    conn.reset();
    RecordingMessages said;
    ScopedMessageHandler use(said);
    {
        TempDatabase db;
        EXPECT_FALSE(conn.connectDatabase("", db.path() + ".missing", "SYSDBA", "x", "UTF8"));
        ASSERT_EQ(1u, said.engineErrors.size());
        EXPECT_NE(std::string::npos, said.engineErrors[0].find("Engine Message")) << said.engineErrors[0];

        ASSERT_TRUE(conn.connectDatabase("", db.path(), "SYSDBA", "x", "UTF8"));
        conn.activateConnection();
        EXPECT_FALSE(conn.executeSql("create tabel t (id integer)"));
        ASSERT_EQ(2u, said.engineErrors.size());
        EXPECT_NE(std::string::npos, said.engineErrors[1].find("tabel")) << said.engineErrors[1];
        EXPECT_TRUE(conn.executeSql("create table t (id integer)"));
        EXPECT_EQ(2u, said.engineErrors.size());
        // Releasing the handles inside the block lets TempDatabase drop its file while the
        // connection no longer holds it open.
        conn.reset();
    }
    EXPECT_TRUE(said.messages.empty());
}
