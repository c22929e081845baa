// Binding input texts to statement parameters, checked by what the database stores.
#include "EngineDatabase.h"
#include "WarningExpectation.h"

#include "database/FRError.h"
#include "engine/StopImportException.h"
#include "engine/ValueConversion.h"
#include "model/NodeData.h"

namespace
{
// The defaults are the "plain" options: no trimming, an empty text kept as an empty value, "." as
// the separator, and day-first formats.
struct NodeOptions
{
    bool trim = false;
    bool emptyAsNull = false;
    wxString separator = ".";
    wxString dateFormat = "%d.%m.%Y";
    wxString timeFormat = "%H:%M:%S.%l";
    wxString timestampFormat = "%d.%m.%Y %H:%M:%S";
};

// Same argument order as NodeData's constructor: empty-as-null, trim, the three formats, then the
// separator.
NodeData makeNode(const wxString& dbName, const NodeOptions& o = NodeOptions())
{
    NodeData node("in", o.emptyAsNull, o.trim, o.dateFormat, o.timeFormat, o.timestampFormat,
                  o.separator);
    node.dbName = dbName;
    return node;
}

// One column for each type converted; id is the primary key, so each stored value needs an id of
// its own.
const char* const convTable =
    "create table conv (id integer not null primary key, s varchar(20), b blob sub_type text,"
    " d date, t time, ts timestamp, sm smallint, i integer, bi bigint, f float,"
    " dp double precision, n18 numeric(18,2), n9 numeric(9,2), bo boolean)";

// How each column is read back: texts in brackets (so that '' and NULL differ),
// dates and times as the engine writes them.
std::string readBack(const std::string& column)
{
    // Brackets tell an empty text, read back as "[]", from NULL: a NULL makes the whole
    // concatenation NULL, which the cases expect as "<null>".
    if (column == "s" || column == "b")
        return "'[' || cast(" + column + " as varchar(40)) || ']'";
    // Cast to text so that the engine writes these values in its own form: 2024-12-31, 12.50,
    // TRUE.
    if (column == "d" || column == "t" || column == "ts" || column == "n18" || column == "n9"
        || column == "bo")
        return "cast(" + column + " as varchar(40))";
    return column;
}

class ValueConversionTest : public ::testing::Test
{
protected:
    // Lossy conversions such as "1.5" into INTEGER would otherwise open a warning window in every
    // test; the tests that check the warning show it again, and TearDown leaves it shown.
    void SetUp() override { setDecimalDigitsLostWarningHidden(true); }
    void TearDown() override { setDecimalDigitsLostWarningHidden(false); }

    // Binds text for column with the node; returns what was stored, or "fails: <type>".
    std::string store(EngineDatabase& db, const std::string& column, const wxString& text,
                      const NodeData& node)
    {
        // lastId starts at 0 in each test, so the rows get ids 1, 2, 3 and so on, never a second
        // row with the same key.
        const int id = ++lastId;
        IBPP::Statement st =
            db.prepare("insert into conv (id, " + column + ") values (?, ?)");
        st->Set(1, int32_t(id));
        wxString typeName;
        // On a value it cannot convert, setParameterFromText returns false and sets typeName, say
        // "INTEGER (32bit)"; the statement then is not run and nothing is inserted.
        if (!setParameterFromText(st, text, &node, 2, typeName))
            return "fails: " + typeName.ToStdString();
        st->Execute();
        // Read back by the id just inserted, in the form readBack chooses for the column.
        return db.text("select " + readBack(column) + " from conv where id = " + std::to_string(id));
    }

    int lastId = 0;
};
} // namespace

