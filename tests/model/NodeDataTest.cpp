// Input node data: statistics, suggested column types, mapping rules, null share.
#include "TestHarness.h"

#include "model/NodeData.h"

#include <wx/datetime.h>

#include <vector>

namespace
{
const char* const dateFormat = "%Y-%m-%d   ";
const char* const timeFormat = "%H:%M:%S   ";
const char* const timestampFormat = "%Y-%m-%dT%H:%M:%S";

NodeData makeColumn(bool trim = false, const wxString& separator = ".", bool emptyAsNull = false)
{
    return NodeData("col", emptyAsNull, trim, dateFormat, timeFormat, timestampFormat, separator);
}

struct TypeCase
{
    const char* title;
    std::vector<const char*> values;
    const char* expected;
    bool trim;
    const char* separator;
    bool emptyAsNull = false;
};

std::ostream& operator<<(std::ostream& out, const TypeCase& c)
{
    return out << c.title;
}

const TypeCase typeCases[] = {
    {"no values", {}, "varchar(1)", false, "."},
    // A node that keeps its blanks stores them, however many.
    {"only blanks, trim off", {"", "  ", "\t\r\n"}, "varchar(3)", false, "."},
    {"only blanks, trim on", {"", "  ", "\t\r\n"}, "varchar(1)", true, "."},
    {"blanks longer than the text, trim off", {"ab", "     "}, "varchar(5)", false, "."},
    {"blanks longer than the text, trim on", {"ab", "     "}, "varchar(2)", true, "."},
    {"integers", {"1", "-20", "300"}, "integer", false, "."},
    {"2147483647 still fits", {"2147483647"}, "integer", false, "."},
    {"2147483648 needs bigint", {"2147483648"}, "bigint", false, "."},
    {"-2147483648 needs bigint", {"-2147483648"}, "bigint", false, "."},
    {"the largest bigint", {"-9223372036854775000", "9223372036854775000"}, "bigint", false, "."},
    // Beyond bigint no exact type holds it: text keeps it as written.
    {"20 digits without point", {"12345678901234567890"}, "varchar(20)", false, "."},
    // 2^63 is a double exactly, but no short form names it: its digits are the file's.
    {"one beyond bigint", {"9223372036854775808"}, "varchar(19)", false, "."},
    {"one below bigint", {"-9223372036854775809"}, "varchar(20)", false, "."},
    {"an exponent beyond bigint", {"1", "1e20"}, "double precision", false, "."},
    {"decimals keep their maximum", {"1.25", "7"}, "decimal(18,2)", false, "."},
    // The places a value needs: the digits after its point less its exponent.
    {"an exponent moves the point", {"1.5E3"}, "integer", false, "."},
    {"a negative exponent needs places", {"1.5e-10", "2.5e-7"}, "decimal(18,11)", false, "."},
    {"an exponent without a point", {"1e-3", "5E-1"}, "decimal(18,3)", false, "."},
    {"a plus sign in the exponent", {"1E+3", "25e+1"}, "integer", false, "."},
    {"trailing zeros count", {"12.50"}, "decimal(18,2)", false, "."},
    {"more places than 18", {"1e-19"}, "double precision", false, "."},
    {"a large number with places", {"1.5", "1e18"}, "double precision", false, "."},
    {"1. and .5", {"1.", ".5"}, "decimal(18,1)", false, "."},
    {"1. alone is whole", {"1."}, "integer", false, "."},
    {"too large for decimal(18,s)", {"1234567890123456789.5"}, "varchar(21)", false, "."},
    {"18 decimals", {"0.123456789012345678"}, "decimal(18,18)", false, "."},
    {"17 decimals", {"0.12345678901234567"}, "decimal(18,17)", false, "."},
    {"very many decimals", {"0.111111111111111111111111111111"}, "varchar(32)", false, "."},
    // Digits before the point and places after it, over the whole column: an exact type
    // holds the most of both at once, 18 digits together.
    {"whole digits beside many places", {"95", "0.12345678901234567", "1", "2"}, "varchar(19)",
     false, "."},
    {"places beside a long whole number", {"0.05", "123456789012345678"}, "varchar(18)", false,
     "."},
    {"18 digits together", {"95", "0.1234567890123456"}, "decimal(18,16)", false, "."},
    {"17 whole digits and one place", {"1.5", "12345678901234567"}, "decimal(18,1)", false, "."},
    {"an exponent counts for whole digits", {"0.5", "1.23456789012345678E17"}, "varchar(22)",
     false, "."},
    // Beyond the exact types, double precision only where a double keeps every digit.
    {"a double keeps 17 digits", {"95", "0.30000000000000004"}, "double precision", false, "."},
    {"Avogadro", {"6.02e23"}, "double precision", false, "."},
    {"near the double's top", {"1.5e300", "-2"}, "double precision", false, "."},
    {"a round whole number beyond bigint", {"1e19"}, "double precision", false, "."},
    {"its digits written out", {"10000000000000000000"}, "double precision", false, "."},
    {"a double rounds a whole number", {"123456789012345678.0"}, "varchar(20)", false, "."},
    {"a double rounds 19 places", {"0.1234567890123456789"}, "varchar(21)", false, "."},
    {"a double rounds 19 digits", {"123456789012345.6789"}, "varchar(20)", false, "."},
    {"bigint's limits", {"9223372036854775807", "-9223372036854775808"}, "bigint", false, "."},
    {"bigint's limits with an exponent", {"9.223372036854775807e18"}, "bigint", false, "."},
    {"underflow to zero", {"1e-400", "2.5"}, "varchar(6)", false, "."},
    {"zero in any form", {"-0.0e3", "0.000", "0e-2"}, "decimal(18,3)", false, "."},
    {"a subnormal that keeps its digits", {"1e-320"}, "double precision", false, "."},
    {"a subnormal that loses digits", {"4.9e-324"}, "varchar(8)", false, "."},
    // A blank value that the import does not read as NULL is a value: only text holds it.
    {"an empty number, empty kept", {"12", ""}, "varchar(2)", false, ".", false},
    {"an empty number, empty as NULL", {"12", ""}, "integer", false, ".", true},
    {"a blank number, trim off", {"12", "  "}, "varchar(2)", false, ".", true},
    {"a blank number, trim on", {"12", "  "}, "integer", true, ".", true},
    {"a blank number, trim on, empty kept", {"12", "  "}, "varchar(2)", true, ".", false},
    {"a blank date, trim off", {"2024-05-01", " "}, "varchar(10)", false, ".", true},
    {"a blank time, trim on", {"10:20:30", " "}, "time", true, ".", true},
    {"an empty timestamp, empty kept", {"", "2024-05-01T10:20:30"}, "varchar(19)", true, ".",
     false},
    // A number type only where it keeps what the file writes: a code written with
    // leading zeros is text; a zero alone before the point is no leading zero.
    {"codes with leading zeros", {"01234", "00501", "04109"}, "varchar(5)", false, "."},
    {"a leading zero among numbers", {"12", "7", "0012"}, "varchar(4)", false, "."},
    {"zeros alone", {"00"}, "varchar(2)", false, "."},
    {"a leading zero before the point", {"1.5", "00.5"}, "varchar(4)", false, "."},
    {"a leading zero behind a sign", {"-012"}, "varchar(4)", false, "."},
    {"a leading zero behind a blank", {" 0123"}, "varchar(5)", false, "."},
    {"a leading zero before a comma", {"01,5"}, "varchar(4)", false, ","},
    {"zero and fractions below one", {"0", "0.5", "-0.25"}, "decimal(18,2)", false, "."},
    {"zero with an exponent", {"0e5", "0", "10"}, "integer", false, "."},
    // A node that trims stores its values without the blanks at either end: the padding
    // of a fixed-width field takes no room.
    {"padding, trim on", {"abc                 ", "de                  "}, "varchar(3)", true, "."},
    {"padding, trim off", {"abc                 ", "de                  "}, "varchar(20)", false,
     "."},
    {"blanks at both ends, trim on", {"   abc  ", "x"}, "varchar(3)", true, "."},
    {"text turns the column for good", {"abc", "12"}, "varchar(3)", false, "."},
    {"text after numbers", {"12", "abcd"}, "varchar(4)", false, "."},
    {"comma separator", {"3,25"}, "decimal(18,2)", false, ","},
    {"comma separator and thousands", {"1,234.5"}, "varchar(7)", false, ","},
    {"a point is no decimal point beside a comma", {"1,5", "1.234"}, "varchar(5)", false, ","},
    {"a point alone beside a comma", {"1.5"}, "varchar(3)", false, ","},
    {"leading blanks, trim off", {" 12.5", "\t 7"}, "decimal(18,1)", false, "."},
    {"trailing blank, trim off", {"12.5 "}, "varchar(5)", false, "."},
    {"blanks, trim on", {" 12.5 ", "\t7"}, "decimal(18,1)", true, "."},
    {"nan inf hex", {"nan"}, "varchar(3)", false, "."},
    {"hexadecimal", {"0x1A"}, "varchar(4)", false, "."},
    {"out of double range", {"1e999"}, "varchar(5)", false, "."},
    {"timestamp", {"2024-05-01T10:20:30"}, "timestamp", false, "."},
    {"date", {"2024-05-01"}, "date", false, "."},
    {"date and timestamp mixed", {"2024-05-01T10:20:30", "2024-05-02"}, "varchar(19)", false, "."},
    // A candidate stays only while the runs read every value whole.
    {"a timestamp with a blank, default formats", {"2024-01-05 10:00:00"}, "varchar(19)", false, "."},
    {"minutes after a date", {"2024-01-05 10:00"}, "varchar(16)", false, "."},
    {"a zone the format does not read", {"2024-01-05T10:00:00Z", "2024-01-05T10:00:00+01:00"},
     "varchar(25)", false, "."},
    {"PM the format does not read", {"10:00:00 PM"}, "varchar(11)", false, "."},
    {"text after a date", {"2024-01-05", "2024-01-05xyz"}, "varchar(13)", false, "."},
    {"a fraction of the seconds", {"2024-05-01T10:20:30.123", "2024-05-01T10:20:31"}, "timestamp",
     false, "."},
    {"a time with a fraction", {"10:20:30.5"}, "time", false, "."},
    {"a leap second", {"10:20:60"}, "varchar(8)", false, "."},
    {"a day its month lacks", {"2024-02-30"}, "varchar(10)", false, "."},
    {"year 0", {"0000-01-01"}, "varchar(10)", false, "."},
    {"a leading blank, trim off", {" 2024-05-01"}, "varchar(11)", false, "."},
    {"a leading blank, trim on", {" 2024-05-01"}, "date", true, "."},
    {"time", {"10:20:30"}, "time", false, "."},
    {"blank values read as NULL do not spoil candidates", {"2024-05-01", "", "2024-06-01"}, "date",
     false, ".", true},
};
}  // namespace

