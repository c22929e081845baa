// Statements against a real embedded database: every type through parameters and back,
// NULLs, column descriptions, cursors, affected rows and the text conversions the
// engine does for us.
#include "TempDatabase.h"
#include "TestHarness.h"
#include "ibpp.h"

#include <cstring>

using testing_support::TempDatabase;

namespace
{
// There is one column per type after the key. Parameters 1 to 14 of the insert in the first test
// follow this column order.
const char* AllTypesTable =
    "create table all_types ("
    " id integer not null primary key,"
    " c_small smallint, c_int integer, c_big bigint,"
    " c_float float, c_double double precision,"
    " c_num92 numeric(9,2), c_num184 numeric(18,4),"
    " c_date date, c_time time, c_ts timestamp,"
    " c_char char(5), c_varchar varchar(20), c_blob blob sub_type 1)";

struct Session
{
    // The comma operator starts the transaction before the statement is built from it, because
    // `st` is initialised after `tr`. Prepare on an unstarted transaction raises, as the misuse
    // test shows.
    explicit Session(TempDatabase& tdb)
        : tr(IBPP::TransactionFactory(tdb.db())), st((tr->Start(), IBPP::StatementFactory(tdb.db(), tr)))
    {
    }
    // This member must stay declared before `st`, since declaration order decides initialisation
    // order.
    IBPP::Transaction tr;
    IBPP::Statement st;
};
} // namespace

