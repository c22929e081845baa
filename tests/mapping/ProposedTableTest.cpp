// The table "[create new...]" proposes for a file, made by the engine and filled by the
// import with the same file, then compared with it: whatever the headers are called,
// however long the texts, whatever the database's character set, and with the formats
// the fields have when the table is made.
#include "../app/ScriptedRunDialogs.h"
#include "../model/InputTreeFixture.h"
#include "MappingFixture.h"
#include "ScriptedPrompt.h"

#include "comparer/CompareDialog.h"
#include "comparer/ComparePanel.h"
#include "engine/RecordPrompt.h"
#include "model/ProjectSettings.h"
#include "ProgramConnection.h"

#include <wx/aui/auibook.h>

#include <string>
#include <vector>

namespace
{
class ProposedTableTest : public MappingFixture
{
protected:
    // The comparer's legend after a comparison of the file with its table.
    std::vector<wxString> compareLegend()
    {
        std::vector<wxString> legend;
        runScript.onComparison = [&](CompareDialog& dialog) {
            wxAuiNotebook* notebook = dialog.getNotebook();
            ASSERT_EQ(1u, notebook->GetPageCount());
            if (auto* panel = dynamic_cast<ComparePanel*>(notebook->GetPage(0)))
                legend = panel->legendTexts();
        };
        frame->setRunDialogs(std::make_unique<ScriptedRunDialogs>(runScript));
        ScriptedPrompt prompt;
        ScopedRecordPrompt use(prompt);
        EXPECT_TRUE(runFullComparison(*frame));
        EXPECT_TRUE(prompt.asked.empty() && prompt.warnings.empty());
        return legend;
    }

    static std::vector<wxString> identical(int rows)
    {
        return {"Showing records that are:", wxString::Format("Identical (%d)", rows),
                "Different (0)", "New (0)", "Not found in input file (0)"};
    }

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

// In a database whose character set is NONE a column counts the bytes a UTF8 connection
// sends: "abcdé" takes six.
TEST_F(ProposedTableTest, AColumnOfANoneDatabaseHoldsTheBytesOfItsValues)
{
    database = std::make_unique<AppDatabase>(std::vector<std::string>{}, "NONE");
    DatabaseConnection& connection = DatabaseConnection::getInstance();
    connection.reset();
    ASSERT_TRUE(connection.connectDatabase("", wxString::FromUTF8(database->tdb.path()),
                                           "SYSDBA", "", "UTF8"));
    connection.activateConnection();
    frame->loadDatabaseTree(nullptr, wxString());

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
