// The column definitions of the buffered rows: text from and to every column type,
// values fetched from and bound to real statements, blobs and OCTETS byte for byte.
#include "ProgramDatabase.h"

#include "database/DataGridRowBuffer.h"
#include "database/FRError.h"
#include "database/GridRowStore.h"
#include "database/ResultsetColumnDef.h"
#include "database/TextConversion.h"
#include "model/NodeData.h"

namespace
{
// One column for each type the column definitions convert, plus OCTETS and both blob sub-types; id
// stays out of the selected columns, so tests fetch and insert rows by id.
const char* const valuesTable =
    "create table v (id integer not null primary key, i integer, si smallint, bi bigint,"
    " d date, tm time, ts timestamp, f float, dp double precision, n92 numeric(9,2),"
    " n153 numeric(15,3), vc varchar(20), ch char(5), oc char(2) character set octets,"
    " bt blob sub_type text, bb blob sub_type binary)";
// The order of these names fixes the store's column indices 0 to 14 and the order of insertRow's
// parameters, so the two must stay in step.
const char* const allColumns = "i, si, bi, d, tm, ts, f, dp, n92, n153, vc, ch, oc, bt, bb";

// The formats and decimal separator handed to each NodeData; the defaults are what the "plain"
// cases parse with, e.g. "01.05.2024" under %d.%m.%Y.
struct Options
{
    wxString dateFormat = "%d.%m.%Y";
    wxString timeFormat = "%H:%M:%S.%l";
    wxString timestampFormat = "%Y-%m-%d %H:%M:%S";
    // Changed to "," in the comma cases, where "3,75" then reads as 3.75.
    wxString separator = ".";
};

// Each conversion in these tests takes its formats from a node built here.
NodeData makeNode(const Options& o = Options())
{
    return NodeData("in", false, false, o.dateFormat, o.timeFormat, o.timestampFormat, o.separator);
}

// Each test gets a fresh database with table v whose connection is the program's. The store builds
// its column definitions from a statement that is only prepared, never executed.
class ColumnDefTest : public ::testing::Test
{
protected:
    // The charset is both the database's and the connection's, so the Latin1 fixture can change
    // both with one argument.
    explicit ColumnDefTest(const std::string& charset = "UTF8") : db({valuesTable}, charset)
    {
        // A failed connection is recorded here, but the fixture goes on, so later statements fail
        // in turn.
        EXPECT_TRUE(db.connected);
        store.buildColumns(db.prepare(std::string("select ") + allColumns + " from v"), {});
    }

    // Maps a lower-case name to its store index. The engine reports unquoted names in upper case,
    // so the name is upper-cased before comparing.
    int column(const std::string& name)
    {
        for (int c = 0; c < store.getColumnCount(); ++c)
            if (store.getColumnName(c) == wxString(name).Upper())
                return c;
        // An unknown name fails the test but returns column 0, so the test can run to its end.
        ADD_FAILURE() << "no column " << name;
        return 0;
    }

    // The cell text after fromText, or "error: <message>".
    std::string convert(const std::string& name, const wxString& text, const NodeData& node)
    {
        // Looked up on each call, so one test can convert into several columns.
        const ResultsetColumnDef& def = store.getColumnDef(column(name));
        // A fresh row on each call, so no case sees bytes left by an earlier one.
        DataGridRowBuffer row(size_t(store.getColumnCount()), RecordState::New);
        try
        {
            // Any FRError becomes "error: " plus its message, so the case tables can list refusals
            // next to values, e.g. "abc" into i gives "error: Invalid integer numeric value: abc".
            def.fromText(row, text, &node);
        }
        catch (const FRError& e)
        {
            return std::string("error: ") + e.what();
        }
        // The round trip through toText shows what the cell holds, not the input as typed; e.g.
        // "12.9" into i comes back as "12".
        return def.toText(row).utf8_string();
    }

    // The whole first row of a query over v, as the store reads it.
    std::unique_ptr<DataGridRowBuffer> fetchRow(const std::string& where)
    {
        // fetchFirst already checks that a row came back; the where clause picks it by id.
        IBPP::Statement st = db.fetchFirst(std::string("select ") + allColumns + " from v " + where);
        // Texts are decoded with the connection character set's converter, the one the Latin1
        // fixture changes.
        return store.makeRowFromStatement(st, DatabaseConnection::getInstance()
                                                  .getConnectionCharset()
                                                  .getConverter(),
                                          RecordState::NotInInputFile);
    }