TEST_F(ValueConversionTest, EveryTypeByTheNodesOptions)
{
    NodeOptions trim, emptyNull, comma, shortYear;
    trim.trim = true;
    emptyNull.emptyAsNull = true;
    comma.separator = ",";
    shortYear.dateFormat = "%d.%m.%y";
    NodeOptions withTime;
    withTime.dateFormat = "%d.%m.%Y %H:%M:%S";
    const NodeOptions plain;
    // The formats a new project starts with, and ISO formats without white space.
    NodeOptions wizard, iso, isoNoSeconds;
    wizard.dateFormat = "%Y-%m-%d   ";
    wizard.timeFormat = "%H:%M:%S   ";
    wizard.timestampFormat = "%Y-%m-%dT%H:%M:%S";
    iso.dateFormat = "%Y-%m-%d";
    iso.timeFormat = "%H:%M:%S";
    iso.timestampFormat = "%Y-%m-%d %H:%M:%S";
    isoNoSeconds.timestampFormat = "%Y-%m-%d %H:%M";

    struct Case
    {
        const char* column;
        const char* text;
        NodeOptions options;
        const char* expected;
    };
    // Examples: white space before a number is skipped but after it refused unless trimmed (" 12"
    // gives 12, "12 " fails); decimals are cut toward zero (-1.9 gives -1); scaled columns round
    // half away from zero (-12.345 gives -12.35), yet 0.004, which would become 0.00, fails; and
    // 2147483647.5 fails though cutting it would fit.
    const Case cases[] = {
        // character values, a text blob's too: trimmed only when asked, empty is '' or NULL
        {"s", "  a  ", plain, "[  a  ]"},
        {"s", "  a  ", trim, "[a]"},
        {"s", "", plain, "[]"},
        {"s", "", emptyNull, "<null>"},
        {"s", "Smith, John", comma, "[Smith, John]"},
        {"b", "  text  ", plain, "[  text  ]"},
        {"b", "  text  ", trim, "[text]"},
        {"b", "", plain, "[]"},
        {"b", "   ", plain, "[   ]"},
        {"b", "", emptyNull, "<null>"},
        {"b", "   ", trim, "[]"},
        // INTEGER
        {"i", "12", plain, "12"},
        {"i", "12 ", plain, "fails: INTEGER (32bit)"},
        {"i", " 12", plain, "12"},
        {"i", "\t\r\n 12", plain, "12"},
        {"i", " 12 ", plain, "fails: INTEGER (32bit)"},
        {"i", " ", plain, "fails: INTEGER (32bit)"},
        {"i", " - 12", plain, "fails: INTEGER (32bit)"},
        {"i", " 12 ", trim, "12"},
        {"i", "1e3", plain, "1000"},
        {"i", "+7", plain, "7"},
        {"i", "2147483648", plain, "fails: INTEGER (32bit)"},
        {"i", "-2147483648", plain, "-2147483648"},
        {"i", "1.5", plain, "1"},
        {"i", "-1.9", plain, "-1"},
        {"i", "3,75", comma, "3"},
        {"i", "", plain, "fails: INTEGER (32bit)"},
        {"i", "", emptyNull, "<null>"},
        {"i", "0x1A", plain, "fails: INTEGER (32bit)"},
        {"i", "1,000", plain, "fails: INTEGER (32bit)"},
        // SMALLINT: its own range
        {"sm", "32767", plain, "32767"},
        {"sm", "-32768", plain, "-32768"},
        {"sm", "32768", plain, "fails: INTEGER (16bit)"},
        {"sm", "40000.5", plain, "fails: INTEGER (16bit)"},
        {"sm", " -32768", plain, "-32768"},
        // INTEGER: the number itself, not the double nearest to it
        {"i", "1.99999999999999999", plain, "1"},
        {"i", "2147483647.0", plain, "2147483647"},
        {"i", "2147483647.5", plain, "fails: INTEGER (32bit)"},
        {"i", "-2147483648.5", plain, "fails: INTEGER (32bit)"},
        // BIGINT: every number exactly, its decimals cut toward zero
        {"bi", "9223372036854775807", plain, "9223372036854775807"},
        {"bi", "+9007199254740993", plain, "9007199254740993"},
        {"bi", "9007199254740993.0", plain, "9007199254740993"},
        {"bi", "9007199254740993.9", plain, "9007199254740993"},
        {"bi", "-9007199254740993.9", plain, "-9007199254740993"},
        {"bi", "+9223372036854775807", plain, "9223372036854775807"},
        {"bi", " +9223372036854775807", plain, "9223372036854775807"},
        {"bi", "9.223372036854775807e18", plain, "9223372036854775807"},
        {"bi", "92233720368547758.07e2", plain, "9223372036854775807"},
        {"bi", "-9223372036854775808.0", plain, "-9223372036854775808"},
        {"bi", "9223372036854775806.5", plain, "9223372036854775806"},
        {"bi", "9223372036854775807.5", plain, "fails: INTEGER (64bit)"},
        {"bi", "-9223372036854775808.5", plain, "fails: INTEGER (64bit)"},
        {"bi", "9223372036854775808.0", plain, "fails: INTEGER (64bit)"},
        {"bi", "+9223372036854775808", plain, "fails: INTEGER (64bit)"},
        {"bi", "-9223372036854775809", plain, "fails: INTEGER (64bit)"},
        {"bi", "1e-400", plain, "0"},
        {"bi", "1,5e1", comma, "15"},
        {"bi", "-9223372036854775807", plain, "-9223372036854775807"},
        {"bi", "-9223372036854775808", plain, "-9223372036854775808"},
        {"bi", "9223372036854775808", plain, "fails: INTEGER (64bit)"},
        {"bi", "12.7", plain, "12"},
        {"bi", "-12.7", plain, "-12"},
        {"bi", "+5", plain, "5"},
        {"bi", "1e19", plain, "fails: INTEGER (64bit)"},
        {"bi", "-", plain, "fails: INTEGER (64bit)"},
        {"bi", "", plain, "fails: INTEGER (64bit)"},
        {"bi", "12-3", plain, "fails: INTEGER (64bit)"},
        {"bi", "  -9223372036854775807", plain, "-9223372036854775807"},
        {"bi", "5 ", plain, "fails: INTEGER (64bit)"},
        // FLOAT and DOUBLE PRECISION
        {"f", "0", plain, "0"},
        {"f", "-1.5", plain, "-1.5"},
        {"f", "3.4e38", plain, "3.4e+38"},
        {"f", "3.5e38", plain, "fails: FLOAT"},
        // the largest float, as it is written, lies beyond it; its nearest float is finite
        {"f", "3.4028235e+38", plain, "3.402823e+38"},
        {"f", "-3.4028235e38", plain, "-3.402823e+38"},
        {"f", "3.4028236e38", plain, "fails: FLOAT"},
        {"f", "nan", plain, "fails: FLOAT"},
        {"f", "", plain, "fails: FLOAT"},
        {"f", " -1.5", plain, "-1.5"},
        {"dp", "12.345", plain, "12.345"},
        {"dp", "1,5e3", comma, "1500"},
        {"dp", "inf", plain, "fails: DOUBLE"},
        {"dp", "abc", plain, "fails: DOUBLE"},
        {"dp", "\t12.5", plain, "12.5"},
        {"dp", "12.5\t", plain, "fails: DOUBLE"},
        // ... which refuse a number that would underflow to zero, or to a subnormal value
        // that loses its digits, as they refuse one beyond their range
        {"dp", "1e-400", plain, "fails: DOUBLE"},
        {"dp", " -1e-400", plain, "fails: DOUBLE"},
        {"dp", "4.9e-324", plain, "fails: DOUBLE"},
        {"dp", "1,5e-400", comma, "fails: DOUBLE"},
        {"dp", "0.0e-400", plain, "0"},
        {"dp", "1e-300", plain, "1e-300"},
        {"dp", "6.02e23", plain, "6.02e+23"},
        {"f", "1e-50", plain, "fails: FLOAT"},
        {"f", "1e-400", plain, "fails: FLOAT"},
        {"f", "0e-400", plain, "0"},
        {"f", "1e-30", plain, "1e-30"},
        // scaled columns: rounded half away from zero, exactly, within the column
        {"n18", "12.345", plain, "12.35"},
        {"n18", "-12.345", plain, "-12.35"},
        {"n18", "1e2", plain, "100.00"},
        {"n18", "12,5", comma, "12.50"},
        {"n18", "1234567890123456.78", plain, "1234567890123456.78"},
        {"n18", "-92233720368547758.08", plain, "-92233720368547758.08"},
        {"n18", "92233720368547758.07", plain, "92233720368547758.07"},
        {"n18", "92233720368547758.08", plain, "fails: DOUBLE"},
        // ... but a number other than zero is never stored as zero, and trailing zeros
        // are no digits lost
        {"n18", "0.004", plain, "fails: DOUBLE"},
        {"n18", "1e-30", plain, "fails: DOUBLE"},
        {"n18", "-0.0049", plain, "fails: DOUBLE"},
        {"n18", "0.005", plain, "0.01"},
        {"n18", "0.000", plain, "0.00"},
        {"n18", "1.5000", plain, "1.50"},
        {"n18", "123.4567", plain, "123.46"},
        {"n18", "abc", plain, "fails: DOUBLE"},
        {"n18", " 92233720368547758.07", plain, "92233720368547758.07"},
        {"n18", " 2,5", comma, "2.50"},
        {"n18", "2.5 ", plain, "fails: DOUBLE"},
        {"n9", "21474836.47", plain, "21474836.47"},
        {"n9", "21474836.48", plain, "fails: DOUBLE"},
        {"n9", "-21474836.48", plain, "-21474836.48"},
        // BOOLEAN: as the engine reads a text
        {"bo", "true", plain, "TRUE"},
        {"bo", "FALSE", plain, "FALSE"},
        {"bo", " tRUe\t", plain, "TRUE"},
        {"bo", "1", plain, "fails: BOOLEAN"},
        {"bo", "yes", plain, "fails: BOOLEAN"},
        {"bo", "", plain, "fails: BOOLEAN"},
        {"bo", "", emptyNull, "<null>"},
        {"bo", " ", trim, "fails: BOOLEAN"},
        // dates and times: only white space may follow what the format reads
        {"d", "31.12.2024", plain, "2024-12-31"},
        {"d", "31.12.2024 and more", plain, "fails: DATE"},
        {"d", "31.12.2024 \t", plain, "2024-12-31"},
        {"d", "31.13.2024", plain, "fails: DATE"},
        {"d", "30.02.2024", plain, "fails: DATE"},
        {"d", "", plain, "fails: DATE"},
        {"d", "", emptyNull, "<null>"},
        {"d", "01.02.20", shortYear, "2020-02-01"},
        {"d", "01.02.21", shortYear, "1921-02-01"},
        // A DATE column reads only the date of a format that also reads a time.
        {"d", "31.12.2016 23:59:60", withTime, "2016-12-31"},
        {"ts", "31.12.2016 23:59:60", plain, "fails: TIMESTAMP"},
        {"t", "10:20:30.250", plain, "10:20:30.2500"},
        {"t", "25:00:00.000", plain, "fails: TIME"},
        {"ts", "31.12.2024 23:59:58", plain, "2024-12-31 23:59:58.0000"},
        {"ts", "31.12.2024", plain, "fails: TIMESTAMP"},
        // ... or a fraction of the seconds with which the format ends, to the
        // ten-thousandths the database keeps
        {"d", "2024-01-05xyz", iso, "fails: DATE"},
        {"d", "2024-01-051", iso, "fails: DATE"},
        {"d", "2024-01-05", wizard, "2024-01-05"},
        {"d", "2024-01-05T10:00", wizard, "fails: DATE"},
        {"d", "29.02.2024", shortYear, "fails: DATE"},
        {"d", "31.12.2016 23:59:59.5", withTime, "2016-12-31"},
        {"ts", "2024-03-01 12:00:45", isoNoSeconds, "fails: TIMESTAMP"},
        {"ts", "2024-03-01 12:00:00+02:00", iso, "fails: TIMESTAMP"},
        {"ts", "2024-03-01 12:00:00.5", iso, "2024-03-01 12:00:00.5000"},
        {"ts", "2024-03-01T12:00:00.25 ", wizard, "2024-03-01 12:00:00.2500"},
        {"t", "01:30:00 PM", iso, "fails: TIME"},
        {"t", "12:34:56.789", wizard, "12:34:56.7890"},
        {"t", "12:34:56.7891", wizard, "12:34:56.7891"},
        {"t", "12:34:56.789100", wizard, "12:34:56.7891"},
        {"t", "12:34:56.78915", wizard, "fails: TIME"},
        {"t", "12:34:56.", wizard, "fails: TIME"},
        {"t", "12:34:56 .5", wizard, "fails: TIME"},
        {"t", "12:34:56.5x", wizard, "fails: TIME"},
        {"t", "12:34:56,5", wizard, "fails: TIME"},
        {"t", "10:20:30.2505", plain, "fails: TIME"},  // %l reads three digits at most
    };

    // One database for every case; each case stores its own row.
    EngineDatabase db({convTable});
    for (const Case& c : cases)
    {
        // The column's name in upper case, such as N18, as the warning texts name a column.
        NodeData node = makeNode(wxString(c.column).Upper(), c.options);
        // A failing case names its column and the text it bound.
        EXPECT_EQ(c.expected, store(db, c.column, c.text, node))
            << c.column << " <- '" << c.text << "'";
    }
}