class SuggestedTypeTest : public testing::TestWithParam<TypeCase>
{
};

TEST_P(SuggestedTypeTest, FromSampleSequence)
{
    const TypeCase& c = GetParam();
    NodeData node = makeColumn(c.trim, c.separator, c.emptyAsNull);
    for (const char* value : c.values)
        node.addSample(value);
    EXPECT_EQ(wxString(c.expected), node.getSqlType(false));
    EXPECT_EQ(wxString(c.expected), node.getSqlType(true));
}

INSTANTIATE_TEST_SUITE_P(Samples, SuggestedTypeTest, testing::ValuesIn(typeCases));

TEST(NodeData, EmptyFormatsAreNoCandidates)
{
    NodeData node("col", false, false, "", "", "", ".");
    node.addSample("2024-05-01");
    EXPECT_EQ("varchar(10)", node.getSqlType(false));
    EXPECT_TRUE(node.isTextType());

    NodeData numbers("col", false, false, "", "", "", ".");
    numbers.addSample("12");
    EXPECT_EQ("integer", numbers.getSqlType(false));

    // A format cleared after the analysis no longer suggests its type either.
    NodeData dates = makeColumn();
    dates.addSample("2024-05-01");
    ASSERT_EQ("date", dates.getSqlType(false));
    dates.dateFormat.clear();
    EXPECT_EQ("varchar(10)", dates.getSqlType(false));
}