    // Inserts a row of the store under id by binding every cell.
    void insertRow(DataGridRowBuffer& row, int id)
    {
        // Sixteen placeholders: the first for id, then one for each of the 15 columns in
        // allColumns order.
        IBPP::Statement st = db.prepare(std::string("insert into v (id, ") + allColumns
                                        + ") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Set as int32_t to match the INTEGER id column.
        st->Set(1, int32_t(id));
        for (int c = 0; c < store.getColumnCount(); ++c)
        {
            // Parameters start at 1 and parameter 1 is id, so column c goes to parameter c + 2: i
            // at 2, bb at 16. Null cells go as SQL NULL, not through bind.
            if (row.isNull(size_t(c)))
                st->SetNull(c + 2);
            else
                store.getColumnDef(c).bind(row, c + 2, st);
        }
        st->Execute();
    }

    // Every cell as UTF-8 text, in column order; comparing whole vectors shows which column
    // differs.
    std::vector<std::string> texts(DataGridRowBuffer& row)
    {
        std::vector<std::string> out;
        for (int c = 0; c < store.getColumnCount(); ++c)
            out.push_back(store.getColumnDef(c).toText(row).utf8_string());
        return out;
    }

    // Declared before store, so store is destroyed first, before db's destructor resets the
    // connection.
    ProgramDatabase db;
    GridRowStore store;
};

// The same table and store over an ISO8859_1 connection.
class Latin1ColumnDefTest : public ColumnDefTest
{
protected:
    // ISO8859_1 is passed to the database and to the connection alike.
    Latin1ColumnDefTest() : ColumnDefTest("ISO8859_1") {}
};
} // namespace

// Each case reads one text into a column with fromText and shows the cell with toText. Integers
// truncate toward zero ("-12.9" gives "-12"); out-of-range and non-numeric texts are refused with
// their text in the message.
TEST_F(ColumnDefTest, TextToValueAndBackPerType)
{
    // plain keeps the defaults; each of the other two changes a single field.
    Options comma, shortYear, plain;
    comma.separator = ",";
    // With %y, "20" reads as 2020 and "25" as 1925 in the cases below.
    shortYear.dateFormat = "%d.%m.%y";

    // expected holds either the text toText gives back or the full "error: " string from convert.
    struct Case
    {
        const char* column;
        wxString text;
        Options options;
        std::string expected;
    } cases[] = {
        {"i", "12", plain, "12"},
        {"i", "-2147483648", plain, "-2147483648"},
        {"i", "1e3", plain, "1000"},
        {"i", "12.9", plain, "12"},
        {"i", "-12.9", plain, "-12"},
        {"i", "3,75", comma, "3"},
        {"i", "2147483648", plain, "error: Integer numeric value out of range: 2147483648"},
        {"i", "-3e9", plain, "error: Integer numeric value out of range: -3e9"},
        {"i", "abc", plain, "error: Invalid integer numeric value: abc"},
        {"i", "nan", plain, "error: Invalid integer numeric value: nan"},
        {"si", "-5", plain, "-5"},
        {"bi", "-9223372036854775808", plain, "-9223372036854775808"},
        {"bi", "9223372036854775807", plain, "9223372036854775807"},
        {"bi", "9223372036854775808", plain, "error: Invalid 64bit numeric value: 9223372036854775808"},
        {"bi", "12a", plain, "error: Invalid 64bit numeric value: 12a"},
        {"bi", "1.5e3", plain, "1500"},
        {"bi", "-120", plain, "-120"},
        {"bi", "0", plain, "0"},
        {"bi", "+9007199254740993", plain, "9007199254740993"},
        {"bi", "9007199254740993.0", plain, "9007199254740993"},
        {"bi", "+9223372036854775807", plain, "9223372036854775807"},
        {"bi", "12.7", plain, "12"},
        {"bi", "-9223372036854775808.5", plain,
         "error: Invalid 64bit numeric value: -9223372036854775808.5"},
        {"i", "1.99999999999999999", plain, "1"},
        {"bi", "-", plain, "error: Invalid 64bit numeric value: -"},
        {"bi", "", plain, "error: Invalid 64bit numeric value: "},
        {"d", "01.05.2024", plain, "2024-05-01"},
        {"d", "01.05.2024 and more", plain, "error: Invalid date value: 01.05.2024 and more"},
        {"d", "01.05.2024  ", plain, "2024-05-01"},
        {"d", "30.02.2024", plain, "error: Invalid date value: 30.02.2024"},
        {"d", "2024-05-01", plain, "error: Invalid date value: 2024-05-01"},
        // Two-digit years: up to 20 are 20xx, above 19xx, as everywhere else in a run.
        {"d", "01.05.20", shortYear, "2020-05-01"},
        {"d", "01.05.25", shortYear, "1925-05-01"},
        {"tm", "10:20:30.250", plain, "10:20:30.250"},
        {"tm", "24:00:00.000", plain, "error: Invalid time value: 24:00:00.000"},
        {"tm", "10:20:30.2505", plain, "error: Invalid time value: 10:20:30.2505"},
        {"ts", "2024-05-01 10:20:30.5", plain, "2024-05-01 10:20:30.500"},
        {"ts", "2024-05-01 10:20:30+02:00", plain,
         "error: Invalid timestamp value: 2024-05-01 10:20:30+02:00"},
        {"ts", "2024-05-01 10:20:30", plain, "2024-05-01 10:20:30.000"},
        {"ts", "2024-05-01", plain, "error: Invalid timestamp value: 2024-05-01"},
        {"f", "1.5", plain, "1.5"},
        {"f", "-1.5", plain, "-1.5"},
        {"f", "3.5e38", plain, "error: Invalid float numeric value: 3.5e38"},
        {"f", "abc", plain, "error: Invalid float numeric value: abc"},
        {"dp", "1.5", plain, "1.5"},
        {"dp", "inf", plain, "error: Invalid double numeric value: inf"},
        {"dp", "0x1A", plain, "error: Invalid double numeric value: 0x1A"},
        // A number that underflows to zero, or to a subnormal that loses its digits, is
        // refused as the import refuses it.
        {"dp", "1e-400", plain, "error: Invalid double numeric value: 1e-400"},
        {"dp", "-4.9e-324", plain, "error: Invalid double numeric value: -4.9e-324"},
        {"dp", "1,5e-400", comma, "error: Invalid double numeric value: 1,5e-400"},
        {"dp", "0e-400", plain, "0"},
        // Each value shown by its own digits: tiny and huge ones are not six places. In
        // plain digits where the number's decimal exponent is -6 to 20, as a spreadsheet
        // reads them back; with an exponent beyond.
        {"dp", "1e19", plain, "10000000000000000000"},
        {"dp", "100000", plain, "100000"},
        {"dp", "1e20", plain, "100000000000000000000"},
        {"dp", "1e21", plain, "1e+21"},
        {"dp", "-0.000001", plain, "-0.000001"},
        {"dp", "1.2345e-6", plain, "0.0000012345"},
        {"dp", "1e-7", plain, "1e-07"},
        {"dp", "0.30000000000000004", plain, "0.30000000000000004"},
        {"dp", "1.5e-10", plain, "1.5e-10"},
        {"dp", "6.02E23", plain, "6.02e+23"},
        {"dp", "0.1", plain, "0.1"},
        {"f", "100000", plain, "100000"},
        {"f", "3.4028235e38", plain, "3.4028235e+38"},
        {"f", "16777217", plain, "16777216"},
        {"f", "1e-50", plain, "error: Invalid float numeric value: 1e-50"},
        {"f", "1e-400", plain, "error: Invalid float numeric value: 1e-400"},
        {"f", "1e-30", plain, "1e-30"},
        {"n92", "12.5", plain, "12.50"},
        {"n92", "12,5", comma, "12.50"},
        {"n153", "1.5", plain, "1.500"},
        // Texts keep the decimal separator: it only stands for "." in numbers.
        {"vc", "Smith, John", comma, "Smith, John"},
        {"vc", wxString::FromUTF8("M\xc3\xbcller"), plain, "M\xc3\xbcller"},
        // Binary values made from input text show that text; fetched ones show hex.
        {"oc", "AB", plain, "AB"},
        {"bt", "text", plain, "text"},
        {"bb", "AB", plain, "AB"},
        {"bb", wxString::FromUTF8("\xc3\xa9t\xc3\xa9"), plain, "\xc3\xa9t\xc3\xa9"},
    };
    // A node per case, since cases differ in formats and separator.
    for (const Case& c : cases)
    {
        const NodeData node = makeNode(c.options);
        // The message names the column and the input, so a failing row of the table can be found.
        EXPECT_EQ(c.expected, convert(c.column, c.text, node))
            << c.column << " from \"" << c.text.utf8_string() << "\"";
    }
}

// A refused text must leave the cell as it was. The row starts empty, so an empty toText after the
// throw shows that fromText wrote no bytes.
TEST_F(ColumnDefTest, AFailedConversionStoresNothing)
{
    const NodeData node = makeNode();
    // Columns whose text parsing can refuse "garbage"; each gets a fresh row.
    for (const char* name : {"i", "bi", "d", "tm", "ts", "f", "dp"})
    {
        const ResultsetColumnDef& def = store.getColumnDef(column(name));
        DataGridRowBuffer row(size_t(store.getColumnCount()), RecordState::New);
        // Every one of these columns must refuse the text with an FRError, not some other
        // exception.
        EXPECT_THROW(def.fromText(row, "garbage", &node), FRError) << name;
        EXPECT_EQ("", def.toText(row)) << name << ": no bytes were written";
    }
}

// A node made from another node converts with the first one's formats: the ISO date is accepted
// and "12,5" reads as 12.5 through the master's comma.
TEST_F(ColumnDefTest, ALinkConvertsWithTheFormatsOfItsMaster)
{
    Options iso;
    iso.dateFormat = "%Y-%m-%d";
    iso.separator = ",";
    NodeData master = makeNode(iso);
    // link keeps a pointer to master, so master must outlive it; both live until the test ends.
    NodeData link(&master);
    EXPECT_EQ("2024-05-01", convert("d", "2024-05-01", link));
    EXPECT_EQ("12.50", convert("n92", "12,5", link));
}

// One fetched row through every column's toText. Times and timestamps show three fractional
// digits, OCTETS lower-case hex, and binary blobs upper-case hex in groups of 8 bytes.
TEST_F(ColumnDefTest, FetchedValuesAsShown)
{
    db.execute("insert into v values (1, 12, -5, -120, '2024-05-01', '10:20:30.2500',"
               " '2024-05-01 10:20:30.5000', 1.5, 1.5, 12.5, 1.5, 'M\xc3\xbcller', 'AB',"
               " x'0AFF', 'text', x'000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
               "2021222324252627')");
    // The row is read with the connection's converter, as the program reads it.
    auto row = fetchRow("where id = 1");
    // The 40 bytes of bb make five groups of 8, each followed by a blank, with a line break after
    // the fourth.
    const std::vector<std::string> expected = {
        "12", "-5", "-120", "2024-05-01", "10:20:30.250", "2024-05-01 10:20:30.500", "1.5",
        "1.5", "12.50", "1.500",
        "M\xc3\xbcller",
        "AB",  // a UTF8 CHAR(5) comes padded to its 20 bytes: the padding is not shown
        "0aff", "text",
        "0001020304050607 08090A0B0C0D0E0F 1011121314151617 18191A1B1C1D1E1F \n"
        "2021222324252627 "};
    // Compared as a whole so a mismatch shows every column at once.
    EXPECT_EQ(expected, texts(*row));
}

// A row with only id set leaves all 15 selected columns NULL.
TEST_F(ColumnDefTest, NullCellsHoldNothing)
{
    db.execute("insert into v (id) values (1)");
    auto row = fetchRow("where id = 1");
    for (int c = 0; c < store.getColumnCount(); ++c)
    {
        EXPECT_TRUE(row->isNull(size_t(c)));
        // A null cell shows as an empty text, for every type.
        EXPECT_EQ("", store.getColumnDef(c).toText(*row)) << c;
    }
}

// Extreme values go through fetch, bind and fetch again: the smallest BIGINT, the first and last
// days, four-digit fractions of seconds, empty texts.
TEST_F(ColumnDefTest, FetchedRowsAreBoundBackUnchanged)
{
    // OCTETS and binary blobs are shown as hex but must go back as their bytes.
    db.execute("insert into v values (1, 12, -5, -9223372036854775808, '0001-01-01', '23:59:59.9999',"
               " '9999-12-31 00:00:00.0001', -2.5, 0.1, -12.34, 123456789012.345, '', 'A',"
               " x'00FF', '', x'00FF41')");
    // Row 1 as read, then written back as row 2 through each column definition's bind.
    auto row = fetchRow("where id = 1");
    insertRow(*row, 2);
    auto copy = fetchRow("where id = 2");
    // Equal texts are not enough for oc and bb, whose text is hex, so the query below also
    // compares their stored bytes.
    EXPECT_EQ(texts(*row), texts(*copy));
    // The count is cast to text because text() reads column 1 as a string.
    EXPECT_EQ("1", db.text("select cast(count(*) as varchar(5)) from v a join v b on a.id = 1"
                           " and b.id = 2 and a.oc = b.oc and a.bb = b.bb"))
        << "the bytes themselves were written";
}

// Cells filled from input text, as an import makes them, then written through insertRow and read
// back through SQL.
TEST_F(ColumnDefTest, InputRowsAreBoundAsAnImportWouldWriteThem)
{
    // The default formats: "31.12.1999" matches %d.%m.%Y.
    const NodeData node = makeNode();
    DataGridRowBuffer row(size_t(store.getColumnCount()), RecordState::New);
    const std::pair<const char*, const char*> values[] = {
        {"i", "7"}, {"d", "31.12.1999"}, {"n92", "2.5"}, {"vc", "x'y"}, {"oc", "AB"},
        {"bt", "a text"}, {"bb", "AB"}};
    for (const auto& [name, text] : values)
    {
        const int c = column(name);
        store.getColumnDef(c).fromText(row, text, &node);
        // insertRow binds NULL for any cell still flagged null, so each filled cell is marked not
        // null here.
        row.setNull(size_t(c), false);
    }
    // Before the insert, binary cells made from input show the input text itself, not hex.
    EXPECT_EQ("AB", store.getColumnDef(column("oc")).toText(row));
    EXPECT_EQ("AB", store.getColumnDef(column("bb")).toText(row));
    insertRow(row, 3);
    // Read back from the table, the same bytes show as hex.
    auto fetched = fetchRow("where id = 3");
    // The same two bytes fetched back show as hex, "4142"; the blob form ends each group of bytes
    // with a blank.
    EXPECT_EQ("4142", store.getColumnDef(column("oc")).toText(*fetched));
    EXPECT_EQ("4142 ", store.getColumnDef(column("bb")).toText(*fetched));
    // Each column read back through SQL and joined with "|"; the binary columns are cast to
    // character set NONE so their bytes compare as the input text.
    EXPECT_EQ("7|1999-12-31|2.50|x'y|AB|a text|AB",
              db.text("select i || '|' || d || '|' || n92 || '|' || vc || '|' || "
                               "cast(oc as varchar(2) character set none) || '|' || cast(bt as varchar(20)) || '|' || "
                               "cast(bb as varchar(10) character set none) from v where id = 3"));
}

// A 5000-character text blob fetched into a row must stay readable after the run transaction
// commits.
TEST_F(ColumnDefTest, ABlobIsReadableAfterItsTransactionEnded)
{
    const std::string longText(5000, 'x');
    db.execute("insert into v (id, bt, bb) values (1, '" + longText + "', x'41')");
    auto row = fetchRow("where id = 1");
    // The fetching transaction ends here; the reads below must not need it.
    DatabaseConnection::getInstance().commitTransaction();

    // What a grid paints after the run has committed.
    EXPECT_EQ(longText, store.getColumnDef(column("bt")).toText(*row).utf8_string());
    // bb's single byte shows as "41 " in the grouped hex form.
    EXPECT_EQ("41 ", store.getColumnDef(column("bb")).toText(*row).utf8_string());

    // And what the comparer then writes back in a transaction of its own.
    DatabaseConnection::getInstance().startTransaction();
    // insertRow needs a running transaction, which the line above started again.
    insertRow(*row, 2);
    // char_length of 5000 shows the whole text was written back.
    EXPECT_EQ("5000", db.text("select cast(char_length(bt) as varchar(9)) from v where id = 2"));
}

// A blob handle put into a row is read on the first toText, and then dropped from the row.
TEST_F(ColumnDefTest, AValueSetAsAHandleIsReadOnceAndNeverRaisesFromDisplay)
{
    db.execute("insert into v (id, bt) values (1, 'lazy')");
    IBPP::Statement st = db.fetchFirst("select bt from v where id = 1");
    IBPP::Blob blob = IBPP::BlobFactory(st->DatabasePtr(), st->TransactionPtr());
    st->Get(1, blob);
    const ResultsetColumnDef& def = store.getColumnDef(column("bt"));
    DataGridRowBuffer read(size_t(store.getColumnCount()), RecordState::New);
    read.setBlob(0, blob);
    EXPECT_EQ("lazy", def.toText(read));
    // Once read, the row no longer holds the handle, so a later toText does not read it again.
    EXPECT_FALSE(read.getBlob(0)) << "the handle is dropped once read";

    // A second row with the same handle, read only after its transaction has committed.
    DataGridRowBuffer stale(size_t(store.getColumnCount()), RecordState::New);
    stale.setBlob(0, blob);
    DatabaseConnection::getInstance().commitTransaction();
    // The stale handle must yield an empty text, and toText must not throw.
    EXPECT_NO_THROW(EXPECT_EQ("", def.toText(stale)));
}

// 1023 one-byte spaces put the first two-byte character at bytes 1023 and 1024, across the first
// 1024-byte boundary; the text is 1023 + 4 + 2000 = 3027 bytes, so decoding piece by piece would
// split it.
TEST_F(ColumnDefTest, ATextBlobIsDecodedAsAWhole)
{
    // Two-byte characters straddle the 1024-byte pieces a blob is read in.
    wxString text = wxString(' ', 1023) + wxString::FromUTF8("\xc3\xa9\xc3\xa9") + wxString('z', 2000);
    DataGridRowBuffer row(size_t(store.getColumnCount()), RecordState::New);
    const NodeData node = makeNode();
    store.getColumnDef(column("bt")).fromText(row, text, &node);
    // Marked not null so insertRow binds the cell instead of sending NULL.
    row.setNull(size_t(column("bt")), false);
    insertRow(row, 1);
    auto fetched = fetchRow("where id = 1");
    // The fetched text must equal the input exactly, the two-byte characters included.
    EXPECT_EQ(text, store.getColumnDef(column("bt")).toText(*fetched));
}

// Over an ISO8859_1 connection, the VARCHAR and the text blob are decoded with that character set;
// the blob's 1503 bytes span two 1024-byte pieces.
TEST_F(Latin1ColumnDefTest, TextsUseTheConnectionCharacterSet)
{
    const wxString umlauts = wxString::FromUTF8("\xc3\xa4\xc3\xb6\xc3\xbc");
    const wxString text = wxString('a', 1500) + umlauts;
    // The literals are sent with an explicit _ISO8859_1 introducer and hex bytes.
    db.execute("insert into v (id, vc, bt) values (1, _ISO8859_1 x'E4F6FC', _ISO8859_1 '"
               + std::string(1500, 'a') + "' || _ISO8859_1 x'E4F6FC')");
    auto row = fetchRow("where id = 1");
    EXPECT_EQ(umlauts, store.getColumnDef(column("vc")).toText(*row));
    EXPECT_EQ(text, store.getColumnDef(column("bt")).toText(*row));

    // A text the character set cannot hold is refused, not stored as something else.
    const NodeData node = makeNode();
    // A character outside the connection's set is refused with FRError, and the message ends with
    // the refused text.
    EXPECT_EQ("error: Text cannot be converted to the connection character set: "
              "\xe2\x82\xac",
              convert("vc", wxString::FromUTF8("\xe2\x82\xac"), node));
}

// The BOOLEAN column gets its own table, with one true and one false row.
TEST(BooleanColumnDef, ReadsTextAsTheEngineDoesAndShowsTrueOrFalse)
{
    ProgramDatabase db({"create table b (id integer not null primary key, flag boolean)",
                        "insert into b values (1, true)", "insert into b values (2, false)"});
    ASSERT_TRUE(db.connected);
    GridRowStore store;
    store.buildColumns(db.prepare("select flag from b"), {});
    const ResultsetColumnDef& def = store.getColumnDef(0);
    // The store picks a BooleanColumnDef for a BOOLEAN column, and it is not numeric.
    ASSERT_TRUE(dynamic_cast<const BooleanColumnDef*>(&def));
    EXPECT_FALSE(def.isNumeric());

    const NodeData node = makeNode();
    // Case and surrounding white space are ignored; digits, abbreviations, "unknown", the empty
    // text and near misses are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"true", "TRUE"}, {"False", "FALSE"}, {"TRUE", "TRUE"}, {" false\t", "FALSE"},
        {"1", "error"}, {"0", "error"}, {"yes", "error"}, {"t", "error"}, {"", "error"},
        {"truex", "error"}, {"tru", "error"}, {"unknown", "error"}};
    for (const auto& [text, expected] : cases)
    {
        // A single-column row, fresh for each case.
        DataGridRowBuffer row(1, RecordState::New);
        std::string shown;
        try
        {
            def.fromText(row, text, &node);
            shown = def.toText(row).utf8_string();
        }
        catch (const FRError& e)
        {
            // Each refusal's message is "Invalid boolean value: " followed by the text as given.
            EXPECT_EQ(std::string("Invalid boolean value: ") + text, e.what());
            shown = "error";
        }
        EXPECT_EQ(expected, shown) << "from \"" << text << "\"";
    }