// A link converts with its master's options, through a chain as well: " 01.05.2024" is trimmed,
// and "3,5 " is read with the comma and trimmed to 3.50, where the plain options refuse "2.5 ".
TEST_F(ValueConversionTest, LinkConvertsWithTheOptionsOfItsMaster)
{
    NodeOptions masterOptions;
    masterOptions.separator = ",";
    masterOptions.trim = true;
    NodeData master = makeNode("D", masterOptions);
    // The links are built from their master alone; each one has its own database name.
    NodeData link(&master);
    NodeData linkToLink(&link);
    link.dbName = "D";
    linkToLink.dbName = "N18";

    EngineDatabase db({convTable});
    EXPECT_EQ("2024-05-01", store(db, "d", " 01.05.2024", link));
    EXPECT_EQ("3.50", store(db, "n18", "3,5 ", linkToLink));
}

// Under an ISO8859_1 connection, a character that set holds comes back as its single byte, while
// one it lacks fails under the type's name, STRING or BLOB.
TEST_F(ValueConversionTest, TextTheConnectionCharsetCannotHoldIsNotConvertible)
{
    EngineDatabase db({convTable}, "ISO8859_1");
    NodeData node = makeNode("S");
    EXPECT_EQ("[caf\xe9]", store(db, "s", wxString::FromUTF8("caf\xc3\xa9"), node));
    EXPECT_EQ("fails: STRING", store(db, "s", wxString::FromUTF8("\xce\xa9mega"), node));
    EXPECT_EQ("fails: BLOB", store(db, "b", wxString::FromUTF8("\xce\xa9mega"), node));
}

