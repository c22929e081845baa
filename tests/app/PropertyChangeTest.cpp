// Identifiers for new tables and columns, the CREATE TABLE text, and the table and
// column made from the properties grid and mapped to the node.
#include "DriveDialog.h"
#include "MessageBoxCapture.h"
#include "PropertiesFixture.h"
#include "SqlDialogExpectation.h"

#include "app/DbIdentifier.h"
#include "model/NodeData.h"

namespace
{
class PropertyChangeTest : public PropertiesFixture
{
protected:
    // A table node with the given leaves, each fed values; records records.
    wxTreeItemId tableNode(const wxString& nodeName, int records,
                           const std::vector<std::pair<wxString, std::vector<wxString>>>& leaves)
    {
        const wxTreeItemId table = add(root, recordNode(nodeName, records));
        for (const auto& [leafName, values] : leaves)
            add(table, valueNode(leafName, values));
        return table;
    }
    std::string mappings(const wxTreeItemId& table)
    {
        std::string all;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(table, cookie); c.IsOk();
             c = tree->GetNextChild(table, cookie))
        {
            const NodeData* node = nodeOf(c);
            all += (all.empty() ? "" : " ") + node->name.utf8_string() + "="
                + node->dbName.utf8_string() + (node->isPrimaryKey() ? "*" : "");
        }
        return all;
    }
};
} // namespace

TEST(DbIdentifier, InputNamesBecomeIdentifiers)
{
    const struct
    {
        const char* name;
        const char* identifier;
    } cases[] = {
        {"order date", "ORDER_DATE"}, {"1st", "COLST"},   {"_id", "COLID"},
        {"a-b.c", "ABC"},             {"", "COL"},        {"\xC3\x89mile", "COLMILE"},
        {"e-mail", "EMAIL"},          {"orders.2024", "ORDERS2024"},
        {"Price $", "PRICE_$"},       {"tab\there", "TABHERE"},
        {"caf\xC3\xA9 name", "CAF_NAME"},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE"},
    };
    const bool quoting = getQuoteNames();
    for (const auto& c : cases)
    {
        const wxString name = wxString::FromUTF8(c.name);
        setQuoteNames(false);
        EXPECT_EQ(c.identifier, makeDbIdentifier(name)) << c.name;
        EXPECT_EQ(c.identifier, makeDbIdentifierText(name)) << c.name;
        setQuoteNames(true);
        EXPECT_EQ(wxString("\"") + c.identifier + "\"", makeDbIdentifier(name)) << c.name;
    }
    setQuoteNames(quoting);
}

