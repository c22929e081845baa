// No silent damage on the way in: numbers that do not fit their parameter raise before
// anything is stored, decimals round half away from zero, and over-long strings reach
// the engine whole so that it raises its own truncation error.
#include "TempDatabase.h"
#include "TestHarness.h"
#include "ibpp.h"

#include <functional>
#include <limits>
#include <vector>

using testing_support::TempDatabase;

namespace
{
// Inserts one value through a prepared statement and gives what the table then holds
// as text ("" when no row was stored); throwing is the caller's to expect.
struct OneColumn
{
    // Creates table `table` with a single column `v` of the given type. When several OneColumn
    // objects share one TempDatabase, each needs its own table name, which is why the integer test
    // passes t1, t2 and so on.
    OneColumn(TempDatabase& tdb, const std::string& type, const std::string& table = "t")
        : tdb(tdb), table(table)
    {
        tdb.run({"create table " + table + " (v " + type + ")"});
    }
    // Each call starts by emptying the table, so stored() reflects only this value. The `bind`
    // callback must set parameter 1 of the one-marker insert. If binding or execution throws, the
    // transaction is still committed before rethrowing. A caller's later stored() == "" therefore
    // proves that nothing reached the table, not merely that it went uncommitted.
    std::string insert(const std::function<void(IBPP::Statement&)>& bind)
    {
        tdb.run({"delete from " + table});
        IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
        st->Prepare("insert into " + table + " values (?)");
        try
        {
            bind(st);
            st->Execute();
        }
        catch (...)
        {
            tr->Commit();   // whatever reached the table must show
            throw;
        }
        tr->Commit();
        // The read happens after the commit and through tdb's own query, outside the transaction
        // used for the insert.
        return stored();
    }
    // The varchar(60) cast lets the engine format every column type, so expectations are written
    // in the engine's text, such as "327.00" or "3.4000000e+38".
    std::string stored() { return tdb.queryText("select cast(v as varchar(60)) from " + table); }
    TempDatabase& tdb;
    std::string table;
};
} // namespace

TEST(ParameterCheck, ScaledNumericsRoundHalfAwayAndRefuseWhatDoesNotFit)
{
    TempDatabase tdb;
    OneColumn col(tdb, "numeric(4,2)");   // stored as SMALLINT scaled by 100
    // The expected texts are the decimal rounding of the written literals, with exact halves such
    // as 1.005, 0.125 and -0.125 going away from zero. 327.67 and -327.68 are the SMALLINT ends
    // 32767 and -32768 divided by 100, so they are the largest values that fit.
    const struct { double value; const char* stored; } good[] = {
        {99.99, "99.99"},   {1.005, "1.01"},     {-1.005, "-1.01"}, {0.125, "0.13"},
        {-0.125, "-0.13"},  {0.124999, "0.12"},  {327.67, "327.67"}, {-327.68, "-327.68"},
        {2.675, "2.68"},    {0, "0.00"},
    };
    // Each insert replaces the previous row, so the text compared belongs to this value alone.
    for (const auto& c : good)
        EXPECT_EQ(col.insert([&](IBPP::Statement& st) { st->Set(1, c.value); }), c.stored)
            << c.value;
    // Scaled and rounded, these leave SMALLINT. 1000.00 becomes 100000. 327.675 rounds half away
    // to 32768, one past the top. -327.685 becomes -32769, one below the bottom. 1e300 is far out
    // of range.
    for (double bad : {1000.00, 327.675, -327.685, 1e300})
    {
        EXPECT_THROW(col.insert([&](IBPP::Statement& st) { st->Set(1, bad); }),
                     IBPP::LogicException)
            << bad;
        // Because insert commits even when it throws, an empty result shows the check ran before
        // anything was written.
        EXPECT_EQ(col.stored(), "") << "nothing stored for " << bad;
    }
    // Integers are scaled too: 327 fits (32700), 328 does not.
    EXPECT_EQ(col.insert([](IBPP::Statement& st) { st->Set(1, 327); }), "327.00");
    // 328 × 100 = 32800, which exceeds 32767.
    EXPECT_THROW(col.insert([](IBPP::Statement& st) { st->Set(1, 328); }), IBPP::LogicException);
    // NaN has no scaled integer value, so it must raise like an out-of-range number.
    EXPECT_THROW(col.insert([](IBPP::Statement& st) { st->Set(1, std::numeric_limits<double>::quiet_NaN()); }),
                 IBPP::LogicException);
}