// Under a UTF8 connection, sequences of two, two and four bytes come back byte for byte; a lone
// surrogate has no UTF-8 form and is refused.
TEST_F(ValueConversionTest, Utf8ConnectionTakesEveryCharacterButBrokenOnes)
{
    EngineDatabase db({convTable});
    NodeData node = makeNode("S");
    const char* const mixed = "\xce\xa9 caf\xc3\xa9 \xf0\x9f\x98\x80";  // 2, 2 and 4 bytes
    EXPECT_EQ(std::string("[") + mixed + "]", store(db, "s", wxString::FromUTF8(mixed), node));
    wxString loneSurrogate = "ab";
    // 0xD800 opens a surrogate pair, but nothing follows it.
    loneSurrogate += wxUniChar(0xD800);
    EXPECT_EQ("fails: STRING", store(db, "s", loneSurrogate, node));
}

// An array column does not fail the value: setParameterFromText throws StopImportException with a
// message, which ends the run.
TEST_F(ValueConversionTest, ArrayColumnStopsTheRun)
{
    EngineDatabase db({"create table arr (id integer, a integer[3])"});
    IBPP::Statement st = db.prepare("insert into arr (id, a) values (1, ?)");
    NodeData node = makeNode("A");
    wxString typeName;
    try
    {
        setParameterFromText(st, "1", &node, 1, typeName);
        FAIL() << "no stop";
    }
    catch (const StopImportException& e)
    {
        EXPECT_EQ("Array datatype not supported", e.getMessage());
    }
}


