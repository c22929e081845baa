// The connection object and the metadata load against a real embedded database.
#include "MessageBoxCapture.h"
#include "TempDatabase.h"

#include "database/DatabaseConnection.h"
#include "database/TableColumn.h"
#include "database/TextConversion.h"

#include <memory>

using testing_support::TempDatabase;

namespace
{
// Every test starts from a connection object without handles.
class ConnectionTest : public ::testing::Test
{
protected:
    // getInstance hands every test the same object, so resetting here keeps handles and pending
    // values from the previous test out of this one.
    void SetUp() override { conn().reset(); }
    // The connection lets go of the databases before they are dropped.
    void TearDown() override
    {
        conn().reset();
        databases.clear();
    }
    static DatabaseConnection& conn() { return DatabaseConnection::getInstance(); }

    // Each TempDatabase sits behind its own unique_ptr, so a returned reference stays valid when a
    // later call grows the vector; several tests hold two such references at once.
    TempDatabase& makeDatabase(const std::string& charset = "UTF8")
    {
        databases.push_back(std::make_unique<TempDatabase>(charset));
        return *databases.back();
    }
    std::vector<std::unique_ptr<TempDatabase>> databases;

    // Tests and activates a connection to the given database.
    void activate(TempDatabase& db, const wxString& charset = "UTF8")
    {
        // An ASSERT inside this helper ends only the helper, so the calling test goes on even when
        // the connect was refused.
        ASSERT_TRUE(conn().connectDatabase("", db.path(), "SYSDBA", "masterkey", charset));
        conn().activateConnection();
    }

    // A run transaction with one row of table t written and not committed.
    void insertUncommittedRow(TempDatabase& db)
    {
        activate(db);
        ASSERT_TRUE(conn().executeSql("create table t (id integer)"));
        conn().startTransaction();
        // The insert runs inside the run transaction begun just above and is left uncommitted, so
        // only that transaction sees the row.
        conn().createStatement()->Execute("insert into t values (1)");
    }

    int countRows(TempDatabase& db, const std::string& table)
    {
        // Counting uses a fresh transaction on the TempDatabase's own handle rather than the
        // connection's, so it sees only committed rows; n stays -1 if Get does not fill it.
        IBPP::Transaction tr = IBPP::TransactionFactory(db.db());
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(db.db(), tr);
        st->Execute("select count(*) from " + table);
        st->Fetch();
        int32_t n = -1;
        st->Get(1, n);
        tr->Commit();
        return n;
    }
};
} // namespace

TEST_F(ConnectionTest, NothingBeforeAConnection)
{
    // With no connection tested or activated, both getters return empty strings rather than
    // failing.
    EXPECT_EQ("", conn().getServerVersion());
    EXPECT_EQ("", conn().getDefaultCharset());
}

TEST_F(ConnectionTest, ConnectReadsVersionAndDefaultCharset)
{
    std::string path = testing_support::makeTempDir("nocs") + "/plain.fdb";
    // The file is created straight through IBPP with no character set argument, unlike
    // makeDatabase, so the engine falls back to its own default.
    IBPP::Database created = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "", "");
    created->Create(3);
    created->Disconnect();
    ASSERT_TRUE(conn().connectDatabase("", path, "SYSDBA", "masterkey", "UTF8"));
    // connectDatabase only tests the connection and fills the pending values; getServerVersion
    // changes only at activateConnection.
    EXPECT_EQ("", conn().getServerVersion()) << "nothing changes before activation";
    EXPECT_TRUE(conn().getPendingServerVersion().Contains("Firebird"));
    conn().activateConnection();
    EXPECT_TRUE(conn().getServerVersion().Contains("Firebird"));
    // Created without a default character set, the engine reports NONE, blank-padded as
    // its CHAR column gives it.
    EXPECT_TRUE(conn().getDefaultCharset().StartsWith("NONE ")) << conn().getDefaultCharset();
}

TEST_F(ConnectionTest, DefaultCharsetKeepsItsBlanks)
{
    TempDatabase& db = makeDatabase("ISO8859_1");
    activate(db);
    wxString cs = conn().getDefaultCharset();
    // A named character set comes back padded the same way, so an exact comparison with
    // "ISO8859_1" would fail.
    EXPECT_TRUE(cs.StartsWith("ISO8859_1 ")) << cs;
}