TEST(Statement, EveryTypeRoundTripsWithAndWithoutNull)
{
    TempDatabase tdb;
    tdb.run({AllTypesTable});
    {
        Session s(tdb);
        s.st->Prepare("insert into all_types values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // There are 14 markers, one per column.
        ASSERT_EQ(s.st->Parameters(), 14);
        s.st->Set(1, 1);
        s.st->Set(2, int16_t(-32768));
        s.st->Set(3, int32_t(2147483647));
        // The literal is written as -9223372036854775807 − 1 to reach the int64 minimum.
        s.st->Set(4, int64_t(-9223372036854775807LL - 1));
        s.st->Set(5, 1.5f);
        s.st->Set(6, 2.25e300);
        // For numeric(9,2), 1234567.89 scales to 123456789, which fits in the integer that stores
        // it.
        s.st->Set(7, 1234567.89);
        // This is the largest whole value numeric(18,4) holds, as the Numeric18_4Edges test shows.
        s.st->Set(8, int64_t(922337203685477LL));
        s.st->Set(9, IBPP::Date(2024, 2, 29));
        s.st->Set(10, IBPP::Time(23, 59, 59, 9999));
        s.st->Set(11, IBPP::Timestamp(1999, 12, 31, 12, 0, 1, 5));
        s.st->Set(12, "AB");
        s.st->Set(13, std::string("h\xC3\xA9llo"));
        // The blob is created on the statement's own database and transaction and saved before
        // being bound.
        IBPP::Blob b = IBPP::BlobFactory(s.st->DatabasePtr(), s.st->TransactionPtr());
        b->Save("text blob");
        s.st->Set(14, b);
        s.st->Execute();
        EXPECT_EQ(s.st->AffectedRows(), 1);

        // The same prepared statement is reused for a second row. Every other parameter is set to
        // NULL explicitly.
        s.st->Set(1, 2);   // the other parameters are NULL
        for (int i = 2; i <= 14; ++i)
            s.st->SetNull(i);
        s.st->Execute();
        // The commit lets the second Session, with its own transaction, see both rows.
        s.tr->Commit();
    }

    Session s(tdb);
    // Ordering by id makes the full row come first and the NULL row second.
    s.st->Execute("select * from all_types order by id");
    ASSERT_TRUE(s.st->Fetch());
    int16_t small = 0;
    int32_t i32 = 0;
    int64_t big = 0;
    float f = 0;
    double d = 0, num92 = 0, num184 = 0;
    IBPP::Date date;
    IBPP::Time time;
    IBPP::Timestamp ts;
    std::string ch, vc, text;
    IBPP::Blob blob;
    // Get returns false for a non-NULL value and true for a NULL, as the checks after the second
    // Fetch show.
    EXPECT_FALSE(s.st->Get(2, small));
    EXPECT_EQ(small, -32768);
    EXPECT_FALSE(s.st->Get(3, i32));
    EXPECT_EQ(i32, 2147483647);
    EXPECT_FALSE(s.st->Get(4, big));
    EXPECT_EQ(big, -9223372036854775807LL - 1);
    EXPECT_FALSE(s.st->Get(5, f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_FALSE(s.st->Get(6, d));
    EXPECT_EQ(d, 2.25e300);
    EXPECT_FALSE(s.st->Get(7, num92));
    // EXPECT_DOUBLE_EQ is used because scaled columns are divided back into a double.
    EXPECT_DOUBLE_EQ(num92, 1234567.89);
    EXPECT_FALSE(s.st->Get(8, num184));
    EXPECT_DOUBLE_EQ(num184, 922337203685477.0);
    EXPECT_FALSE(s.st->Get(9, date));
    EXPECT_EQ(date, IBPP::Date(2024, 2, 29));
    EXPECT_FALSE(s.st->Get(10, time));
    EXPECT_EQ(time, IBPP::Time(23, 59, 59, 9999));
    EXPECT_FALSE(s.st->Get(11, ts));
    EXPECT_EQ(ts, IBPP::Timestamp(1999, 12, 31, 12, 0, 1, 5));
    EXPECT_FALSE(s.st->Get(12, ch));
    // char(5) comes back blank-padded, so only the first two characters are compared.
    EXPECT_EQ(ch.substr(0, 2), "AB");
    EXPECT_FALSE(s.st->Get(13, vc));
    EXPECT_EQ(vc, "h\xC3\xA9llo");
    EXPECT_FALSE(s.st->Get(14, blob));
    // Load reads the blob's contents into the string.
    blob->Load(text);
    EXPECT_EQ(text, "text blob");
    for (int i = 1; i <= 14; ++i)
        EXPECT_FALSE(s.st->IsNull(i)) << i;

    // This fetches the second row, where columns 2 to 14 were bound NULL.
    ASSERT_TRUE(s.st->Fetch());
    for (int i = 2; i <= 14; ++i)
        EXPECT_TRUE(s.st->IsNull(i)) << i;
    // A NULL leaves the target as it was and says so.
    i32 = 77;
    EXPECT_TRUE(s.st->Get(3, i32));
    EXPECT_EQ(i32, 77);
    std::string untouched = "keep";
    EXPECT_TRUE(s.st->Get(13, untouched));
    EXPECT_EQ(untouched, "keep");
    IBPP::Blob nullBlob;
    EXPECT_TRUE(s.st->Get(14, nullBlob));
    // A NULL blob column leaves the handle empty.
    EXPECT_FALSE(nullBlob);
    EXPECT_FALSE(s.st->Fetch());
    EXPECT_FALSE(s.st->Fetch()) << "fetching past the end stays false";
}

TEST(Statement, ColumnAndParameterDescriptions)
{
    TempDatabase tdb;
    tdb.run({AllTypesTable});
    Session s(tdb);
    s.st->Prepare("select c_small, c_int, c_big, c_float, c_double, c_num92, c_num184, c_date,"
                  " c_time, c_ts, c_char, c_varchar as vc_alias, c_blob from all_types");
    ASSERT_EQ(s.st->Columns(), 13);
    // The numeric columns report the integer type that stores them, with the scale carried
    // separately. numeric(9,2) is sdInteger with scale 2, and numeric(18,4) is sdLargeint with
    // scale 4.
    const IBPP::SDT types[] = {IBPP::sdSmallint, IBPP::sdInteger, IBPP::sdLargeint, IBPP::sdFloat,
                               IBPP::sdDouble,   IBPP::sdInteger, IBPP::sdLargeint, IBPP::sdDate,
                               IBPP::sdTime,     IBPP::sdTimestamp, IBPP::sdString, IBPP::sdString,
                               IBPP::sdBlob};
    const int scales[] = {0, 0, 0, 0, 0, 2, 4, 0, 0, 0, 0, 0, 0};
    for (int i = 1; i <= 13; ++i)
    {
        EXPECT_EQ(s.st->ColumnType(i), types[i - 1]) << i;
        EXPECT_EQ(s.st->ColumnScale(i), scales[i - 1]) << i;
    }
    // ColumnName gives the underlying column. ColumnAlias gives the AS name, or the column name
    // when there is none, as column 1 shows.
    EXPECT_STREQ(s.st->ColumnName(12), "C_VARCHAR");
    EXPECT_STREQ(s.st->ColumnAlias(12), "VC_ALIAS");
    EXPECT_STREQ(s.st->ColumnAlias(1), "C_SMALL");
    EXPECT_EQ(s.st->ColumnSubtype(13), 1) << "text blob";
    EXPECT_EQ(s.st->ColumnSize(11), 20) << "CHAR(5) in UTF8 takes 4 bytes per character";
    EXPECT_EQ(s.st->ColumnSubtype(11), 4) << "UTF8 character set id";
    // Columns are numbered from 1 to 13 here, so 0 and 14 are both out of range.
    EXPECT_THROW(s.st->ColumnType(0), IBPP::LogicException);
    EXPECT_THROW(s.st->ColumnType(14), IBPP::LogicException);

    // Preparing again replaces the descriptions. An update has parameters but no result columns.
    s.st->Prepare("update all_types set c_num184 = ?, c_blob = ? where id = ?");
    ASSERT_EQ(s.st->Parameters(), 3);
    EXPECT_EQ(s.st->ParameterType(1), IBPP::sdLargeint);
    EXPECT_EQ(s.st->ParameterScale(1), 4);
    EXPECT_EQ(s.st->ParameterType(2), IBPP::sdBlob);
    EXPECT_EQ(s.st->ParameterScale(2), 0) << "a text blob keeps its charset out of the scale";
    EXPECT_EQ(s.st->ParameterType(3), IBPP::sdInteger);
    EXPECT_EQ(s.st->Columns(), 0);
}

TEST(Statement, CharKeepsItsPaddingUnderUtf8)
{
    TempDatabase tdb("UTF8");
    tdb.run({"create table t (c char(5), v varchar(5))"});
    Session s(tdb);
    s.st->Prepare("insert into t values (?, ?)");
    s.st->Set(1, "AB");
    s.st->Set(2, "AB ");
    s.st->Execute();
    s.st->Execute("select c, v, char_length(c), octet_length(v) from t");
    ASSERT_TRUE(s.st->Fetch());
    std::string c, v;
    s.st->Get(1, c);
    s.st->Get(2, v);
    // Under UTF8, CHAR(5) comes back as 20 bytes, matching the ColumnSize reported in the
    // descriptions test: "AB" plus 18 blanks.
    EXPECT_EQ(c, "AB" + std::string(18, ' '));
    EXPECT_EQ(v, "AB ") << "VARCHAR keeps the given trailing blank";
}

TEST(Statement, BooleanColumnsAndParametersRoundTrip)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer, flag boolean)"});
    Session s(tdb);
    s.st->Prepare("insert into t values (?, ?)");
    EXPECT_EQ(IBPP::sdBoolean, s.st->ParameterType(2));
    EXPECT_TRUE(s.st->ParameterTypeKnown(2));
    EXPECT_EQ("BOOLEAN", s.st->ParameterTypeName(2));
    s.st->Set(1, int32_t(1));
    s.st->Set(2, true);
    s.st->Execute();
    s.st->Set(1, int32_t(2));
    s.st->Set(2, false);
    s.st->Execute();
    s.st->Set(1, int32_t(3));
    s.st->SetNull(2);
    s.st->Execute();
    // The engine reads a text itself: true and false in any case, blanks around.
    s.st->Set(1, int32_t(4));
    s.st->Set(2, " TRUE ");
    s.st->Execute();
    s.st->Set(1, int32_t(5));
    s.st->Set(2, "yes");
    // "yes" is not a boolean text for the engine. The error appears at Execute, so no row 5 is
    // stored.
    EXPECT_THROW(s.st->Execute(), IBPP::SQLException);
    // A number is no boolean for the engine.
    s.st->Set(2, int32_t(1));
    // Parameter 1 still holds 5 from the previous step, and this attempt also fails, leaving four
    // rows.
    EXPECT_THROW(s.st->Execute(), IBPP::SQLException);

    s.st->Execute("select id, flag from t order by id");
    EXPECT_EQ(IBPP::sdBoolean, s.st->ColumnType(2));
    EXPECT_EQ("BOOLEAN", s.st->ColumnTypeName(2));
    std::vector<std::string> read;
    while (s.st->Fetch())
    {
        bool flag = false;
        const bool isNull = s.st->Get(2, flag);
        read.push_back(isNull ? "null" : flag ? "true" : "false");
        std::string text;
        // A boolean column is read only into a bool, and an integer column refuses a bool target.
        EXPECT_THROW(s.st->Get(2, text), IBPP::WrongType);
        int32_t number;
        EXPECT_THROW(s.st->Get(2, number), IBPP::WrongType);
        EXPECT_THROW(s.st->Get(1, flag), IBPP::WrongType);
    }
    // Rows 1 to 4 are read: true, false, NULL, and the text " TRUE ".
    EXPECT_EQ((std::vector<std::string>{"true", "false", "null", "true"}), read);

    s.st->Prepare("insert into t (id) values (?)");
    // The only parameter is the integer column id, which refuses a bool.
    EXPECT_THROW(s.st->Set(1, true), IBPP::WrongType);
}

TEST(Statement, ATypeWithoutSdtIsNamedAndRefusedByName)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer)"});
    Session s(tdb);
    // A parameter that only tests for NULL has the engine's type NULL.
    s.st->Prepare("select id from t where ? = 1 or ? is null");
    // The first marker is compared with 1, so it gets an integer type. The second only meets `is
    // null`.
    EXPECT_TRUE(s.st->ColumnTypeKnown(1));
    EXPECT_TRUE(s.st->ParameterTypeKnown(1));
    EXPECT_FALSE(s.st->ParameterTypeKnown(2));
    EXPECT_EQ("INTEGER", s.st->ColumnTypeName(1));
    EXPECT_EQ("NULL", s.st->ParameterTypeName(2));
    try
    {
        s.st->ParameterType(2);
        FAIL() << "a type without SDT must not be reported as one";
    }
    catch (const IBPP::LogicException& e)
    {
        EXPECT_NE(std::string(e.what()).find("NULL"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("Engine Message"), std::string::npos);
    }
}