// Trace: "3,75" stores 3 and warns with the box left clear; the whole "5" gives no window; "-2,5"
// stores -2 and ticks the box; "7,1" then stores 7 with no window. Two windows in all.
TEST_F(ValueConversionTest, DecimalDigitsWarningUntilItsBoxIsTicked)
{
    // Undoes the fixture's hiding so that the warning window opens.
    setDecimalDigitsLostWarningHidden(false);
    EngineDatabase db({convTable});
    NodeOptions comma;
    comma.separator = ",";
    NodeData node = makeNode("I", comma);

    ShownWarning shown;
    // The second argument of ExpectWarning is the box state given back; true, as below, hides the
    // warning from then on.
    wxTEST_DIALOG(EXPECT_EQ("3", store(db, "i", "3,75", node)), ExpectWarning(shown, false));
    EXPECT_TRUE(shown.texts.Contains("Decimal digits lost")) << shown.texts;
    // The message writes 3.75 with a point although the input used a comma.
    EXPECT_TRUE(shown.texts.Contains("Converting value 3.75 for column I to integer is causing "
                                     "loss of information as only 3 will be stored in the database"))
        << shown.texts;
    // Outside wxTEST_DIALOG, so any window here would be unexpected.
    EXPECT_EQ("5", store(db, "i", "5", node)) << "whole numbers are not warned about";
    wxTEST_DIALOG(EXPECT_EQ("-2", store(db, "i", "-2,5", node)), ExpectWarning(shown, true));
    EXPECT_EQ(2, shown.count);
    EXPECT_TRUE(isDecimalDigitsLostWarningHidden());
    EXPECT_EQ("7", store(db, "i", "7,1", node)) << "no box once ticked";
}