    // Fetched, compared with a row made from text, and bound back.
    const wxMBConv& converter = DatabaseConnection::getInstance().getConnectionCharset().getConverter();
    // Rows fetched from the table, read with the connection's converter.
    auto yes = store.makeRowFromStatement(db.fetchFirst("select flag from b where id = 1"), converter,
                                          RecordState::NotInInputFile);
    auto no = store.makeRowFromStatement(db.fetchFirst("select flag from b where id = 2"), converter,
                                         RecordState::NotInInputFile);
    EXPECT_EQ("TRUE", def.toText(*yes));
    EXPECT_EQ("FALSE", def.toText(*no));
    DataGridRowBuffer input(1, RecordState::New);
    def.fromText(input, "True", &node);
    // sameValue compares a value read from text with a fetched one: "True" equals the fetched true
    // and not the fetched false.
    EXPECT_TRUE(def.sameValue(input, *yes));
    EXPECT_FALSE(def.sameValue(input, *no));

    IBPP::Statement insert = db.prepare("insert into b values (3, ?)");
    // Bound to the single parameter, then read back through SQL.
    def.bind(input, 1, insert);
    insert->Execute();
    EXPECT_EQ("TRUE", db.text("select cast(flag as varchar(5)) from b where id = 3"));
}

// NUMERIC text is rounded to the column's scale, with halves away from zero, as the engine stores
// it: 12.345 at scale 2 is 12.35, and -12.345 is -12.35.
TEST_F(ColumnDefTest, NumericTextIsReadExactlyAtTheScale)
{
    const NodeData node = makeNode();
    Options comma;
    comma.separator = ",";
    struct Case
    {
        const char* column;
        wxString text;
        std::string expected;
    } cases[] = {
        {"n92", "12.345", "12.35"},  // half away from zero, as the engine stores it
        {"n92", "-12.345", "-12.35"},
        {"n92", "12.344", "12.34"},
        {"n92", "0.05", "0.05"},
        {"n92", "-0.05", "-0.05"},
        {"n92", "1e3", "1000.00"},
        {"n92", "12", "12.00"},
        {"n92", " -3.5", "-3.50"},  // white space before a number is no part of it
        {"n92", "21474836.47", "21474836.47"},
        {"n92", "21474836.48", "error: Invalid numeric value: 21474836.48"},  // beyond INTEGER
        {"n92", "abc", "error: Invalid numeric value: abc"},
        {"n92", "nan", "error: Invalid numeric value: nan"},
        {"n153", "123456789012.3456", "123456789012.346"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, convert(c.column, c.text, node)) << c.column << " " << c.text;
    // With a comma separator, "3,75" reads as 3.75.
    EXPECT_EQ("3.75", convert("n92", "3,75", makeNode(comma)));
}

namespace
{
// A numeric(18,4) key with two values that differ only in the last digits, plus a CHAR(5) and a
// VARCHAR(5) holding the same letters.
class ExactNumericTest : public ::testing::Test
{
protected:
    ExactNumericTest()
        : db({"create table big (k numeric(18,4) not null primary key, c char(5), v varchar(5))",
              "insert into big values (12345678901234.5678, 'AB', 'AB  ')",
              "insert into big values (12345678901234.5680, 'CD', 'CD')"})
    {
        // The store builds its columns from k, c and v in that order, as indices 0, 1 and 2.
        store.buildColumns(db.prepare("select k, c, v from big"), {});
    }
    // One row picked by the where clause, read with the connection's converter.
    std::unique_ptr<DataGridRowBuffer> fetch(const std::string& where)
    {
        return store.makeRowFromStatement(db.fetchFirst("select k, c, v from big " + where),
                                          DatabaseConnection::getInstance().getConnectionCharset().getConverter(),
                                          RecordState::NotInInputFile);
    }
    ProgramDatabase db;
    GridRowStore store;
};
} // namespace

// Eighteen significant digits must survive toText, sameValue, fromText and bind, even where two
// values fall on the same double.
TEST_F(ExactNumericTest, EighteenDigitsSurviveShowingComparingAndBinding)
{
    auto first = fetch("where k = 12345678901234.5678");
    auto second = fetch("where k = 12345678901234.5680");
    const ResultsetColumnDef& k = store.getColumnDef(0);
    // A NumericColumnDef for the numeric(18,4) column.
    EXPECT_TRUE(dynamic_cast<const NumericColumnDef*>(&k));
    EXPECT_EQ("12345678901234.5678", k.toText(*first));
    // The two keys differ only by 0.0002 and must still compare as different.
    EXPECT_FALSE(k.sameValue(*first, *second));

    // Read from the input: .5679 is not .5678, though they are the same double.
    const NodeData node = makeNode();
    // One row reused for both fromText calls; the second overwrites the first.
    DataGridRowBuffer input(3, RecordState::New);
    k.fromText(input, "12345678901234.5679", &node);
    EXPECT_FALSE(k.sameValue(input, *first));
    k.fromText(input, "12345678901234.5678", &node);
    EXPECT_TRUE(k.sameValue(input, *first));

    // Bound as a key, it matches its own row only.
    IBPP::Statement count = db.prepare("select count(*) from big where k = ?");
    // Bound as the parameter of the key lookup, the exact value matches one row; a value off in
    // its last digits would match none or the other row.
    k.bind(*first, 1, count);
    count->Execute();
    ASSERT_TRUE(count->Fetch());
    int32_t rows = 0;
    count->Get(1, rows);
    EXPECT_EQ(1, rows);
}

// A CHAR shows without its trailing blanks but is written back as the stored bytes; a VARCHAR
// keeps its blanks in both.
TEST_F(ExactNumericTest, CharIsShownWithoutItsPaddingAndBoundAsStored)
{
    auto row = fetch("where k = 12345678901234.5678");
    EXPECT_EQ("AB", store.getColumnDef(1).toText(*row));
    EXPECT_EQ("AB  ", store.getColumnDef(2).toText(*row)) << "a VARCHAR keeps its blanks";
    // Only the CHAR column gets a CharColumnDef.
    EXPECT_TRUE(dynamic_cast<const CharColumnDef*>(&store.getColumnDef(1)));
    EXPECT_FALSE(dynamic_cast<const CharColumnDef*>(&store.getColumnDef(2)));

    // Written back, the CHAR goes as the bytes read, padding and all.
    IBPP::Statement insert = db.prepare("insert into big (k, c, v) values (1, ?, ?)");
    store.getColumnDef(1).bind(*row, 1, insert);
    store.getColumnDef(2).bind(*row, 2, insert);
    insert->Execute();
    // trim(c) gives AB; char_length(v) = 4 shows the VARCHAR's two blanks were kept through the
    // bind.
    EXPECT_EQ("AB|4", db.text("select trim(c) || '|' || char_length(v) from big where k = 1"));
}
