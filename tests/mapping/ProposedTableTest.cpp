// The table "[create new...]" proposes for a file, made by the engine and filled by the
// import with the same file, then compared with it: whatever the headers are called,
// however long the texts, whatever the database's character set, and with the formats
// the fields have when the table is made.
#include "../app/ScriptedRunDialogs.h"
#include "../model/InputTreeFixture.h"
#include "../wizard/WizardDriver.h"
#include "MappingFixture.h"
#include "ScriptedPrompt.h"

#include "comparer/CompareDialog.h"
#include "comparer/ComparePanel.h"
#include "engine/RecordPrompt.h"
#include "model/ProjectSettings.h"
#include "toolkit/FileTextControl.h"
#include "ProgramConnection.h"

#include <wx/aui/auibook.h>
#include <wx/datetime.h>

#include <fstream>
#include <map>

#include <string>
#include <vector>

namespace
{
class ProposedTableTest : public MappingFixture
{
protected:
    // Every row of table, its columns (quoted names) cast to text and joined by "|".
    std::vector<std::string> storedRows(const std::vector<std::string>& columns,
                                        const std::string& table)
    {
        std::string select;
        for (const std::string& column : columns)
            select += (select.empty() ? "select " : " || '|' || ")
                      + ("coalesce(cast(\"" + column + "\" as varchar(40)), '<null>')");
        return database->rows(select + " from " + table + " order by 1");
    }
};
} // namespace

// Headers that the identifier makes alike get names of their own, and headers the engine
// reserves are quoted, with "Quote names" off: the engine makes the table, the import
// fills each column, and the comparer finds every row as the file says.
TEST_F(ProposedTableTest, EveryHeaderGetsAColumnOfItsOwnThatTheEngineTakes)
{
    connect({});
    const std::string a31(31, 'a');
    const std::vector<std::string> headers = {
        "id", "order date", "order_date", "Gr\xC3\xB6\xC3\x9F" "e", "Gre", a31 + "123456789",
        a31 + "987654321", "ORDER", "DATE", "VALUE", "USER", "POSITION", "COUNT", "TIME",
        "START", "END", "ROWS", "SELECT", "TIMESTAMP", "DEC", "NAME"};
    std::string text;
    for (const std::string& header : headers)
        text += (text.empty() ? "" : ",") + header;
    text += "\n";
    for (int row = 1; row <= 2; ++row)
    {
        text += std::to_string(row);
        for (size_t c = 1; c < headers.size(); ++c)
            text += ",v" + std::to_string(row) + "_" + std::to_string(c);
        text += "\n";
    }
    const std::string input = input_tree_test::writeFile(text, "names.csv");
    const std::string upper31(31, 'A');
    const std::vector<std::string> columns = {
        "ID", "ORDER_DATE", "ORDER_DATE_2", "GRE", "GRE_2", upper31,
        upper31.substr(0, 29) + "_2", "ORDER", "DATE", "VALUE", "USER", "POSITION", "COUNT",
        "TIME", "START", "END", "ROWS", "SELECT", "TIMESTAMP", "DEC", "NAME"};
    std::string expected = "CREATE TABLE NAMES\n(\n    ID integer NOT NULL";
    for (size_t c = 1; c < columns.size(); ++c)
    {
        const bool reserved = c >= 7 && columns[c] != "NAME";
        const std::string name = reserved ? "\"" + columns[c] + "\"" : columns[c];
        expected += ",\n    " + name + " varchar(" + (c < 10 ? "4" : "5") + ") NOT NULL";
    }
    expected += ",\n    primary key(ID)\n)";
    EXPECT_EQ(expected, createTableFromAnalysis(input_tree_test::csvSettings(input, true), input));
    ASSERT_EQ("NAMES", cell("Firebird table"));

    importQuietly();
    std::vector<std::string> stored;
    for (int row = 1; row <= 2; ++row)
    {
        std::string line = std::to_string(row);
        for (size_t c = 1; c < headers.size(); ++c)
            line += "|v" + std::to_string(row) + "_" + std::to_string(c);
        stored.push_back(line);
    }
    EXPECT_EQ(stored, storedRows(columns, "NAMES"));
    EXPECT_EQ(identical(2), compareLegend());
}