// The analysis reads dates and times as the runs do: a column of two-digit years under
// %Y, or of an AM/PM that contradicts a 24-hour hour, would be refused, so it is text.
TEST(NodeData, ValuesTheFormatsRefuseAreNoDatesOrTimes)
{
    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    struct Case
    {
        const char* date;
        const char* time;
        const char* timestamp;
        std::vector<wxString> values;
        const char* expected;
    };
    const Case cases[] = {
        {"%Y-%m-%d", "", "", {"24-01-05", "99-12-31", "21-02-28"}, "varchar(8)"},
        {"%Y-%m-%d", "", "", {"2024-01-05", "99-12-31"}, "varchar(10)"},
        {"%Y-%m-%d", "", "", {"2024-01-05", "1999-12-31"}, "date"},
        {"%d.%m.%Y", "", "", {"05.01.24"}, "varchar(8)"},
        {"%d.%m.%y", "", "", {"05.01.24", "31.12.99"}, "date"},
        {"", "", "%Y-%m-%d %H:%M:%S", {"24-01-05 10:00:00"}, "varchar(17)"},
        {"", "", "%Y-%m-%d %H:%M:%S", {"2024-01-05 10:00:00"}, "timestamp"},
        {"", "%H:%M:%S %p", "", {"13:30:00 " + pm, "01:30:00 " + pm}, "varchar(11)"},
        {"", "%H:%M:%S %p", "", {"12:00:00 " + am}, "varchar(11)"},
        {"", "%H:%M:%S %p", "", {"13:30:00 " + pm, "01:30:00 " + am}, "time"},
        {"", "%I:%M:%S %p", "", {"01:30:00 " + pm, "12:00:00 " + am}, "time"},
        {"", "", "%Y-%m-%d %H:%M:%S %p", {"2024-01-05 01:30:00 " + pm}, "varchar(22)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.values[0].utf8_string());
        NodeData node("col", false, false, c.date, c.time, c.timestamp, ".");
        for (const wxString& value : c.values)
            node.addSample(value);
        EXPECT_EQ(c.expected, node.getSqlType(false).utf8_string());
    }
}

TEST(NodeData, BlankValuesOnlyCount)
{
    NodeData node = makeColumn(true, ".", true);
    node.addSample("12.5");
    node.addSample("");
    node.addSample("   ");
    EXPECT_EQ(3, node.valueCount);
    EXPECT_EQ(2, node.blankCount);
    EXPECT_EQ(1u, node.samples.size());
    EXPECT_EQ(4u, node.maxLength);
    EXPECT_EQ(4u, node.minLength);
    EXPECT_EQ(1, node.decimals);
    EXPECT_FALSE(node.maybeDate);
}

TEST(NodeData, LengthsAndSamples)
{
    NodeData node = makeColumn();
    node.addSample("ab   ");  // the longest as read, the shortest as stored
    node.addSample("  abcd");
    EXPECT_EQ(6u, node.maxLength);
    EXPECT_EQ(6, node.getMaxLength());
    EXPECT_EQ(5, node.getMinLength());
    node.trim = true;
    EXPECT_EQ(6, node.getMaxLength());
    EXPECT_EQ(2, node.getMinLength());
    EXPECT_EQ("ab   ", node.samples[0]);  // kept as read

    NodeData many = makeColumn();
    for (int i = 0; i < 21; ++i)
        many.addSample(wxString::Format("v%d", i));
    many.addSample(wxString('x', 150));
    ASSERT_EQ(20u, many.samples.size());
    EXPECT_EQ("v19", many.samples.back());

    NodeData longOne = makeColumn();
    longOne.addSample(wxString('x', 150));
    ASSERT_EQ(1u, longOne.samples.size());
    EXPECT_EQ(100u, longOne.samples[0].length());
    EXPECT_EQ(150u, longOne.maxLength);
}

TEST(NodeData, VirtualAndLinkNodes)
{
    NodeData fixed = makeColumn();
    fixed.type = ntVirtualValue;
    EXPECT_EQ("[virtual]", fixed.getSqlType(false));
    EXPECT_EQ("varchar(1)", fixed.getSqlType(true));
    fixed.virtualValue = "abc";
    EXPECT_EQ("varchar(3)", fixed.getSqlType(true));
    EXPECT_EQ(3, fixed.getMinLength());
    EXPECT_EQ(3, fixed.getMaxLength());

    NodeData null = makeColumn();
    null.type = ntVirtualNull;
    EXPECT_EQ("[virtual]", null.getSqlType(false));
    EXPECT_EQ("varchar(1)", null.getSqlType(true));

    NodeData master = makeColumn();
    master.addSample("12");
    master.addSample("345");
    NodeData link(&master);
    NodeData linkOfLink(&link);
    EXPECT_EQ(ntMasterLink, link.type);
    EXPECT_EQ("[link: integer]", link.getSqlType(false));
    EXPECT_EQ("integer", link.getSqlType(true));
    EXPECT_EQ("[link: [link: integer]]", linkOfLink.getSqlType(false));
    EXPECT_EQ(2, linkOfLink.getMinLength());
    EXPECT_EQ(3, linkOfLink.getMaxLength());
    EXPECT_EQ(2u, linkOfLink.getSamples().size());

    NodeData orphan(nullptr);
    EXPECT_EQ("[link]", orphan.getSqlType(false));
    EXPECT_EQ("varchar(1)", orphan.getSqlType(true));
    EXPECT_EQ(0, orphan.getMaxLength());
    EXPECT_TRUE(orphan.getSamples().empty());
}

TEST(NodeData, LinksInACircleEndInsteadOfRecursing)
{
    NodeData a(nullptr), b(nullptr), c(nullptr);
    a.masterNode = &b;
    b.masterNode = &c;
    c.masterNode = &a;
    EXPECT_EQ(nullptr, a.linkTarget());
    EXPECT_EQ("[link]", a.getSqlType(false));
    EXPECT_EQ(0, a.getMinLength());
    EXPECT_TRUE(a.reachesThroughLinks(&c));

    NodeData self(nullptr);
    self.masterNode = &self;
    EXPECT_EQ("varchar(1)", self.getSqlType(true));

    NodeData master = makeColumn();
    NodeData link(&master);
    NodeData other = makeColumn();
    EXPECT_TRUE(link.reachesThroughLinks(&master));
    EXPECT_TRUE(link.reachesThroughLinks(&link));
    EXPECT_FALSE(link.reachesThroughLinks(&other));
    EXPECT_FALSE(master.reachesThroughLinks(&link));
}

TEST(NodeData, MappingAndKeyRules)
{
    NodeData node = makeColumn();
    node.setDbName("ID", true);
    EXPECT_EQ("ID", node.getDbName());
    EXPECT_TRUE(node.isPrimaryKey());
    node.setDbName(_("[none]"), true);
    EXPECT_EQ("", node.getDbName());
    EXPECT_FALSE(node.isPrimaryKey());

    NodeData fixed = makeColumn();
    fixed.type = ntVirtualValue;
    fixed.setPrimaryKey(true);
    EXPECT_FALSE(fixed.isPrimaryKey());
    fixed.setDbName("SRC", true);
    EXPECT_EQ("SRC", fixed.getDbName());
    EXPECT_FALSE(fixed.isPrimaryKey());

    NodeData link(nullptr);
    link.setPrimaryKey(true);
    EXPECT_TRUE(link.isPrimaryKey());
}

TEST(NodeData, CopySharesMasterAndStatistics)
{
    NodeData master = makeColumn();
    NodeData original = makeColumn();
    original.masterNode = &master;
    original.addSample("1.5");
    original.dbName = "X";
    NodeData copy(original);
    EXPECT_EQ(&master, copy.masterNode);
    EXPECT_EQ(1, copy.decimals);
    EXPECT_EQ(1, copy.valueCount);
    EXPECT_EQ("X", copy.dbName);
    EXPECT_EQ(original.samples, copy.samples);
}

TEST(NodeData, NullPercent)
{
    NodeData parent = makeColumn();
    for (int i = 0; i < 10; ++i)
        parent.addSample("");

    struct
    {
        const char* title;
        bool treatEmptyAsNull;
        bool trim;
        const char* firstValue;  // decides text or numeric
        double expected;
    } cases[] = {
        {"text keeping blanks", false, false, "abc", 20},
        // Untrimmed, a value of white space only is no empty value: it is stored.
        {"text, empty as null, not trimmed", true, false, "abc", 30},
        {"text, empty as null, trimmed", true, true, "abc", 40},
        {"numeric column, blanks read as null", true, true, "12", 40},
        // The blanks are values: no number holds them, so the column is text.
        {"numeric values beside blanks that are no null", false, true, "12", 20},
    };
    for (const auto& c : cases)
    {
        NodeData node("col", c.treatEmptyAsNull, c.trim, dateFormat, timeFormat,
                      timestampFormat, ".");
        node.addSample(c.firstValue);
        for (int i = 0; i < 5; ++i)
            node.addSample(c.firstValue);
        node.addSample("");
        node.addSample(" ");
        ASSERT_EQ(8, node.valueCount);
        EXPECT_DOUBLE_EQ(c.expected, node.getNullPercent(&parent)) << c.title;
    }

    NodeData node = makeColumn();
    node.addSample("a");
    EXPECT_EQ(0, node.getNullPercent(nullptr));
    NodeData emptyParent = makeColumn();
    EXPECT_EQ(0, node.getNullPercent(&emptyParent));
}

// Formats that read what the defaults do not: each value is stored whole by the runs.
TEST(NodeData, FormatsThatReadTheValueKeepTheirCandidate)
{
    struct Case
    {
        const char* format;
        const char* value;
        bool candidate;
    };
    const Case cases[] = {
        {"%Y-%m-%d %H:%M:%S", "2024-01-05 10:00:00", true},
        {"%Y-%m-%d %H:%M", "2024-01-05 10:00", true},
        {"%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00Z", true},
        {"%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.123Z", true},
        {"%Y-%m-%dT%H:%M:%S+01:00", "2024-01-05T10:00:00+01:00", true},
        {"%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.12345Z", false},
        {"%Y-%m-%d %I:%M:%S %p", "2024-01-05 10:00:00 PM", true},
        {"%Y-%m-%d %H:%M:%S", "2024-01-05 10:00:00 PM", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " on " + c.value);
        NodeData node("col", false, false, "", "", c.format, ".");
        node.addSample(c.value);
        EXPECT_EQ(c.candidate, node.isTimestampCandidate());
    }
}

TEST(NodeData, DecimalsStayInTheirRange)
{
    NodeData node = makeColumn();
    node.addSample("0.111111111111111111111111111111");  // 30 decimals
    EXPECT_EQ(NodeData::tooManyDecimals, node.decimals);
    node.addSample("1.5");
    EXPECT_EQ(NodeData::tooManyDecimals, node.decimals);
    node.addSample("x");
    EXPECT_EQ(NodeData::notNumeric, node.decimals);
    node.addSample("2");
    EXPECT_EQ(NodeData::notNumeric, node.decimals);
}

// A text is proposed as long as the column to be made counts it: characters in a column
// of a character set, the bytes the connection sends in one of NONE; beyond the longest
// VARCHAR of the column's character set, a text BLOB.
TEST(NodeData, TextTypeHoldsTheValuesInTheColumnAsItWillBeMade)
{
    const TextColumnRule utf8 = TextColumnRule::forCharsets("UTF8", "UTF8");
    const TextColumnRule win1252 = TextColumnRule::forCharsets("WIN1252", "WIN1252");
    const TextColumnRule noneUtf8 = TextColumnRule::forCharsets("NONE", "UTF8");
    const TextColumnRule noneWin = TextColumnRule::forCharsets("NONE", "WIN1252");
    const TextColumnRule noneSjis = TextColumnRule::forCharsets("NONE", "SJIS_0208");
    const TextColumnRule unknown = TextColumnRule::forCharsets("", "UTF8");
    const TextColumnRule fss = TextColumnRule::forCharsets("UNICODE_FSS", "UNICODE_FSS");
    const TextColumnRule fssUtf8 = TextColumnRule::forCharsets("UNICODE_FSS", "UTF8");
    // A single-byte database over a wider connection: the connection passes each
    // character in its own bytes.
    const TextColumnRule win1252Utf8 = TextColumnRule::forCharsets("WIN1252", "UTF8");
    const TextColumnRule latin1Utf8 = TextColumnRule::forCharsets("ISO8859_1", "UTF8");
    const TextColumnRule win1252Fss = TextColumnRule::forCharsets("WIN1252", "UNICODE_FSS");
    const TextColumnRule utf8Win = TextColumnRule::forCharsets("UTF8", "WIN1252");
    const wxString e = wxString::FromUTF8("\xC3\xA9");          // 2 bytes in UTF-8
    const wxString euro = wxString::FromUTF8("\xE2\x82\xAC");   // 3 bytes
    struct Case
    {
        const char* title;
        std::vector<wxString> values;
        const TextColumnRule& rule;
        const char* expected;
    };
    const Case cases[] = {
        {"accented, UTF8 database", {"abcd" + e}, utf8, "varchar(5)"},
        {"accented, NONE database, UTF8 connection", {"abcd" + e}, noneUtf8, "varchar(6)"},
        {"accented, NONE database, WIN1252 connection", {"abcd" + e}, noneWin, "varchar(5)"},
        {"accented, NONE database, SJIS connection", {"abcd" + e}, noneSjis, "varchar(10)"},
        {"accented, database set unknown", {"abcd" + e}, unknown, "varchar(6)"},
        // The longest in bytes need not be the longest in characters.
        {"bytes of another value", {"abcdef", euro + euro + euro}, noneUtf8, "varchar(9)"},
        {"blanks kept, NONE database", {"a", std::string(7, ' ')}, noneUtf8, "varchar(7)"},
        // Values too long to be kept have their bytes counted all the same, wherever the
        // wide character stands.
        {"accented first, long", {e + wxString('x', 99)}, noneUtf8, "varchar(101)"},
        {"accented in the middle, long", {wxString('x', 50) + euro + wxString('x', 49)}, noneUtf8,
         "varchar(102)"},
        {"8191 characters, UTF8", {wxString('x', 8191)}, utf8, "varchar(8191)"},
        {"8192 characters, UTF8", {wxString('x', 8192)}, utf8, "blob sub_type text"},
        {"9000 characters, UTF8", {"a", wxString('x', 9000)}, utf8, "blob sub_type text"},
        {"9000 characters, WIN1252", {wxString('x', 9000)}, win1252, "varchar(9000)"},
        {"10921 characters, UNICODE_FSS", {wxString('x', 10921)}, fss, "varchar(10921)"},
        {"10922 characters, UNICODE_FSS", {wxString('x', 10922)}, fss, "blob sub_type text"},
        {"32765 characters, WIN1252", {wxString('x', 32765)}, win1252, "varchar(32765)"},
        {"32766 characters, WIN1252", {wxString('x', 32766)}, win1252, "blob sub_type text"},
        {"32765 bytes, NONE", {wxString('x', 32763) + e}, noneUtf8, "varchar(32765)"},
        {"32766 bytes, NONE", {wxString('x', 32764) + e}, noneUtf8, "blob sub_type text"},
        {"9000 characters, unknown", {wxString('x', 9000)}, unknown, "blob sub_type text"},
        {"8191 characters, WIN1252 over UTF8", {wxString('x', 8191)}, win1252Utf8, "varchar(8191)"},
        {"8192 characters, WIN1252 over UTF8", {wxString('x', 8192)}, win1252Utf8,
         "blob sub_type text"},
        {"9000 characters, ISO8859_1 over UTF8", {wxString('x', 9000)}, latin1Utf8,
         "blob sub_type text"},
        {"10921 characters, WIN1252 over UNICODE_FSS", {wxString('x', 10921)}, win1252Fss,
         "varchar(10921)"},
        {"10922 characters, WIN1252 over UNICODE_FSS", {wxString('x', 10922)}, win1252Fss,
         "blob sub_type text"},
        {"8191 characters, UNICODE_FSS over UTF8", {wxString('x', 8191)}, fssUtf8, "varchar(8191)"},
        {"8192 characters, UNICODE_FSS over UTF8", {wxString('x', 8192)}, fssUtf8,
         "blob sub_type text"},
        {"8191 characters, UTF8 over WIN1252", {wxString('x', 8191)}, utf8Win, "varchar(8191)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        NodeData node = makeColumn();
        for (const wxString& value : c.values)
            node.addSample(value);
        EXPECT_EQ(c.expected, node.getSqlType(true, c.rule));
        EXPECT_EQ(c.expected, node.getSqlType(false, c.rule));
    }
    // Trimmed, the bytes of what is stored, blanks at either end left out.
    NodeData padded = makeColumn(true);
    padded.addSample("  abcd" + e + "      ");
    padded.addSample(euro + "    ");
    EXPECT_EQ("varchar(6)", padded.getSqlType(true, noneUtf8));
    EXPECT_EQ("varchar(5)", padded.getSqlType(true, utf8));
    // A fixed value, and a link, count alike.
    NodeData fixed = makeColumn();
    fixed.type = ntVirtualValue;
    fixed.virtualValue = "abcd" + e;
    EXPECT_EQ("varchar(6)", fixed.getSqlType(true, noneUtf8));
    NodeData master = makeColumn();
    master.addSample(wxString('x', 9000));
    NodeData link(&master);
    EXPECT_EQ("blob sub_type text", link.getSqlType(true, utf8));
}

// The date, time and timestamp candidates follow the node's formats as they are when the
// type is asked for, not only as they were during the analysis.
TEST(NodeData, SuggestedTypeFollowsTheFormatsOfTheNode)
{
    struct Case
    {
        const char* title;
        std::vector<const char*> values;
        const char* date;
        const char* time;
        const char* timestamp;
        bool trim;
        const char* expected;
    };
    const Case cases[] = {
        {"own timestamp format", {"2024-01-05 10:00:00", "2024-02-29 23:59:59"}, dateFormat,
         timeFormat, "%Y-%m-%d %H:%M:%S", false, "timestamp"},
        {"own date format", {"05.01.2024", "29.02.2024"}, "%d.%m.%Y", timeFormat,
         timestampFormat, false, "date"},
        {"own time format", {"10.00", "23.59"}, dateFormat, "%H.%M", timestampFormat, false,
         "time"},
        {"a value the new format does not read", {"2024-01-05 10:00:00", "2024-02-30 10:00:00"},
         dateFormat, timeFormat, "%Y-%m-%d %H:%M:%S", false, "varchar(19)"},
        {"back to the analysis's formats", {"2024-01-05"}, dateFormat, timeFormat,
         timestampFormat, false, "date"},
        {"a format that no longer reads", {"2024-01-05"}, "%d.%m.%Y", timeFormat,
         timestampFormat, false, "varchar(10)"},
        {"trim turned on reads a leading blank", {" 2024-01-05"}, dateFormat, timeFormat,
         timestampFormat, true, "date"},
        {"trim turned off keeps it", {" 2024-01-05"}, dateFormat, timeFormat, timestampFormat,
         false, "varchar(11)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        // Analysed with the wizard's formats (trim off but where the case turns it off).
        NodeData node = makeColumn(!c.trim);
        for (const char* value : c.values)
            node.addSample(value);
        node.dateFormat = c.date;
        node.timeFormat = c.time;
        node.timestampFormat = c.timestamp;
        node.trim = c.trim;
        EXPECT_EQ(c.expected, node.getSqlType(true));
        EXPECT_EQ(c.expected, node.getSqlType(false));
    }

    // More distinct values than are kept: they cannot all be read again, and the node
    // stays text under another format; under the analysis's own it keeps its answer.
    NodeData many = makeColumn();
    for (size_t i = 0; i <= CandidateRetest::maxValues; ++i)
        many.addSample(wxString::Format("2024-01-05 10:%02d:%02d.%03d", int(i / 60 % 60),
                                        int(i % 60), int(i % 7)));
    ASSERT_EQ("varchar(23)", many.getSqlType(true));
    many.timestampFormat = "%Y-%m-%d %H:%M:%S";
    EXPECT_EQ("varchar(23)", many.getSqlType(true));
    // Repeated values are kept once: a column of few distinct values is tested again.
    NodeData repeated = makeColumn();
    for (size_t i = 0; i <= 3 * CandidateRetest::maxValues; ++i)
        repeated.addSample(i % 2 ? "2024-01-05 10:00:00" : "2024-02-29 23:59:59");
    repeated.timestampFormat = "%Y-%m-%d %H:%M:%S";
    EXPECT_EQ("timestamp", repeated.getSqlType(true));
    // As many distinct values as are kept, each met three times, never twice in a row:
    // every repeat is found again however the values fill the table.
    NodeData full = makeColumn();
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < CandidateRetest::maxValues; ++i)
        {
            const size_t n = (i * 7 + size_t(round) * 331) % CandidateRetest::maxValues;
            full.addSample(wxString::Format("2024-01-%02d 10:%02d:%02d", int(n / 60 / 60 + 1),
                                            int(n / 60 % 60), int(n % 60)));
        }
    full.timestampFormat = "%Y-%m-%d %H:%M:%S";
    EXPECT_EQ("timestamp", full.getSqlType(true));
}

// The suggestion follows how the runs read the values now: a change of the decimal
// separator, of trim or of empty as NULL reads the numbers again, and blanks that were
// NULL and are values now leave only text.
TEST(NodeData, SuggestedTypeFollowsHowTheValuesAreReadNow)
{
    struct Case
    {
        const char* title;
        std::vector<const char*> values;
        bool trim, emptyAsNull;  // as analysed
        const char* separator;
        bool newTrim, newEmptyAsNull;
        const char* newSeparator;
        const char* expected;
    };
    const Case cases[] = {
        {"separator made the file's", {"1,5", "2,25"}, false, true, ".", false, true, ",",
         "decimal(18,2)"},
        {"separator no longer the file's", {"1,5", "2,25"}, false, true, ",", false, true, ".",
         "varchar(4)"},
        {"a point where the separator is a comma", {"1.5"}, false, true, ".", false, true, ",",
         "varchar(3)"},
        {"trim off keeps a trailing blank", {"12 ", "7"}, true, true, ".", false, true, ".",
         "varchar(3)"},
        {"trim on reads it", {"12 ", "7"}, false, true, ".", true, true, ".", "integer"},
        {"empty no longer NULL", {"12", ""}, false, true, ".", false, false, ".", "varchar(2)"},
        {"blank kept by trim off", {"12", "  "}, true, true, ".", false, true, ".",
         "varchar(2)"},
        {"empty made NULL", {"12", ""}, false, false, ".", false, true, ".", "integer"},
        {"a date with empty no longer NULL", {"2024-01-05", ""}, false, true, ".", false, false,
         ".", "varchar(10)"},
        {"back to the analysis's options", {"1,5"}, false, true, ",", false, true, ",",
         "decimal(18,1)"},
        // A text is as long as what the node stores now.
        {"trim turned on cuts the padding", {"abc     ", "  de"}, false, true, ".", true, true,
         ".", "varchar(3)"},
        {"trim turned off keeps it", {"abc     ", "  de"}, true, true, ".", false, true, ".",
         "varchar(8)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        NodeData node = makeColumn(c.trim, c.separator, c.emptyAsNull);
        for (const char* value : c.values)
            node.addSample(value);
        node.trim = c.newTrim;
        node.treatEmptyAsNull = c.newEmptyAsNull;
        node.decimalSeparator = c.newSeparator;
        EXPECT_EQ(c.expected, node.getSqlType(true));
    }

    // More distinct values than are kept: under another separator they stay text.
    NodeData many = makeColumn(false, ",", true);
    for (size_t i = 0; i <= CandidateRetest::maxValues; ++i)
        many.addSample(wxString::Format("%d,5", int(i)));
    ASSERT_EQ("decimal(18,1)", many.getSqlType(true));
    many.decimalSeparator = ".";
    EXPECT_EQ("varchar(6)", many.getSqlType(true));
    many.decimalSeparator = ",";
    EXPECT_EQ("decimal(18,1)", many.getSqlType(true));
}

// A column of numbers that no numeric type holds is text like any other.
TEST(NodeData, NumbersThatNoNumericTypeHoldsAreText)
{
    struct
    {
        std::vector<const char*> values;
        bool text;
    } cases[] = {
        {{"12", "1.5"}, false},
        {{"1e19"}, false},
        {{"123456789012345678.0"}, true},
        {{"0.05", "123456789012345678"}, true},
        {{"1e-400"}, true},
    };
    for (const auto& c : cases)
    {
        NodeData node = makeColumn();
        for (const char* value : c.values)
            node.addSample(value);
        EXPECT_EQ(c.text, node.isTextType()) << c.values.back();
    }
}

namespace
{
// The options a node reads its values with.
struct ReadOptions
{
    bool trim;
    bool emptyAsNull;
    const char* date;
    const char* time;
    const char* separator;
};

NodeData analysedWith(const ReadOptions& o, const std::vector<wxString>& values)
{
    NodeData node("col", o.emptyAsNull, o.trim, o.date, o.time, timestampFormat, o.separator);
    for (const wxString& value : values)
        node.addSample(value);
    return node;
}

// The node analysed with before, then given after as the grid gives it.
NodeData changedTo(const ReadOptions& before, const ReadOptions& after,
                   const std::vector<wxString>& values)
{
    NodeData node = analysedWith(before, values);
    node.trim = after.trim;
    node.treatEmptyAsNull = after.emptyAsNull;
    node.dateFormat = after.date;
    node.timeFormat = after.time;
    node.decimalSeparator = after.separator;
    return node;
}
} // namespace

// A change of the options answers as the same values analysed with the new options: a
// blank that the new options read as NULL is no value (a date column stays a date), one
// they read as a value leaves only text, whichever way the options went.
TEST(NodeData, AChangeOfOptionsAnswersAsTheValuesAnalysedWithThem)
{
    const ReadOptions wizard{true, true, dateFormat, timeFormat, "."};
    const ReadOptions trimOff{false, true, dateFormat, timeFormat, "."};
    const ReadOptions emptyKept{true, false, dateFormat, timeFormat, "."};
    const ReadOptions neither{false, false, dateFormat, timeFormat, "."};
    struct Case
    {
        std::vector<wxString> values;
        ReadOptions before, after;
        const char* expected;
    };
    const Case cases[] = {
        // Toward NULL.
        {{"2024-01-05", "  ", "2024-02-01"}, trimOff, wizard, "date"},
        {{"2024-01-05", "", "2024-02-01"}, emptyKept, wizard, "date"},
        {{"10:00:00", "", "11:30:00"}, emptyKept, wizard, "time"},
        {{"2024-01-05T10:00:00", ""}, emptyKept, wizard, "timestamp"},
        {{"12", "  ", "7"}, trimOff, wizard, "integer"},
        {{"2024-01-05", "", "  "}, neither, wizard, "date"},
        // Away from NULL.
        {{"2024-01-05", "  "}, wizard, trimOff, "varchar(10)"},
        {{"2024-01-05", ""}, wizard, emptyKept, "varchar(10)"},
        {{"12", ""}, wizard, emptyKept, "varchar(2)"},
        // An empty value stays NULL whatever trim says.
        {{"2024-01-05", ""}, wizard, trimOff, "date"},
        {{"1.5", ""}, wizard, trimOff, "decimal(18,1)"},
        {{"2024-01-05", "  "}, emptyKept, trimOff, "varchar(10)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.values.front() + " / " + c.values.back());
        const NodeData changed = changedTo(c.before, c.after, c.values);
        const NodeData fresh = analysedWith(c.after, c.values);
        EXPECT_EQ(c.expected, fresh.getSqlType(true));
        EXPECT_EQ(fresh.getSqlType(true).utf8_string(), changed.getSqlType(true).utf8_string());
        EXPECT_EQ(fresh.isTextType(), changed.isTextType());
        EXPECT_FALSE(changed.needsValuesAgain());
    }
}

// A field of more distinct values than are kept follows options that read its values as
// the analysis did without them: formats that differ in trailing blanks alone, and empty
// as NULL over a field without blanks. Where they read the values otherwise, it asks for
// them again, and answers as the new analysis does once given its statistics.
TEST(NodeData, ManyValuesFollowOptionsThatReadThemAlike)
{
    std::vector<wxString> dates, times, amounts, integers;
    const wxDateTime first(1, wxDateTime::Jan, 2020);
    for (int day = 0; day < 1500; ++day)
    {
        dates.push_back((first + wxDateSpan::Days(day)).Format("%Y-%m-%d"));
        times.push_back(wxString::Format("%02d:%02d:%02d", day % 24, day % 60, day / 60));
        amounts.push_back(wxString::Format("%d.%02d", 1000 + day * 7, day % 100));
        integers.push_back(wxString::Format("%d", 1000 + day * 3));
    }
    const ReadOptions wizard{true, true, dateFormat, timeFormat, "."};
    struct Case
    {
        const char* title;
        const std::vector<wxString>& values;
        ReadOptions own;
        const char* expected;
        bool readAgain;
    };
    const Case cases[] = {
        {"own date format", dates, {true, true, "%Y-%m-%d", timeFormat, "."}, "date", false},
        {"own time format", times, {true, true, dateFormat, "%H:%M:%S", "."}, "time", false},
        {"empty kept", integers, {true, false, dateFormat, timeFormat, "."}, "integer", false},
        {"do not trim", amounts, {false, true, dateFormat, timeFormat, "."}, "decimal(18,2)",
         true},
        {"another date format", dates, {true, true, "%d.%m.%Y", timeFormat, "."},
         "varchar(10)", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        const NodeData fresh = analysedWith(c.own, c.values);
        EXPECT_EQ(c.expected, fresh.getSqlType(true));
        NodeData changed = changedTo(wizard, c.own, c.values);
        EXPECT_EQ(c.readAgain, changed.needsValuesAgain());
        if (!c.readAgain)
        {
            EXPECT_EQ(c.expected, changed.getSqlType(true));
        }
        changed.dbName = "V";
        changed.takeStatistics(analysedWith(c.own, c.values));
        EXPECT_EQ(c.expected, changed.getSqlType(true));
        EXPECT_FALSE(changed.needsValuesAgain());
        EXPECT_EQ("V", changed.dbName);
    }
}

// The NULL share and the shortest value are what the runs store under the node's
// options as they are now: a value of white space only is NULL only where the node trims
// it to empty and takes empty for NULL, and stored it counts as long as it is stored. A
// change of the options answers as the values analysed with the new ones, and the
// longest value stays as read.
TEST(NodeData, TheNullShareAndShortestValueAreWhatTheRunsStore)
{
    NodeData parent = makeColumn();
    for (int i = 0; i < 8; ++i)
        parent.addSample("");
    // Eight records: one lacks the value, two are empty, two are white space only.
    const std::vector<wxString> values = {"  abc ", "de", "", " ", "", "   ", "wxyz  "};
    struct Case
    {
        bool trim;
        bool emptyAsNull;
        int nulls;
        int shortest;
    };
    const Case cases[] = {
        {true, true, 5, 2},    // blanks are NULL; "abc", "de", "wxyz"
        {false, true, 3, 1},   // " " and "   " stored as they are
        {true, false, 1, 0},   // blanks stored empty
        {false, false, 1, 0},  // "" stored
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.trim ? "trim" : "no trim")
                     + (c.emptyAsNull ? ", empty as NULL" : ", empty kept"));
        const ReadOptions after{c.trim, c.emptyAsNull, dateFormat, timeFormat, "."};
        NodeData fresh = analysedWith(after, values);
        EXPECT_EQ(c.nulls, fresh.getNullCount(&parent));
        EXPECT_DOUBLE_EQ(c.nulls * 100.0 / 8, fresh.getNullPercent(&parent));
        EXPECT_EQ(c.shortest, fresh.getMinLength());
        EXPECT_EQ(6, fresh.getMaxLength());
        for (const Case& before : cases)
        {
            const NodeData changed = changedTo(
                {before.trim, before.emptyAsNull, dateFormat, timeFormat, "."}, after, values);
            EXPECT_EQ(c.nulls, changed.getNullCount(&parent));
            EXPECT_EQ(c.shortest, changed.getMinLength());
            EXPECT_EQ(6, changed.getMaxLength());
        }
    }
    // Nothing stored: no shortest value.
    NodeData blanks = analysedWith({true, true, dateFormat, timeFormat, "."}, {"", "  "});
    EXPECT_EQ(0, blanks.getMinLength());
    EXPECT_EQ(8, blanks.getNullCount(&parent));
}

// The longest value as a text column stores it, in the units the column counts: trimmed
// where the node trims, blanks and all where it keeps them (a blank value too, after the
// trim option was turned off), the bytes the connection sends where the column counts
// bytes; a fixed value as given and a link as its master.
TEST(NodeData, TheStoredLengthIsCountedAsTheColumnTakesIt)
{
    const TextColumnRule utf8 = TextColumnRule::forColumn(4, "UTF8");
    const TextColumnRule noneUtf8 = TextColumnRule::forColumn(0, "UTF8");
    const TextColumnRule noneNone = TextColumnRule::forColumn(0, "NONE");
    const TextColumnRule noneWin = TextColumnRule::forColumn(0, "WIN1252");
    const TextColumnRule octetsUtf8 = TextColumnRule::forColumn(1, "UTF8");
    const TextColumnRule utf8Win = TextColumnRule::forColumn(4, "WIN1252");
    const wxString umlauts = wxString::FromUTF8("\xC3\xA4\xC3\xB6\xC3\xBC");  // 6 bytes
    struct Case
    {
        const char* title;
        std::vector<wxString> values;
        bool trim;
        const TextColumnRule& rule;
        uint32_t expected;
    };
    const Case cases[] = {
        {"trimmed", {"  abc  ", "de", "   fghij"}, true, utf8, 5},
        {"padded field, trimmed", {"abc       ", "fghij     "}, true, utf8, 5},
        {"line breaks around, trimmed", {"\n   abc\n  ", "\n fghij\n"}, true, utf8, 5},
        {"kept", {"  abc  ", "de", "   fghij"}, false, utf8, 8},
        {"trailing blanks kept", {"abc     ", "fghij"}, false, utf8, 8},
        {"blank value kept", {"ab", "      "}, false, utf8, 6},
        {"characters, UTF8 column", {"  " + umlauts + " "}, true, utf8, 3},
        {"characters, WIN1252 connection", {"  " + umlauts + " "}, true, utf8Win, 3},
        {"bytes, NONE column over UTF8", {"  " + umlauts + " "}, true, noneUtf8, 6},
        {"bytes, NONE column over NONE", {"  " + umlauts + " "}, true, noneNone, 6},
        {"bytes, OCTETS column over UTF8", {"  " + umlauts + " "}, true, octetsUtf8, 6},
        {"bytes kept, NONE column", {"  " + umlauts + " "}, false, noneUtf8, 9},
        {"bytes, NONE column over WIN1252", {"  " + umlauts + " "}, true, noneWin, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        NodeData node = makeColumn(c.trim);
        for (const wxString& value : c.values)
            node.addSample(value);
        EXPECT_EQ(c.expected, node.storedLength(c.rule));
    }

    // Analysed trimmed, then kept: the blank value is stored whole.
    NodeData switched = makeColumn(true);
    switched.addSample("ab");
    switched.addSample("      ");
    EXPECT_EQ(2u, switched.storedLength(utf8));
    switched.trim = false;
    EXPECT_EQ(6u, switched.storedLength(utf8));
    EXPECT_EQ("varchar(6)", switched.getSqlType(true, TextColumnRule::forCharsets("UTF8", "UTF8")));

    NodeData fixed = makeColumn();
    fixed.type = ntVirtualValue;
    fixed.virtualValue = " " + umlauts;
    EXPECT_EQ(4u, fixed.storedLength(utf8));
    EXPECT_EQ(7u, fixed.storedLength(noneUtf8));
    NodeData master = makeColumn(true);
    master.addSample("  abc  ");
    NodeData link(&master);
    NodeData linkOfLink(&link);
    EXPECT_EQ(3u, linkOfLink.storedLength(utf8));
    NodeData orphan(nullptr);
    EXPECT_EQ(0u, orphan.storedLength(utf8));
    NodeData null = makeColumn();
    null.type = ntVirtualNull;
    EXPECT_EQ(0u, null.storedLength(utf8));
}