TEST_F(ConnectionTest, FailedConnectShowsOneBoxAndKeepsTheWorkingConnection)
{
    TempDatabase& db = makeDatabase();
    activate(db);
    IBPP::Database working = conn().getActiveDatabase();

    // wxTEST_DIALOG expects the box the failed connect opens, and CaptureMessageBox records its
    // caption and text; ok starts true so EXPECT_FALSE proves the call itself returned false.
    ShownMessageBox box;
    bool ok = true;
    wxTEST_DIALOG(ok = conn().connectDatabase("", db.path() + ".missing", "SYSDBA", "masterkey", "UTF8"),
                  CaptureMessageBox(box));
    EXPECT_FALSE(ok);
    EXPECT_EQ("Database error", box.caption);
    EXPECT_TRUE(box.message.StartsWith("Engine Message")) << box.message;
    // After a refusal the pending values hold fixed placeholder texts, while the active handle is
    // the same one and still accepts statements.
    EXPECT_EQ("Unable to retrieve", conn().getPendingServerVersion());
    EXPECT_EQ("Unknown", conn().getPendingDefaultCharset());
    EXPECT_EQ(working, conn().getActiveDatabase());
    EXPECT_TRUE(conn().executeSql("create table t (id integer)"));
}

TEST_F(ConnectionTest, TestedCharsetTakesEffectOnlyWhenActivated)
{
    TempDatabase& first = makeDatabase();
    TempDatabase& second = makeDatabase();
    activate(first, "UTF8");
    EXPECT_EQ("UTF8", conn().getConnectionCharset().getName());

    // A wizard that tests another connection and is then cancelled must leave the
    // working connection converting with its own character set.
    ASSERT_TRUE(conn().connectDatabase("", second.path(), "SYSDBA", "masterkey", "ISO8859_1"));
    EXPECT_EQ("UTF8", conn().getConnectionCharset().getName());

    conn().activateConnection();
    EXPECT_EQ("ISO8859_1", conn().getConnectionCharset().getName());
}

TEST_F(ConnectionTest, SecondTestedConnectionIsTheOneActivated)
{
    TempDatabase& first = makeDatabase();
    TempDatabase& second = makeDatabase();
    ASSERT_TRUE(conn().connectDatabase("", first.path(), "SYSDBA", "masterkey", "UTF8"));
    // The second test replaces the first pending connection, so activation picks the database
    // named last.
    ASSERT_TRUE(conn().connectDatabase("", second.path(), "SYSDBA", "masterkey", "UTF8"));
    conn().activateConnection();
    EXPECT_EQ(second.path(), conn().getActiveDatabase()->DatabaseName());
}

TEST_F(ConnectionTest, ExecuteSqlCommitsOrShowsTheErrorAndRollsBack)
{
    TempDatabase& db = makeDatabase();
    activate(db);
    ASSERT_TRUE(conn().executeSql("create table t (id integer primary key)"));
    ASSERT_TRUE(conn().executeSql("insert into t values (1)"));
    EXPECT_EQ(1, countRows(db, "t"));

    ShownMessageBox box;
    bool ok = true;
    // With no handler installed here the refusal surfaces as a message box; the duplicate key and
    // the bad syntax both return false, and the count staying at 1 shows neither statement left
    // anything behind.
    wxTEST_DIALOG(ok = conn().executeSql("insert into t values (1)"), CaptureMessageBox(box));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(box.message.Contains("PRIMARY")) << box.message;
    wxTEST_DIALOG(ok = conn().executeSql("selec nonsense"), CaptureMessageBox(box));
    EXPECT_FALSE(ok);
    EXPECT_EQ(1, countRows(db, "t"));
}

TEST_F(ConnectionTest, NewRunTransactionRollsBackTheStartedOne)
{
    TempDatabase& db = makeDatabase();
    insertUncommittedRow(db);
    // Starting a run transaction while one is open rolls the open one back, so the commit that
    // follows commits nothing and the insert is gone.
    conn().startTransaction();  // the first one was never committed
    conn().commitTransaction();
    EXPECT_EQ(0, countRows(db, "t"));
}

TEST_F(ConnectionTest, ReconnectWithAStartedTransactionRollsItBack)
{
    TempDatabase& db = makeDatabase();
    insertUncommittedRow(db);
    // reconnect likewise discards the uncommitted insert and leaves the active handle connected;
    // disconnect then keeps the handle but closes it.
    EXPECT_TRUE(conn().reconnect());
    EXPECT_TRUE(conn().getActiveDatabase()->Connected());
    EXPECT_EQ(0, countRows(db, "t"));
    EXPECT_TRUE(conn().disconnect());
    EXPECT_FALSE(conn().getActiveDatabase()->Connected());
}