TEST(Statement, ExecuteRestartsAnOpenCursorAndFetchErrorsLeaveItUsable)
{
    TempDatabase tdb;
    tdb.run({"create table t (x integer)", "insert into t values (2)", "insert into t values (1)",
             "insert into t values (3)"});
    Session s(tdb);
    s.st->Prepare("select x from t order by x");
    s.st->Execute();
    ASSERT_TRUE(s.st->Fetch());
    ASSERT_TRUE(s.st->Fetch());
    s.st->Execute();   // closes the half-read cursor and starts again
    int32_t x = 0;
    ASSERT_TRUE(s.st->Fetch());
    s.st->Get(1, x);
    EXPECT_EQ(x, 1);

    // The second row divides by zero while it is fetched.
    s.st->Prepare("select 10 / (x - 2) from t order by x");
    s.st->Execute();
    ASSERT_TRUE(s.st->Fetch());
    // The second row has x = 2, so 10 / (x − 2) divides by zero during this fetch.
    EXPECT_THROW(s.st->Fetch(), IBPP::SQLException);
    EXPECT_THROW(s.st->IsNull(1), IBPP::LogicException) << "no row after a failed fetch";
    // Execute recovers the statement after the failed fetch. The first row fetches again.
    s.st->Execute();
    EXPECT_TRUE(s.st->Fetch());
    s.st->Execute("select count(*) from t");
    ASSERT_TRUE(s.st->Fetch());
    int64_t count = 0;
    s.st->Get(1, count);
    // The earlier failure left the table untouched, so all three rows are still there.
    EXPECT_EQ(count, 3);
}