TEST(ParameterCheck, Numeric18_4Edges)
{
    TempDatabase tdb;
    OneColumn col(tdb, "numeric(18,4)");   // BIGINT scaled by 10000
    // The BIGINT maximum 9223372036854775807 divided by 10000 is 922337203685477.5807. So
    // 922337203685477 is the largest whole value that fits, while 922337203685478 scales to
    // 9223372036854780000, past the maximum.
    EXPECT_EQ(col.insert([](IBPP::Statement& st) { st->Set(1, int64_t(922337203685477LL)); }),
              "922337203685477.0000");
    EXPECT_EQ(col.insert([](IBPP::Statement& st) { st->Set(1, int64_t(-922337203685477LL)); }),
              "-922337203685477.0000");
    EXPECT_THROW(col.insert([](IBPP::Statement& st) { st->Set(1, int64_t(922337203685478LL)); }),
                 IBPP::LogicException);
    // 12345.67891 × 10000 = 123456789.1, which rounds to 123456789 and reads back as "12345.6789".
    EXPECT_EQ(col.insert([](IBPP::Statement& st) { st->Set(1, 12345.67891); }), "12345.6789");
    // Scaled, -0.00005 is -0.5. Rounding half away from zero gives -1, shown as "-0.0001".
    EXPECT_EQ(col.insert([](IBPP::Statement& st) { st->Set(1, -0.00005); }), "-0.0001");
    // 1e14 scales to 1e18, still under the BIGINT maximum of about 9.22e18.
    EXPECT_EQ(col.insert([](IBPP::Statement& st) { st->Set(1, 1e14); }), "100000000000000.0000");
    // Scaled, these are whole numbers beyond 2^51: none may gain a unit in the last place.
    EXPECT_EQ(col.insert([](IBPP::Statement& st) { st->Set(1, 300000000000.0); }), "300000000000.0000");
    EXPECT_EQ(col.insert([](IBPP::Statement& st) { st->Set(1, -500000000000.0); }), "-500000000000.0000");
    // 1e15 scales to 1e19, beyond the BIGINT maximum, so it is refused and the table stays empty.
    EXPECT_THROW(col.insert([](IBPP::Statement& st) { st->Set(1, 1e15); }), IBPP::LogicException);
    EXPECT_EQ(col.stored(), "");

    // Read back through the layer: the scale divides.
    col.insert([](IBPP::Statement& st) { st->Set(1, 0.0001); });
    // A separate transaction reads the row that insert committed.
    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
    st->Execute("select v from t");
    ASSERT_TRUE(st->Fetch());
    double d = 0;
    st->Get(1, d);
    // Reading into a double divides the stored integer 1 by 10^4.
    EXPECT_DOUBLE_EQ(d, 0.0001);
    int64_t raw = 0;
    EXPECT_THROW(st->Get(1, raw), IBPP::WrongType) << "a scaled value is no integer";
}

TEST(ParameterCheck, IntegersAndFloatsThatDoNotFitRaise)
{
    struct Case
    {
        const char* type;
        std::function<void(IBPP::Statement&)> bind;
        const char* stored;   // nullptr: must raise
    };
    // Each case names a column type, a binding, and the expected text, or nullptr when the bind
    // must raise. Doubles round half away from zero before the range check: 32767.5 becomes 32768
    // and fails, 2.5 becomes 3, and -2147483648.5 becomes -2147483649 and fails. The double
    // literal 9223372036854775807.0 is 2^63, one past the BIGINT top, while -2^63 fits exactly.
    // 2251799813685248.25 is 2^51 once parsed, and 1125899906842624.25 is 2^50 + 0.25, whose
    // quarter rounds down. 3.4e38 is under the float maximum and 3.5e38 is over it.
    const std::vector<Case> cases = {
        {"smallint", [](IBPP::Statement& st) { st->Set(1, 32767); }, "32767"},
        {"smallint", [](IBPP::Statement& st) { st->Set(1, -32768); }, "-32768"},
        {"smallint", [](IBPP::Statement& st) { st->Set(1, 32768); }, nullptr},
        {"smallint", [](IBPP::Statement& st) { st->Set(1, 40000); }, nullptr},
        {"smallint", [](IBPP::Statement& st) { st->Set(1, int64_t(-32769)); }, nullptr},
        {"smallint", [](IBPP::Statement& st) { st->Set(1, 32767.5); }, nullptr},
        {"smallint", [](IBPP::Statement& st) { st->Set(1, 2.5); }, "3"},
        {"integer", [](IBPP::Statement& st) { st->Set(1, int64_t(2147483647)); }, "2147483647"},
        {"integer", [](IBPP::Statement& st) { st->Set(1, int64_t(2147483648LL)); }, nullptr},
        {"integer", [](IBPP::Statement& st) { st->Set(1, int64_t(1) << 40); }, nullptr},
        {"integer", [](IBPP::Statement& st) { st->Set(1, -2147483648.0); }, "-2147483648"},
        {"integer", [](IBPP::Statement& st) { st->Set(1, -2147483648.5); }, nullptr},
        {"bigint", [](IBPP::Statement& st) { st->Set(1, 9223372036854775807.0); }, nullptr},
        {"bigint", [](IBPP::Statement& st) { st->Set(1, -9223372036854775808.0); },
         "-9223372036854775808"},
        // Whole doubles from 2^51 on have no room for a half: they stay as they are.
        {"bigint", [](IBPP::Statement& st) { st->Set(1, 4503599627370496.0); }, "4503599627370496"},
        {"bigint", [](IBPP::Statement& st) { st->Set(1, -3e15); }, "-3000000000000000"},
        {"bigint", [](IBPP::Statement& st) { st->Set(1, 9007199254740994.0); }, "9007199254740994"},
        {"bigint", [](IBPP::Statement& st) { st->Set(1, 2251799813685248.25); }, "2251799813685248"},
        {"bigint", [](IBPP::Statement& st) { st->Set(1, 1125899906842624.25); }, "1125899906842624"},
        {"float", [](IBPP::Statement& st) { st->Set(1, 3.4e38); }, "3.4000000e+38"},
        {"float", [](IBPP::Statement& st) { st->Set(1, 3.5e38); }, nullptr},
        {"float", [](IBPP::Statement& st) { st->Set(1, -1e39); }, nullptr},
        {"double precision", [](IBPP::Statement& st) { st->Set(1, 1e300); }, "1.000000000000000e+300"},
    };
    // All cases share one database, so each builds its own table.
    TempDatabase tdb;
    int n = 0;
    for (const Case& c : cases)
    {
        // The pre-increment gives tables t1, t2, …, so no case reuses an existing table's name and
        // type.
        OneColumn col(tdb, c.type, "t" + std::to_string(++n));
        if (c.stored)
            EXPECT_EQ(col.insert(c.bind), c.stored) << c.type << " case " << n;
        else
        {
            EXPECT_THROW(col.insert(c.bind), IBPP::LogicException) << c.type << " case " << n;
            EXPECT_EQ(col.stored(), "") << c.type << " case " << n;
        }
    }
}