TEST(SqlTypeName, FromTheTypeFields)
{
    struct Case { int16_t type, scale, precision, subType, length; const char* text; };
    const Case cases[] = {
        {7, 0, 0, 0, 0, "smallint"},          {8, 0, 0, 1, 0, "integer"},
        {16, 0, 0, 0, 0, "bigint"},           {8, -2, 9, 1, 0, "numeric(9,2)"},
        {16, -4, 0, 2, 0, "decimal(18,4)"},   {16, 0, 10, 1, 0, "numeric(10,0)"},
        {7, -1, 4, 2, 0, "decimal(4,1)"},     {8, 0, 9, 1, 0, "numeric(9,0)"},
        {7, 0, 4, 2, 0, "decimal(4,0)"},      {37, 0, 0, 0, 40, "varchar(40)"},
        {14, 0, 0, 0, 5, "char(5)"},          {261, 0, 0, 1, 0, "blob sub_type 1"},
        {261, 0, 0, 0, 0, "blob sub_type 0"}, {27, -3, 0, 0, 0, "numeric(15,3)"},
        {27, 0, 0, 0, 0, "double precision"}, {10, 0, 0, 0, 0, "float"},
        {35, 0, 0, 0, 0, "timestamp"},        {12, 0, 0, 0, 0, "date"},
        {13, 0, 0, 0, 0, "time"},             {40, 0, 0, 0, 8, "CSTRING(8)"},
        {23, 0, 0, 0, 0, "BOOLEAN"},
        {24, 0, 0, 0, 0, ""},  // a DECFLOAT of a later engine
    };
    // {8,0,0,1} stays integer because scale and precision are both zero, while {8,0,9,1} becomes
    // numeric(9,0) once a precision is given; with precision 0 and a negative scale a width is
    // filled in, so {16,-4,0,2} gives decimal(18,4) and {27,-3,...} numeric(15,3). For the integer
    // codes subtype 1 reads numeric and 2 decimal; 24 yields an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(wxString(c.text), sqlTypeName(c.type, c.scale, c.precision, c.subType, c.length))
            << c.text;
}

TEST_F(ConnectionTest, MetadataOfAnEmptyDatabase)
{
    TempDatabase& db = makeDatabase();
    activate(db);
    std::vector<TableColumn> columns;
    // An empty database still loads successfully, and no system table or column finds its way into
    // the list.
    EXPECT_TRUE(conn().loadTableColumns(columns));
    EXPECT_TRUE(columns.empty());
}

TEST_F(ConnectionTest, MetadataListsUserTablesWithKeysFirst)
{
    TempDatabase& db = makeDatabase();
    activate(db);
    const char* ddl[] = {
        "create domain dname varchar(30) not null",
        "create table ORDERS (NOTE blob sub_type 0, QTY smallint, LINE_NO integer not null,"
        " ORDER_NO integer not null, NAME dname, PRICE numeric(9,2), TOTAL numeric(18,4),"
        " BIG bigint, CODE char(5), RATE float, RATIO double precision, DAY_ON date, AT_TIME time,"
        " STAMP timestamp, TEXT blob sub_type 1, DOUBLED computed by (QTY * 2),"
        " primary key (ORDER_NO, LINE_NO))",
        "create table \"orders\" (a integer)",
        "create table PLAIN (Z integer, A varchar(40), FLAG boolean not null)",
        "create view V as select A from PLAIN",
    };
    for (const char* sql : ddl)
        ASSERT_TRUE(conn().executeSql(sql)) << sql;

    std::vector<TableColumn> cols;
    ASSERT_TRUE(conn().loadTableColumns(cols));
    std::vector<std::string> got;
    for (const TableColumn& c : cols)
        got.push_back((c.table + "." + c.column + " " + c.typeText + (c.isPrimaryKey ? " PK" : "") +
                       wxString::Format(" %d", c.length)).utf8_string());
    const std::vector<std::string> expected = {
        "ORDERS.LINE_NO integer NOT NULL PK 0",
        "ORDERS.ORDER_NO integer NOT NULL PK 0",
        "ORDERS.AT_TIME time 0",
        "ORDERS.BIG bigint 0",
        "ORDERS.CODE char(5) 5",
        "ORDERS.DAY_ON date 0",
        "ORDERS.NAME varchar(30) NOT NULL 30",
        "ORDERS.NOTE blob sub_type 0 0",
        "ORDERS.PRICE numeric(9,2) 0",
        "ORDERS.QTY smallint 0",
        "ORDERS.RATE float 0",
        "ORDERS.RATIO double precision 0",
        "ORDERS.STAMP timestamp 0",
        "ORDERS.TEXT blob sub_type 1 0",
        "ORDERS.TOTAL numeric(18,4) 0",
        "PLAIN.A varchar(40) 40",
        "PLAIN.FLAG BOOLEAN NOT NULL 0",
        "PLAIN.Z integer 0",
        "orders.A integer 0",
    };
    // Tables sort with the upper-case names before the quoted lower-case orders; key columns lead
    // their table (LINE_NO before ORDER_NO though the key lists ORDER_NO first) and the rest
    // follow by name; the computed DOUBLED and view V are left out; NAME takes varchar(30) NOT
    // NULL from its domain; the unquoted column a is stored as A; and length is nonzero only for
    // char and varchar.
    EXPECT_EQ(expected, got);
}