// Trace: 123.4567 stores 123.46 with a warning; 1.5000 and -1.2e1 lose nothing; 0.0049 fails;
// 1.005 rounds exactly to 1.01 and ticks the box; 0.009 then stores 0.01 with no window.
TEST_F(ValueConversionTest, ScaledDecimalsAreWarnedAboutWithTheValueStored)
{
    setDecimalDigitsLostWarningHidden(false);
    EngineDatabase db({convTable});
    NodeData node = makeNode("N18");

    ShownWarning shown;
    wxTEST_DIALOG(EXPECT_EQ("123.46", store(db, "n18", "123.4567", node)),
                  ExpectWarning(shown, false));
    EXPECT_TRUE(shown.texts.Contains("Decimal digits lost")) << shown.texts;
    // Without its table the column is named by its scale; a run names its declared type.
    EXPECT_TRUE(shown.texts.Contains("Converting value 123.4567 for column N18 to a number of 2 "
                                     "decimal places is causing loss of information as only "
                                     "123.46 will be stored in the database"))
        << shown.texts;
    // Nothing is dropped from these: no box.
    EXPECT_EQ("1.50", store(db, "n18", "1.5000", node));
    EXPECT_EQ("-12.00", store(db, "n18", "-1.2e1", node));
    // 0.0049 would round to 0.00, so the value fails, and a failure opens no warning window.
    EXPECT_EQ("fails: DOUBLE", store(db, "n18", "0.0049", node));
    wxTEST_DIALOG(EXPECT_EQ("1.01", store(db, "n18", "1.005", node)), ExpectWarning(shown, true));
    EXPECT_EQ(2, shown.count);
    EXPECT_EQ("0.01", store(db, "n18", "0.009", node)) << "no box once ticked";
}