// Names that the identifier makes alike, or alike to a column the table has, each get a
// name of their own, within the engine's 31 characters.
TEST(DbIdentifier, AlikeNamesGetNamesOfTheirOwn)
{
    const std::string a40(40, 'a');
    const std::string upper31(31, 'A');
    struct Case
    {
        const char* title;
        std::vector<std::string> names;
        std::vector<std::string> taken;
        std::vector<std::string> identifiers;
    };
    const Case cases[] = {
        {"blank and underscore", {"order date", "order_date"}, {}, {"ORDER_DATE", "ORDER_DATE_2"}},
        {"letters dropped", {"Gr\xC3\xB6\xC3\x9F" "e", "Gre"}, {}, {"GRE", "GRE_2"}},
        {"letter case", {"Name", "NAME", "name"}, {}, {"NAME", "NAME_2", "NAME_3"}},
        {"cut at 31", {a40, a40 + "b"}, {}, {upper31, upper31.substr(0, 29) + "_2"}},
        {"a suffix that is a name", {"a", "a", "a_2"}, {}, {"A", "A_2", "A_2_2"}},
        {"the table's columns", {"order date"}, {"ORDER_DATE", "ORDER_DATE_2"}, {"ORDER_DATE_3"}},
        // The engine tells a quoted lower-case name from an upper-case one.
        {"another letter case in the table", {"id"}, {"id"}, {"ID"}},
        {"distinct names stay", {"a", "b"}, {"C"}, {"A", "B"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        std::vector<wxString> names, taken;
        for (const std::string& name : c.names)
            names.push_back(wxString::FromUTF8(name));
        for (const std::string& name : c.taken)
            taken.push_back(wxString::FromUTF8(name));
        std::vector<std::string> identifiers;
        for (const wxString& identifier : makeDistinctDbIdentifiers(names, taken))
            identifiers.push_back(identifier.utf8_string());
        EXPECT_EQ(c.identifiers, identifiers);
    }
    // Ten alike names: the suffix grows and the name still keeps within 31 characters.
    const std::vector<wxString> identifiers =
        makeDistinctDbIdentifiers(std::vector<wxString>(11, wxString(a40)));
    EXPECT_EQ(upper31.substr(0, 28) + "_11", identifiers.back().utf8_string());
}

TEST_F(PropertyChangeTest, CreateTableTextWithTypesNullsAndKeys)
{
    const wxTreeItemId orders = tableNode("orders", 3,
        {{"ID", {"1", "2", "3"}}, {"NAME", {"a", "abcdefghij"}}, {"when", {"2024-01-02", "2024-02-03", "2024-03-04"}}});
    const wxTreeItemId nested = add(orders, recordNode("lines", 1));
    add(nested, valueNode("qty", {"1"}));
    nodeOf(childrenOf(orders)[1])->maxLength = 30;  // as if a value of 30 was met

    wxArrayString offered;
    wxString sql;
    wxTEST_DIALOG(sql = frame->buildCreateTableSql(frame, orders), PickKeyColumns({0}, &offered));
    // WHEN is a word the engine reserves: quoted, though names are not.
    EXPECT_EQ("CREATE TABLE ORDERS\n(\n    ID integer NOT NULL,\n    NAME varchar(30),\n"
              "    \"WHEN\" date NOT NULL,\n    primary key(ID)\n)",
              sql);
    // The input names as they are; the nested table node is no column.
    ASSERT_EQ(3u, offered.size());
    EXPECT_EQ("ID", offered[0]);
    EXPECT_EQ("NAME", offered[1]);
    EXPECT_EQ("when", offered[2]);

    // Keys come in column order, whatever order they were ticked in.
    wxTEST_DIALOG(sql = frame->buildCreateTableSql(frame, orders), PickKeyColumns({2, 0}));
    EXPECT_TRUE(sql.EndsWith(",\n    primary key(ID,\"WHEN\")\n)")) << sql;

    // No key, or the key dialog cancelled: no key clause and no comma for it.
    wxTEST_DIALOG(sql = frame->buildCreateTableSql(frame, orders), PickKeyColumns({}));
    EXPECT_TRUE(sql.EndsWith("\"WHEN\" date NOT NULL\n)")) << sql;
    wxTEST_DIALOG(sql = frame->buildCreateTableSql(frame, orders), PickKeyColumns({0}, nullptr, true));
    EXPECT_TRUE(sql.EndsWith("\"WHEN\" date NOT NULL\n)")) << sql;

    // Quoted names, the key's too; from a leaf, the statement is for its table node.
    setQuoteNames(true);
    tree->SelectItem(childrenOf(orders)[0]);
    wxTEST_DIALOG(sql = frame->buildCreateTableSql(frame, wxTreeItemId()), PickKeyColumns({0}));
    EXPECT_EQ("CREATE TABLE \"ORDERS\"\n(\n    \"ID\" integer NOT NULL,\n    \"NAME\" varchar(30),\n"
              "    \"WHEN\" date NOT NULL,\n    primary key(\"ID\")\n)",
              sql);

    // Without records every column counts as never missing.
    setQuoteNames(false);
    const wxTreeItemId empty = tableNode("orders.2024", 0, {{"a", {}}, {"b", {}}});
    wxTEST_DIALOG(sql = frame->buildCreateTableSql(frame, empty), PickKeyColumns({}));
    EXPECT_EQ("CREATE TABLE ORDERS2024\n(\n    A varchar(1) NOT NULL,\n    B varchar(1) NOT NULL\n)", sql);

    // The root carries no node: no statement, no question.
    EXPECT_EQ("", frame->buildCreateTableSql(frame, root));
}

TEST_F(PropertyChangeTest, NewTableFromTheGridMapsEveryLeafToItsNewColumn)
{
    for (const char* caseSetting : {"1", "0"})
    {
        SCOPED_TRACE(caseSetting);
        connect({"create table OLD (ORDER_DATE date, EMAIL varchar(40))"});
        frame->getSettings().setSetting("case", caseSetting);
        tree->DeleteChildren(root);
        const wxTreeItemId table = tableNode("sales", 2,
            {{"id", {"1", "2"}}, {"order date", {"2024-01-01", "2024-01-02"}},
             {"1st", {"x", "y"}}, {"e-mail", {"a@b", "c@d"}}});
        // Mapped before to another table: those mappings go.
        map(table, "OLD");
        map(childrenOf(table)[1], "ORDER_DATE");
        map(childrenOf(table)[3], "EMAIL");
        select(table);

        ShownSql shown;
        wxTEST_DIALOG(pick("Firebird table", "[create new...]"), PickKeyColumns({0}),
                      ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
        EXPECT_EQ("Add new table", shown.title);
        EXPECT_TRUE(shown.statement.StartsWith("CREATE TABLE SALES\n(\n    ID integer NOT NULL,"));
        EXPECT_EQ("SALES", nodeOf(table)->dbName);
        EXPECT_EQ("id=ID* order date=ORDER_DATE 1st=COLST e-mail=EMAIL", mappings(table));
        EXPECT_EQ("SALES", cell("Firebird table"));
        EXPECT_EQ((std::vector<wxString>{"[none]", "[create new...]", "OLD", "SALES"}),
                  choices("Firebird table"));
        EXPECT_EQ("SALES", selectedDatabaseItem());
        // The new table is the one the import then fills.
        EXPECT_EQ("0", database->text("select cast(count(*) as varchar(9)) from SALES"));
        frame->getDatabaseTree()->DeleteAllItems();
        database.reset();
    }
}

TEST_F(PropertyChangeTest, NewColumnFromTheGridIsMappedAndOffered)
{
    connect({"create table SALES (ID integer not null primary key)"});
    const wxTreeItemId table = tableNode("sales", 2, {{"id", {"1", "2"}}, {"unit price", {"1.5", "2.25"}}});
    map(table, "SALES");
    const wxTreeItemId price = childrenOf(table)[1];
    select(price);

    ShownSql shown;
    wxTEST_DIALOG(pick("Firebird column", "[create new...]"),
                  ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
    EXPECT_EQ("Add new column", shown.title);
    EXPECT_EQ("ALTER TABLE SALES\nADD UNIT_PRICE decimal(18,2)", shown.statement);
    EXPECT_EQ("UNIT_PRICE", nodeOf(price)->dbName);
    EXPECT_EQ("UNIT_PRICE", cell("Firebird column"));
    EXPECT_EQ((std::vector<wxString>{"[none]", "[create new...]", "ID", "UNIT_PRICE"}),
              choices("Firebird column"));
    EXPECT_EQ("decimal(18,2)", cell("Firebird datatype"));
    EXPECT_EQ("No", cell("Primary key"));

    // Cancelled: the cell and the mapping stay.
    wxTEST_DIALOG(pick("Firebird column", "[create new...]"), ExpectSqlDialog(shown));
    EXPECT_EQ("UNIT_PRICE", cell("Firebird column"));
    EXPECT_EQ("UNIT_PRICE", nodeOf(price)->dbName);
}

TEST_F(PropertyChangeTest, NothingIsTakenForNewWhenTheListBeforeCouldNotBeRead)
{
    connect({"create table OLD (ID integer)"});
    const wxTreeItemId table = tableNode("sales", 1, {{"id", {"1"}}});
    select(table);
    // The connection is gone while the list is read; it is back, and the statement
    // runs, by the time the user presses Execute.
    DatabaseConnection::getInstance().reset();
    ShownMessageBox error;
    wxTEST_DIALOG(pick("Firebird table", "[create new...]"), CaptureMessageBox(error),
                  PickKeyColumns({}),
                  Drive<SqlDialog>([&](SqlDialog* dialog) {
                      EXPECT_TRUE(testing_support::connectProgramTo(database->tdb));
                      return DatabaseConnection::getInstance().executeSql(dialog->getSql())
                          ? wxID_OK : wxID_CANCEL;
                  }));
    EXPECT_EQ("Database error", error.caption);
    // SALES was made, but a list that was never read cannot tell it from OLD.
    EXPECT_EQ("0", database->text("select cast(count(*) as varchar(9)) from SALES"));
    EXPECT_EQ("[none]", cell("Firebird table"));
    EXPECT_EQ("", nodeOf(table)->dbName);
    // It can be picked by hand.
    EXPECT_EQ((std::vector<wxString>{"[none]", "[create new...]", "OLD", "SALES"}),
              choices("Firebird table"));
}