// A column added to a table that has the name already gets one of its own.
TEST_F(ProposedTableTest, AColumnAddedBesideItsNameGetsOneOfItsOwn)
{
    connect({"create table SALES (ID integer not null primary key, ORDER_DATE varchar(10),"
             " ORDER_DATE_2 varchar(10))"});
    const wxTreeItemId table = add(root, recordNode("sales", 1));
    add(table, valueNode("id", {"1"}));
    const wxTreeItemId date = add(table, valueNode("order date", {"x"}));
    map(table, "SALES");
    select(date);
    ShownSql shown;
    wxTEST_DIALOG(pick("Firebird column", "[create new...]"),
                  ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
    EXPECT_EQ("ALTER TABLE SALES\nADD ORDER_DATE_3 varchar(1)", shown.statement);
    EXPECT_EQ(0, shown.executeFailures);
    EXPECT_EQ("ORDER_DATE_3", nodeOf(date)->dbName);
}

// Texts beyond the longest VARCHAR go to a text BLOB, which keeps them as the file says:
// blanks and empty values included where the field keeps them.
TEST_F(ProposedTableTest, ATextBeyondTheLongestVarcharIsStoredWholeInATextBlob)
{
    connect({});
    const std::string longText = "<" + std::string(8998, 'x') + ">";
    const std::string input = input_tree_test::writeFile(
        "ID,NOTE\n1," + longText + "\n2,  padded  \n3,\n4,short\n", "notes.csv");
    ProjectSettings settings = input_tree_test::csvSettings(input, true);
    settings.setSetting("trim", "0");
    settings.setSetting("empty_as_null", "0");
    EXPECT_EQ("CREATE TABLE NOTES\n(\n    ID integer NOT NULL,\n"
              "    NOTE blob sub_type text NOT NULL,\n    primary key(ID)\n)",
              createTableFromAnalysis(settings, input));
    ASSERT_EQ("NOTES", cell("Firebird table"));

    importQuietly();
    std::vector<std::string> stored;
    IBPP::Transaction tr = IBPP::TransactionFactory(database->tdb.db());
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(database->tdb.db(), tr);
    st->Execute("select ID, NOTE from NOTES order by ID");
    while (st->Fetch())
    {
        int id = 0;
        st->Get(1, id);
        std::string note = "<null>";
        IBPP::Blob blob = IBPP::BlobFactory(database->tdb.db(), tr);
        if (!st->Get(2, blob))
            blob->Load(note);
        stored.push_back(std::to_string(id) + "|" + note);
    }
    tr->Commit();
    EXPECT_EQ((std::vector<std::string>{"1|" + longText, "2|  padded  ", "3|", "4|short"}), stored);
    EXPECT_EQ(identical(4), compareLegend());
}

// The engine refuses a table whose columns together take more than 64 KB of a record
// ("new record size of 72056 bytes is too big"): where the texts' VARCHARs would, the
// longest that are not in the key are text BLOBs instead, which take a few bytes of the
// record and hold the same values. The engine makes the table, the import stores every
// value, the comparer finds every row, and the check before the run names no column.
TEST_F(ProposedTableTest, TextsTooLongTogetherForARecordAreStoredWholeInTextBlobs)
{
    struct Case
    {
        const char* charset;  // the database's
        const char* connectionCharset;
        std::vector<int> lengths;  // of the texts A, B, C, D: one value each, and "x"
        std::vector<std::string> types;
    };
    const Case cases[] = {
        // Four bytes a character: 28,002 + 24,002 + 20,002 bytes and more.
        {"UTF8", "UTF8", {7000, 6000, 5000, 10},
         {"blob sub_type text", "varchar(6000)", "varchar(5000)", "varchar(10)"}},
        // The longest goes, and no more: 64,434 bytes are left.
        {"UTF8", "UTF8", {8000, 8100, 8191, 2},
         {"varchar(8000)", "varchar(8100)", "blob sub_type text", "varchar(2)"}},
        // One byte a character, through a connection of one byte too.
        {"WIN1252", "WIN1252", {30000, 20000, 16000, 1},
         {"blob sub_type text", "varchar(20000)", "varchar(16000)", "varchar(1)"}},
        {"NONE", "UTF8", {25000, 25000, 20000, 3},
         {"blob sub_type text", "varchar(25000)", "varchar(20000)", "varchar(3)"}},
        // What fits is left as it is: 60,006 bytes and the key.
        {"UTF8", "UTF8", {5000, 5000, 5000, 1},
         {"varchar(5000)", "varchar(5000)", "varchar(5000)", "varchar(1)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.charset) + " " + std::to_string(c.lengths[0]));
        connect({}, c.charset, c.connectionCharset);
        std::vector<std::string> values;
        std::string line = "1";
        for (size_t i = 0; i < c.lengths.size(); ++i)
        {
            values.push_back(std::string(size_t(c.lengths[i]), char('a' + i)));
            line += "," + values.back();
        }
        const std::string input =
            input_tree_test::writeFile("ID,A,B,C,D\n" + line + "\n2,x,x,x,x\n", "wide.csv");
        std::string expected = "CREATE TABLE WIDE\n(\n    ID integer NOT NULL";
        const char* names[] = {"A", "B", "C", "D"};
        for (size_t i = 0; i < c.types.size(); ++i)
            expected += ",\n    " + std::string(names[i]) + " " + c.types[i] + " NOT NULL";
        expected += ",\n    primary key(ID)\n)";
        EXPECT_EQ(expected, createTableFromAnalysis(input_tree_test::csvSettings(input, true), input));
        ASSERT_EQ("WIDE", cell("Firebird table"));
        EXPECT_EQ("", frame->checkMappings(tree->GetRootItem(), wxTreeItemId()));

        importQuietly();
        std::vector<std::string> stored;
        IBPP::Transaction tr = IBPP::TransactionFactory(database->tdb.db());
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(database->tdb.db(), tr);
        st->Execute("select A, B, C, D from WIDE where ID = 1");
        ASSERT_TRUE(st->Fetch());
        for (int n = 1; n <= 4; ++n)
        {
            std::string text;
            if (st->ColumnType(n) == IBPP::sdBlob)
            {
                IBPP::Blob blob = IBPP::BlobFactory(database->tdb.db(), tr);
                st->Get(n, blob);
                blob->Load(text);
            }
            else
                st->Get(n, text);
            stored.push_back(text);
        }
        tr->Commit();
        EXPECT_EQ(values, stored);
        EXPECT_EQ(identical(2), compareLegend());
        database.reset();
    }
}

// In a database whose character set is NONE a column counts the bytes a UTF8 connection
// sends: "abcdé" takes six.
TEST_F(ProposedTableTest, AColumnOfANoneDatabaseHoldsTheBytesOfItsValues)
{
    connect({}, "NONE", "UTF8");

    const std::string input = input_tree_test::writeFile(
        "ID,NAME\n1,abcd\xC3\xA9\n2,ab\n3,\xE2\x82\xAC\xE2\x82\xAC\n", "bytes.csv");
    EXPECT_EQ("CREATE TABLE BYTES\n(\n    ID integer NOT NULL,\n    NAME varchar(6) NOT NULL,\n"
              "    primary key(ID)\n)",
              createTableFromAnalysis(input_tree_test::csvSettings(input, true), input));
    ASSERT_EQ("BYTES", cell("Firebird table"));

    importQuietly();
    EXPECT_EQ((std::vector<std::string>{"1|abcd\xC3\xA9", "2|ab", "3|\xE2\x82\xAC\xE2\x82\xAC"}),
              storedRows({"ID", "NAME"}, "BYTES"));
    EXPECT_EQ(identical(3), compareLegend());
}

// A field's own formats, and its decimal separator, decide its suggested type: changed
// in the grid, and read from a saved project over a new analysis, the table made then
// has the type they read.
TEST_F(ProposedTableTest, TheSuggestedTypeFollowsTheFieldsOwnFormats)
{
    connect({});
    struct Case
    {
        const char* file;
        const char* row;       // the grid's row for the format
        const char* format;
        const char* values[2];
        const char* type;      // suggested after the change
        const char* stored[2];
    };
    const Case cases[] = {
        {"stamps.csv", "Timestamp format", "%Y-%m-%d %H:%M:%S",
         {"2024-01-05 10:00:00", "2024-02-29 23:59:59"}, "timestamp",
         {"2024-01-05 10:00:00.0000", "2024-02-29 23:59:59.0000"}},
        {"days.csv", "Date format", "%d.%m.%Y", {"05.01.2024", "29.02.2024"}, "date",
         {"2024-01-05", "2024-02-29"}},
        {"hours.csv", "Time format", "%H.%M", {"10.30", "23.59"}, "time",
         {"10:30:00.0000", "23:59:00.0000"}},
        {"amounts.csv", "Decimal separator", ",", {"\"1,5\"", "\"2,25\""}, "decimal(18,2)",
         {"1.50", "2.25"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string table = wxString(c.file).BeforeFirst('.').Upper().utf8_string();
        const std::string input = input_tree_test::writeFile(
            std::string("ID,V\n1,") + c.values[0] + "\n2," + c.values[1] + "\n", c.file);
        ProjectSettings settings = input_tree_test::csvSettings(input, true);
        settings.setSetting("case", "0");
        // Values in double quotes, for a comma of a number.
        settings.setSetting("qualnone", "0");
        settings.setSetting("qualdbl", "1");
        frame->getSettings() = settings;
        tree->DeleteAllItems();
        ASSERT_TRUE(frame->analyzeCsvInput(wxString::FromUTF8(input)));
        frame->labelInputItems(tree->GetRootItem());
        const wxTreeItemId record = childrenOf(tree->GetRootItem()).at(0);
        const wxTreeItemId field = childrenOf(record).at(1);
        select(field);
        const wxString before = cell("Estimated datatype");
        EXPECT_NE(c.type, before);
        type(c.row, c.format);
        EXPECT_EQ(c.type, cell("Estimated datatype"));
        EXPECT_TRUE(tree->GetItemText(field).Contains(c.type)) << tree->GetItemText(field);

        // Saved, and laid over a new analysis of the file as applying the project does.
        const wxString project = wxString::FromUTF8(testing_support::makeTempDir("follow"))
                                 + "/project.dip";
        ASSERT_TRUE(frame->getSettings().saveProject(project, tree));
        tree->DeleteAllItems();
        ASSERT_TRUE(frame->analyzeCsvInput(wxString::FromUTF8(input)));
        ASSERT_TRUE(frame->getSettings().loadProject(project, tree));
        frame->labelInputItems(tree->GetRootItem());
        const wxTreeItemId loaded = childrenOf(childrenOf(tree->GetRootItem()).at(0)).at(1);
        EXPECT_TRUE(tree->GetItemText(loaded).Contains(c.type)) << tree->GetItemText(loaded);

        select(childrenOf(tree->GetRootItem()).at(0));
        ShownSql shown;
        wxTEST_DIALOG(pick("Firebird table", "[create new...]"), PickKeyColumns({0}),
                      ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
        EXPECT_EQ("CREATE TABLE " + table + "\n(\n    ID integer NOT NULL,\n    V "
                      + c.type + " NOT NULL,\n    primary key(ID)\n)",
                  shown.statement.utf8_string());
        importQuietly();
        EXPECT_EQ((std::vector<std::string>{std::string("1|") + c.stored[0],
                                            std::string("2|") + c.stored[1]}),
                  storedRows({"ID", "V"}, table));
        EXPECT_EQ(identical(2), compareLegend());
    }
}

namespace
{
// Tests of a field's options changed in the grid, set against the same file analysed
// with the changed options from the start.
class FieldOptionsTest : public ProposedTableTest
{
protected:
    // The estimated datatype of field V (the second) of the CSV file at input, analysed
    // with the settings, then changed in the grid: a choice picked, or a format typed.
    wxString analysedType(const ProjectSettings& settings, const std::string& input,
                          const char* row = nullptr, const char* entry = nullptr)
    {
        frame->getSettings() = settings;
        tree->DeleteAllItems();
        EXPECT_TRUE(frame->analyzeCsvInput(wxString::FromUTF8(input)));
        frame->labelInputItems(tree->GetRootItem());
        const wxTreeItemId field = childrenOf(childrenOf(tree->GetRootItem()).at(0)).at(1);
        select(field);
        if (row && wxString(row).EndsWith("format"))
            type(row, entry);
        else if (row)
            pick(row, entry);
        EXPECT_TRUE(tree->GetItemText(field).Contains(cell("Estimated datatype")));
        return cell("Estimated datatype");
    }

    static ProjectSettings settingsOf(const std::string& input,
                                      const std::map<std::string, std::string>& options)
    {
        ProjectSettings settings = input_tree_test::csvSettings(input, true);
        settings.setSetting("case", "0");
        settings.setSetting("tstmp", "%Y-%m-%d %H:%M:%S");
        for (const auto& [key, value] : options)
            settings.setSetting(key, value);
        return settings;
    }

    // The file of 1,500 days: a date, a time, an amount and a whole number each, all
    // different.
    static std::string manyDays()
    {
        std::string csv = "ID,D,T,A,N\n";
        const wxDateTime first(1, wxDateTime::Jan, 2020);
        for (int day = 0; day < 1500; ++day)
            csv += wxString::Format("%d,%s,%02d:%02d:%02d,%d.%02d,%d\n", day + 1,
                                    (first + wxDateSpan::Days(day)).Format("%Y-%m-%d"),
                                    day % 24, day % 60, day / 60, 1000 + day * 7, day % 100,
                                    1000 + day * 3)
                       .utf8_string();
        return input_tree_test::writeFile(csv, "days.csv");
    }
};
} // namespace

// A change toward NULL reads the field's blank as NULL, as the file analysed with the
// new options does, and a change away from it makes the blank a value.
TEST_F(FieldOptionsTest, AChangeTowardNullInTheGridAnswersAsTheFileAnalysedSo)
{
    struct Case
    {
        const char* values[3];
        std::map<std::string, std::string> before, after;
        const char* row;
        const char* entry;
        const char* expected;
    };
    const std::map<std::string, std::string> trimOff{{"trim", "0"}}, wizard{},
        emptyKept{{"empty_as_null", "0"}};
    const Case cases[] = {
        {{"2024-01-05", "  ", "2024-02-01"}, trimOff, wizard, "Trim strings", "Trim", "date"},
        {{"2024-01-05", "", "2024-02-01"}, emptyKept, wizard, "Treat empty as...", "NULL",
         "date"},
        {{"10:00:00", "", "11:30:00"}, emptyKept, wizard, "Treat empty as...", "NULL", "time"},
        {{"2024-01-05 10:00:00", "", "2024-01-06 10:00:00"}, emptyKept, wizard,
         "Treat empty as...", "NULL", "timestamp"},
        {{"12", "  ", "7"}, trimOff, wizard, "Trim strings", "Trim", "integer"},
        {{"2024-01-05", "", "2024-02-01"}, wizard, emptyKept, "Treat empty as...",
         "Empty string", "varchar(10)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.values[0]) + " " + c.row);
        std::string csv = "ID,V\n";
        for (int i = 0; i < 3; ++i)
            csv += std::to_string(i + 1) + "," + c.values[i] + "\n";
        const std::string input = input_tree_test::writeFile(csv, "blank.csv");
        const wxString changed =
            analysedType(settingsOf(input, c.before), input, c.row, c.entry);
        EXPECT_EQ(c.expected, analysedType(settingsOf(input, c.after), input).utf8_string());
        EXPECT_EQ(c.expected, changed.utf8_string());
    }
}

// A field of 1,500 different values follows a change in the grid as the file analysed
// with it does: formats that differ only in trailing blanks and empty as NULL over a
// field without blanks read the values alike; trim and another format read the file
// again.
TEST_F(FieldOptionsTest, AFieldOfManyValuesFollowsTheGridAsTheFileAnalysedSo)
{
    const std::string input = manyDays();
    const std::map<std::string, std::string> wizard{{"date", "%Y-%m-%d   "},
                                                    {"time", "%H:%M:%S   "}};
    struct Case
    {
        size_t field;
        const char* row;
        const char* entry;
        std::map<std::string, std::string> own;
        const char* expected;
    };
    const Case cases[] = {
        {1, "Date format", "%Y-%m-%d", {{"date", "%Y-%m-%d"}}, "date"},
        {2, "Time format", "%H:%M:%S", {{"time", "%H:%M:%S"}}, "time"},
        {3, "Trim strings", "Do not trim", {{"trim", "0"}}, "decimal(18,2)"},
        {4, "Treat empty as...", "Empty string", {{"empty_as_null", "0"}}, "integer"},
        {1, "Date format", "%d.%m.%Y", {{"date", "%d.%m.%Y"}}, "varchar(10)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row + std::string(" ") + c.entry);
        std::map<std::string, std::string> own = wizard;
        for (const auto& [key, value] : c.own)
            own[key] = value;
        for (const auto& [settings, change] :
             {std::make_pair(settingsOf(input, own), false),
              std::make_pair(settingsOf(input, wizard), true)})
        {
            frame->getSettings() = settings;
            tree->DeleteAllItems();
            ASSERT_TRUE(frame->analyzeCsvInput(wxString::FromUTF8(input)));
            frame->labelInputItems(tree->GetRootItem());
            select(childrenOf(childrenOf(tree->GetRootItem()).at(0)).at(c.field));
            if (change && wxString(c.row).EndsWith("format"))
                type(c.row, c.entry);
            else if (change)
                pick(c.row, c.entry);
            EXPECT_EQ(c.expected, cell("Estimated datatype").utf8_string())
                << (change ? "changed in the grid" : "analysed with it");
        }
    }
}

// A loaded project whose fields have options of their own, over a file of 1,500
// different values: its values are analysed with them, the table "[create new...]"
// proposes holds them, the import stores them without a question and the comparer
// finds every record identical.
TEST_F(FieldOptionsTest, ALoadedProjectsOwnFieldOptionsMakeItsTableOverManyValues)
{
    connect({});
    const std::string input = manyDays();
    const std::string project = testing_support::makeTempDir("own") + "/days.dip";
    {
        ProjectSettings stored;
        auto* wizard = new MainWizard(nullptr);
        wizard->saveToSettings(stored);
        wizard->Destroy();
        for (const auto& [key, value] : std::map<wxString, wxString>{
                 {"server", ""}, {"database_path", wxString::FromUTF8(database->tdb.path())},
                 {"password", "masterkey"}, {"formatXML", "0"}, {"formatCSV", "1"},
                 {"input_file", wxString::FromUTF8(input)}, {"delimcomma", "1"},
                 {"delimtab", "0"}, {"firstlinecolnames", "1"}, {"quote_names", "0"}})
            stored.setSetting(key, value);
        ASSERT_EQ("%Y-%m-%d   ", stored.getSetting("date"));
        ASSERT_EQ("1", stored.getSetting("trim"));
        ASSERT_TRUE(stored.saveProject(wxString::FromUTF8(project), nullptr));
        std::ifstream in(project);
        std::string xml((std::istreambuf_iterator<char>(in)), {});
        xml.insert(xml.rfind("</root>"),
                   "<node name=\"days\" type=\"0\">"
                   "<node name=\"D\" type=\"0\"><dateFormat>%Y-%m-%d</dateFormat></node>"
                   "<node name=\"T\" type=\"0\"><timeFormat>%H:%M:%S</timeFormat></node>"
                   "<node name=\"A\" type=\"0\"><trim>0</trim></node>"
                   "<node name=\"N\" type=\"0\"><treatEmptyAsNull>0</treatEmptyAsNull></node>"
                   "</node>");
        std::ofstream(project) << xml;
    }

    WizardDriver drive;
    drive.onPage([&](wxWizardPage*) {
        drive.wizard()->getLoadRadio()->SetValue(true);
        drive.wizard()->getProjectPathField()->SetValue(wxString::FromUTF8(project));
    });
    for (int page = 0; page < 5; ++page)
        drive.next();
    drive.finish();
    drive.during([&] { frame->startProject(false); });
    EXPECT_TRUE(drive.boxes.empty());

    const wxTreeItemId record = childrenOf(tree->GetRootItem()).at(0);
    const NodeData* amount = nodeOf(childrenOf(record).at(3));
    ASSERT_NE(nullptr, amount);
    EXPECT_FALSE(amount->trim);
    select(record);
    ShownSql shown;
    wxTEST_DIALOG(pick("Firebird table", "[create new...]"), PickKeyColumns({0}),
                  ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
    EXPECT_EQ("CREATE TABLE DAYS\n(\n    ID integer NOT NULL,\n    D date NOT NULL,\n"
              "    T time NOT NULL,\n    A decimal(18,2) NOT NULL,\n    N integer NOT NULL,\n"
              "    primary key(ID)\n)",
              shown.statement.utf8_string());
    importQuietly();
    EXPECT_EQ(1500u, storedRows({"ID", "D", "T", "A", "N"}, "DAYS").size());
    EXPECT_EQ((std::vector<std::string>{"1|2020-01-01|00:00:00.0000|1000.00|1000"}),
              database->rows("select ID || '|' || D || '|' || T || '|' || A || '|' || N "
                             "from DAYS where ID = 1"));
    EXPECT_EQ(identical(1500), compareLegend());
}

// The same in an XML file: an attribute and an element of 1,500 different values, each
// written so that the wizard's options read no value, are read again from the document
// when the grid gives them options that read them.
TEST_F(FieldOptionsTest, AnXmlFieldOfManyValuesFollowsTheGridFromTheDocument)
{
    std::string xml = "<days>";
    const wxDateTime first(1, wxDateTime::Jan, 2020);
    for (int day = 0; day < 1500; ++day)
        xml += wxString::Format("<day d=\"%s\"><a>%d,%02d</a></day>",
                                (first + wxDateSpan::Days(day)).Format("%Y.%m.%d"),
                                1000 + day * 7, day % 100)
                   .utf8_string();
    const std::string input = input_tree_test::writeFile(xml + "</days>", "days.xml");
    struct Case
    {
        size_t field;
        const char* row;
        const char* entry;
        const char* setting;
        const char* expected;
    };
    const Case cases[] = {
        {0, "Date format", "%Y.%m.%d", "date", "date"},
        {1, "Decimal separator", ",", "decsep", "decimal(18,2)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        for (const bool change : {false, true})
        {
            ProjectSettings settings = input_tree_test::xmlSettings(input);
            if (!change)
                settings.setSetting(c.setting, c.entry);
            frame->getSettings() = settings;
            tree->DeleteAllItems();
            ASSERT_TRUE(frame->analyzeXmlInput(wxString::FromUTF8(input)));
            frame->labelInputItems(tree->GetRootItem());
            const wxTreeItemId day = childrenOf(childrenOf(tree->GetRootItem()).at(0)).at(0);
            select(childrenOf(day).at(c.field));
            if (change)
            {
                EXPECT_TRUE(cell("Estimated datatype").StartsWith("varchar"));
                type(c.row, c.entry);
            }
            EXPECT_EQ(c.expected, cell("Estimated datatype").utf8_string())
                << (change ? "changed in the grid" : "analysed with it");
        }
    }
}