TEST(ParameterCheck, OverLongStringsRaiseTheEnginesTruncationError)
{
    // Each charset gets a fresh database created with that character set.
    for (const char* charset : {"UTF8", "ISO8859_1"})
    {
        SCOPED_TRACE(charset);
        TempDatabase tdb(charset);
        OneColumn col(tdb, "varchar(5)");
        // Exactly five characters fill varchar(5) and are stored unchanged.
        EXPECT_EQ(col.insert([](IBPP::Statement& st) { st->Set(1, "12345"); }), "12345");
        try
        {
            col.insert([](IBPP::Statement& st) { st->Set(1, "123456"); });
            // This line is reached only if insert did not throw. Only SQLException is caught, so
            // an error raised by the layer itself would escape and fail the test.
            FAIL() << "an over-long string must not be stored";
        }
        catch (const IBPP::SQLException& e)
        {
            // DSQL checks the parameter against the column: SQLCODE -303, "string right
            // truncation", "expected length 5, actual 6".
            EXPECT_LT(e.SqlCode(), 0);
            // The message check confirms that the engine's own error arrived, which it can do only
            // if the full six-character string was passed through.
            EXPECT_NE(std::string(e.what()).find("string right truncation"), std::string::npos)
                << e.what();
        }
        // The commit inside insert's catch makes this check meaningful.
        EXPECT_EQ(col.stored(), "") << "never stored cut";
        // A long text far beyond the column, and one beyond the slot of a CHAR column.
        EXPECT_THROW(col.insert([](IBPP::Statement& st) { st->Set(1, std::string(5000, 'x')); }),
                     IBPP::SQLException);
        // 5000 bytes still reaches the engine, which raises SQLException. At 40000 bytes, the
        // layer raises LogicException itself, before the engine is involved.
        EXPECT_THROW(col.insert([](IBPP::Statement& st) { st->Set(1, std::string(40000, 'x')); }),
                     IBPP::LogicException)
            << "no CHAR or VARCHAR holds 40000 bytes";
    }
}

TEST(ParameterCheck, Utf8CountsCharactersNotBytes)
{
    TempDatabase tdb("UTF8");
    OneColumn col(tdb, "char(3)");
    const std::string threeE = "\xC3\xA9\xC3\xA9\xC3\xA9";   // three e-acute, six bytes
    // Under UTF8, char(3) counts characters, so three two-byte characters fit and come back
    // without extra padding.
    EXPECT_EQ(col.insert([&](IBPP::Statement& st) { st->Set(1, threeE); }), threeE);
    // A fourth character makes four characters in a three-character column, and the engine refuses
    // it.
    EXPECT_THROW(col.insert([&](IBPP::Statement& st) { st->Set(1, threeE + "\xC3\xA9"); }),
                 IBPP::SQLException);
    EXPECT_THROW(col.insert([](IBPP::Statement& st) { st->Set(1, "\xC3"); }), IBPP::SQLException)
        << "malformed UTF-8";
    // Each failing insert began by deleting the earlier row and stored nothing itself, so the
    // table ends empty.
    EXPECT_EQ(col.stored(), "");
}