TEST(Statement, AffectedRowsAndReturning)
{
    TempDatabase tdb;
    // An identity starting at 1 gives ids 1, 2 and 3 to the three inserts.
    tdb.run({"create table t (id integer generated by default as identity primary key, x integer)"});
    Session s(tdb);
    s.st->Prepare("insert into t (x) values (?) returning id");
    for (int i = 0; i < 3; ++i)
    {
        s.st->Set(1, i);
        s.st->Execute();
        // RETURNING yields exactly one row per execute, and the next Fetch returns false.
        ASSERT_TRUE(s.st->Fetch());
        int32_t id = 0;
        s.st->Get(1, id);
        EXPECT_EQ(id, i + 1);
        EXPECT_FALSE(s.st->Fetch());
    }
    // x holds 0, 1 and 2, so two rows match x >= 1.
    s.st->Execute("update t set x = x + 1 where x >= 1");
    EXPECT_EQ(s.st->AffectedRows(), 2);
    s.st->Execute("delete from t where x = 100");
    EXPECT_EQ(s.st->AffectedRows(), 0);
    s.st->Execute("delete from t");
    EXPECT_EQ(s.st->AffectedRows(), 3);
}

TEST(Statement, MisuseRaisesLogicExceptions)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer, d date, s varchar(5), b blob)"});
    Session s(tdb);
    s.st->Prepare("insert into t values (?, ?, ?, ?)");
    s.st->Set(1, 1);
    EXPECT_THROW(s.st->Execute(), IBPP::LogicException) << "parameters 2 to 4 not set";
    // There are only four parameters, so index 5 is out of range.
    EXPECT_THROW(s.st->Set(5, 1), IBPP::LogicException);
    // The date parameter refuses an int, the integer parameter refuses a Date, and the blob
    // refuses a double. The misuse is caught at Set, before Execute.
    EXPECT_THROW(s.st->Set(2, 1), IBPP::WrongType);
    EXPECT_THROW(s.st->Set(1, IBPP::Date(2020, 1, 1)), IBPP::WrongType);
    EXPECT_THROW(s.st->Set(4, 1.5), IBPP::WrongType);
    EXPECT_THROW(s.st->Set(2, IBPP::Date()), IBPP::LogicException) << "a cleared date";
    // An empty Blob handle cannot be bound.
    EXPECT_THROW(s.st->Set(4, IBPP::Blob()), IBPP::LogicException);
    EXPECT_THROW(s.st->Fetch(), IBPP::LogicException) << "not a select";
    // Transaction control is refused at Prepare.
    EXPECT_THROW(s.st->Prepare("commit"), IBPP::LogicException);

    IBPP::Statement unprepared = IBPP::StatementFactory(tdb.db(), s.tr);
    EXPECT_THROW(unprepared->Execute(), IBPP::LogicException);
    // A default-constructed Statement has no object behind it.
    IBPP::Statement empty;
    EXPECT_THROW(empty->Execute(), IBPP::LogicException);

    IBPP::Transaction notStarted = IBPP::TransactionFactory(tdb.db());
    IBPP::Statement st = IBPP::StatementFactory(tdb.db(), notStarted);
    // Prepare needs a started transaction.
    EXPECT_THROW(st->Prepare("select 1 from rdb$database"), IBPP::LogicException);
}