// A BIGINT is warned about like an INTEGER: 12.7 stores 12, and -9223372036854775807.25 is cut
// toward zero, to -9223372036854775807.
TEST_F(ValueConversionTest, BigintDecimalsAreWarnedAboutAsIntegerOnes)
{
    setDecimalDigitsLostWarningHidden(false);
    EngineDatabase db({convTable});
    NodeData node = makeNode("BI");

    ShownWarning shown;
    wxTEST_DIALOG(EXPECT_EQ("12", store(db, "bi", "12.7", node)), ExpectWarning(shown, false));
    EXPECT_TRUE(shown.texts.Contains("Converting value 12.7 for column BI to integer is causing "
                                     "loss of information as only 12 will be stored in the database"))
        << shown.texts;
    wxTEST_DIALOG(EXPECT_EQ("-9223372036854775807", store(db, "bi", "-9223372036854775807.25", node)),
                  ExpectWarning(shown, false));
    EXPECT_TRUE(shown.texts.Contains("only -9223372036854775807 will be stored")) << shown.texts;
    EXPECT_EQ(2, shown.count);
    // Nothing is dropped from these: no box.
    EXPECT_EQ("9007199254740993", store(db, "bi", "9007199254740993.000", node));
    EXPECT_EQ("1500", store(db, "bi", "1.5e3", node));
    EXPECT_EQ("9223372036854775807", store(db, "bi", "+9223372036854775807", node));
}

// A parameter of the engine's NULL type cannot be converted; requireConvertibleParameters pairs
// the names with the parameters by position and names the offending one in its FRError.
TEST_F(ValueConversionTest, AParameterOfATypeWithoutConversionIsNamedWithItsType)
{
    EngineDatabase db({convTable});
    // The second parameter only tests for NULL: its type is the engine's NULL.
    IBPP::Statement st = db.prepare("select id from conv where i = ? or ? is null");
    // With one name, only the first parameter, I, is checked, so the NULL-typed second one passes.
    EXPECT_NO_THROW(requireConvertibleParameters(st, "CONV", {"I"}));
    // Does not throw for this statement even though its second parameter is NULL-typed.
    EXPECT_NO_THROW(requireConvertibleColumns(st, "CONV"));
    try
    {
        requireConvertibleParameters(st, "CONV", {"I", "FLAG"});
        ADD_FAILURE() << "a parameter of the type NULL was taken";
    }
    catch (const FRError& e)
    {
        EXPECT_EQ(std::string("Column FLAG of table CONV has the data type NULL, which cannot be "
                              "imported or compared."),
                  e.what());
    }
}

// Every type, under both character sets, must refuse a text holding a zero character, wherever in
// the text it stands.
TEST_F(ValueConversionTest, AValueHoldingAZeroCharacterIsNotConvertible)
{
    // The conversions and the client library end a text at a zero character: bound, A<0>B
    // would be stored as A. Under either kind of connection character set, and for every
    // type, such a value is refused, as well after the part of a date that its format reads.
    const wxString zero(wxUniChar(0));
    struct Case
    {
        const char* column;
        wxString text;
        const char* expected;
    } cases[] = {
        {"s", "A" + zero + "B", "fails: STRING"},
        {"s", zero, "fails: STRING"},
        {"s", "AB" + zero, "fails: STRING"},
        {"b", "A" + zero + "B", "fails: BLOB"},
        {"d", "01.05.2024" + zero + "x", "fails: DATE"},
        {"t", "10:20:30.000" + zero, "fails: TIME"},
        {"ts", "01.05.2024 10:20:30" + zero, "fails: TIMESTAMP"},
        {"i", "12" + zero + "3", "fails: INTEGER (32bit)"},
        {"bi", "12" + zero, "fails: INTEGER (64bit)"},
        {"n18", "1.5" + zero, "fails: DOUBLE"},
        {"bo", "true" + zero, "fails: BOOLEAN"},
    };
    // A new database for each connection character set.
    for (const char* charset : {"UTF8", "ISO8859_1"})
    {
        EngineDatabase db({convTable}, charset);
        for (const Case& c : cases)
        {
            NodeOptions options;
            options.trim = true;  // a zero character is no white space
            NodeData node = makeNode(wxString(c.column).Upper(), options);
            EXPECT_EQ(c.expected, store(db, c.column, c.text, node)) << charset << " " << c.column;
        }
        // The same column takes the text once the zero character is gone.
        EXPECT_EQ("[AB]", store(db, "s", "AB", makeNode("S"))) << charset;
    }
}