TEST(Statement, TextForNumericAndDateParametersIsConvertedByTheEngine)
{
    TempDatabase tdb;
    tdb.run({"create table t (n numeric(9,2), d date, b blob sub_type 1)"});
    Session s(tdb);
    s.st->Prepare("insert into t values (?, ?, ?)");
    // Text bound to numeric, date and blob parameters is passed on for the engine to convert.
    s.st->Set(1, "12.5");
    s.st->Set(2, "2024-05-01");
    s.st->Set(3, "blob from text");
    s.st->Execute();
    s.st->Set(1, "abc");
    // "abc" is accepted by Set and fails only at Execute, where the engine converts it.
    EXPECT_THROW(s.st->Execute(), IBPP::SQLException);
    s.tr->Commit();
    // The engine formats 12.5 into numeric(9,2) as "12.50".
    EXPECT_EQ(tdb.queryText("select cast(n as varchar(20)) || ' ' || cast(d as varchar(20)) || "
                            "' ' || cast(b as varchar(30)) from t"),
              "12.50 2024-05-01 blob from text");
}

TEST(Statement, DatesReachTheEngineAsTheSameDays)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer, d date, ts timestamp)"});
    // The cases cover the first and last supported days, a leap day, and two other fixed dates,
    // each with its expected ISO text.
    const struct { int y, m, d; const char* text; } cases[] = {
        {1, 1, 1, "0001-01-01"}, {9999, 12, 31, "9999-12-31"}, {1899, 12, 31, "1899-12-31"},
        {1858, 11, 17, "1858-11-17"}, {2024, 2, 29, "2024-02-29"},
    };
    {
        Session s(tdb);
        s.st->Prepare("insert into t values (?, ?, ?)");
        int id = 0;
        for (const auto& c : cases)
        {
            s.st->Set(1, ++id);
            s.st->Set(2, IBPP::Date(c.y, c.m, c.d));
            s.st->Set(3, IBPP::Timestamp(c.y, c.m, c.d, 23, 59, 59, 9999));
            s.st->Execute();
        }
        s.tr->Commit();
    }
    Session s(tdb);
    // The casts give the engine's own text for each value. A day shift in the layer's date
    // conversion would show there even if Get converted it back consistently.
    s.st->Execute("select cast(d as varchar(10)), d, ts, cast(ts as varchar(30)) from t order by id");
    for (const auto& c : cases)
    {
        ASSERT_TRUE(s.st->Fetch());
        std::string text, tsText;
        IBPP::Date d;
        IBPP::Timestamp ts;
        s.st->Get(1, text);
        s.st->Get(2, d);
        s.st->Get(3, ts);
        s.st->Get(4, tsText);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(d, IBPP::Date(c.y, c.m, c.d));
        EXPECT_EQ(ts, IBPP::Timestamp(c.y, c.m, c.d, 23, 59, 59, 9999));
        // The timestamp text carries four fraction digits, matching the 9999 given to the
        // Timestamp.
        EXPECT_EQ(tsText, std::string(c.text) + " 23:59:59.9999");
    }
}
