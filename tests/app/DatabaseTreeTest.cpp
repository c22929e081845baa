// The database tree loaded from a real schema, searched by name, refreshed, and the
// database commands with the statements they put into the SQL statement dialog.
#include "AppDatabase.h"
#include "InputTreeFixture.h"
#include "MessageBoxCapture.h"
#include "PickKeyColumns.h"
#include "SqlDialogExpectation.h"

#include "app/CommandIds.h"
#include "app/KnownColumns.h"
#include "database/TableColumn.h"
#include "database/TextConversion.h"

namespace
{
class DatabaseTreeTest : public InputTreeFixture
{
protected:
    // The frame's database tree, which every helper below reads.
    wxTreeCtrl* dbTree() { return frame->getDatabaseTree(); }

    std::vector<std::string> childTexts(const wxTreeItemId& item)
    {
        // Walks the direct children in order with a cookie, converting each text to UTF-8 for
        // comparison with std::string literals.
        std::vector<std::string> texts;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = dbTree()->GetFirstChild(item, cookie); c.IsOk();
             c = dbTree()->GetNextChild(item, cookie))
            texts.push_back(dbTree()->GetItemText(c).utf8_string());
        return texts;
    }
    std::vector<int> childImages(const wxTreeItemId& item)
    {
        // Image indices of the direct children, in the same order as childTexts.
        std::vector<int> images;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = dbTree()->GetFirstChild(item, cookie); c.IsOk();
             c = dbTree()->GetNextChild(item, cookie))
            images.push_back(dbTree()->GetItemImage(c));
        return images;
    }
    void select(const wxString& table, const wxString& column = wxString())
    {
        // The true argument asks for an exact match; the FindByName test shows that false ignores
        // case.
        wxTreeItemId item = frame->findTableItem(table, true);
        if (!column.empty())
            item = frame->findColumnItem(item, column, true);
        // An ASSERT in a void helper returns only from the helper, not from the calling test.
        ASSERT_TRUE(item.IsOk());
        dbTree()->SelectItem(item);
    }
    // Events built for direct calls to the frame's handlers, not dispatched through the event
    // table.
    wxCommandEvent command(int id) { return wxCommandEvent(wxEVT_MENU, id); }
};
} // namespace

TEST_F(DatabaseTreeTest, TablesAndColumnsWithKeysFirstTypesAndImages)
{
    AppDatabase db({"create table ORDERLINES (NOTE varchar(30), QTY numeric(9,2),"
                    " ORDERNO integer not null, LINE smallint not null,"
                    " primary key (ORDERNO, LINE))",
                    "create table \"Mixed\" (\"a\" date)"});
    // With no earlier list there is nothing to compare against, so the reload names no new table.
    EXPECT_EQ("", frame->loadDatabaseTree(nullptr, wxString()).utf8_string())
        << "without a list from before, no table counts as new";

    const wxTreeItemId root = dbTree()->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ("Firebird database", dbTree()->GetItemText(root));
    // Images as the expectations set them: 0 for the root, 1 for tables, 3 for key columns and 2
    // for other columns.
    EXPECT_EQ(0, dbTree()->GetItemImage(root));
    EXPECT_TRUE(dbTree()->IsExpanded(root));
    EXPECT_EQ((std::vector<std::string>{"Mixed", "ORDERLINES"}), childTexts(root));
    EXPECT_EQ((std::vector<int>{1, 1}), childImages(root));

    const wxTreeItemId lines = frame->findTableItem("ORDERLINES", true);
    EXPECT_FALSE(dbTree()->IsExpanded(lines));
    // Key columns come first, then the rest. Each text is the name, two spaces and the type, with
    // NOT NULL when the column has it.
    EXPECT_EQ((std::vector<std::string>{"LINE  smallint NOT NULL", "ORDERNO  integer NOT NULL",
                                        "NOTE  varchar(30)", "QTY  numeric(9,2)"}),
              childTexts(lines));
    EXPECT_EQ((std::vector<int>{3, 3, 2, 2}), childImages(lines));
    // The column item carries a TableColumn recording its table and its key flag.
    const TableColumn* key = frame->getTableColumn(frame->findColumnItem(lines, "ORDERNO", true));
    ASSERT_NE(nullptr, key);
    EXPECT_TRUE(key->isPrimaryKey);
    EXPECT_EQ("ORDERLINES", key->table);
    EXPECT_EQ(30, frame->getTableColumn(frame->findColumnItem(lines, "NOTE", true))->length);
    // Only column items yield a TableColumn; a table item gives null.
    EXPECT_EQ(nullptr, frame->getTableColumn(lines)) << "table items carry no column";
}

TEST_F(DatabaseTreeTest, FindByNameExactlyOrIgnoringCase)
{
    AppDatabase db({"create table \"Mixed\" (\"Col\" integer)", "create table MIXED2 (X integer)"});
    frame->loadDatabaseTree(nullptr, wxString());
    // Ignoring case, "MIXED" finds the quoted table "Mixed", not MIXED2, whose name differs by
    // more than case.
    EXPECT_TRUE(frame->findTableItem("MIXED", false).IsOk());
    EXPECT_EQ("Mixed", dbTree()->GetItemText(frame->findTableItem("MIXED", false)));
    EXPECT_FALSE(frame->findTableItem("MIXED", true).IsOk());
    // A trailing space makes the lookup fail, since names are compared untrimmed.
    EXPECT_FALSE(frame->findTableItem("Mixed ", false).IsOk()) << "no trimming";
    const wxTreeItemId mixed = frame->findTableItem("Mixed", true);
    EXPECT_TRUE(frame->findColumnItem(mixed, "COL", false).IsOk());
    EXPECT_FALSE(frame->findColumnItem(mixed, "COL", true).IsOk());
    // An invalid table item gives an invalid result rather than a column of some other table.
    EXPECT_FALSE(frame->findColumnItem(wxTreeItemId(), "Col", true).IsOk());
}

TEST_F(DatabaseTreeTest, AReloadTellsTheNewTableOrColumn)
{
    AppDatabase db({"create table A (X integer)", "create table C (Y integer)"});
    std::vector<TableColumn> before;
    // A snapshot of the schema, taken before the changes made below.
    ASSERT_TRUE(DatabaseConnection::getInstance().loadTableColumns(before));
    EXPECT_TRUE(containsTable(&before, "A"));
    EXPECT_FALSE(containsTable(&before, "a"));
    EXPECT_TRUE(containsColumn(&before, "C", "Y"));
    EXPECT_FALSE(containsColumn(&before, "A", "Y"));
    // A null list holds nothing, so containsTable returns false.
    EXPECT_FALSE(containsTable(nullptr, "A"));

    // Adds one table and one column after the snapshot was taken.
    db.tdb.run({"create table B (Z integer)", "alter table C add W varchar(5)"});
    // With no table name, the reload returns the new table. With table C it returns C's new
    // column, and with a table that is unchanged it returns empty.
    EXPECT_EQ("B", frame->loadDatabaseTree(&before, wxString()));
    EXPECT_EQ("W", frame->loadDatabaseTree(&before, "C"));
    EXPECT_EQ("", frame->loadDatabaseTree(&before, "A"));
}

TEST_F(DatabaseTreeTest, RefreshReselectsTheTableOfASelectedColumn)
{
    AppDatabase db({"create table T (ID integer not null primary key, NAME varchar(10))"});
    frame->loadDatabaseTree(nullptr, wxString());
    // Expanded first, so the test can check that the expansion survives the reload.
    dbTree()->Expand(frame->findTableItem("T", true));
    select("T", "NAME");
    // U is created only after the tree was loaded, so finding it later proves that the refresh
    // reloaded the tree.
    db.tdb.run({"create table U (X integer)"});

    wxCommandEvent event = command(ID_REFRESH_DATABASE);
    frame->OnRefreshDatabase(event);
    const wxTreeItemId table = frame->findTableItem("T", true);
    EXPECT_TRUE(frame->findTableItem("U", true).IsOk()) << "reloaded";
    // The selection moves from the column NAME to its table. A fresh lookup supplies the item to
    // compare, since the reload rebuilds the items.
    EXPECT_EQ(table, dbTree()->GetSelection());
    EXPECT_TRUE(dbTree()->IsExpanded(table));
}

TEST_F(DatabaseTreeTest, RefreshWithoutSelectionStillReloads)
{
    AppDatabase db({"create table T (ID integer)"});
    frame->loadDatabaseTree(nullptr, wxString());
    // With nothing selected, the refresh has no table to reselect, but it must still reload.
    dbTree()->Unselect();
    db.tdb.run({"create table U (X integer)"});
    wxCommandEvent event = command(ID_REFRESH_DATABASE);
    frame->OnRefreshDatabase(event);
    EXPECT_TRUE(frame->findTableItem("U", true).IsOk());
}

TEST_F(DatabaseTreeTest, RunAQueryOnAnEmptyDatabaseKeepsTheRootSelected)
{
    AppDatabase db({});
    frame->loadDatabaseTree(nullptr, wxString());
    const wxTreeItemId root = dbTree()->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_FALSE(dbTree()->ItemHasChildren(root));
    dbTree()->SelectItem(root);  // as the toolkit does when the root is added

    ShownSql shown;
    ShownMessageBox done;
    wxCommandEvent event = command(ID_RUN_QUERY);
    // The SQL dialog must come first, with the statement typed in and run; the message box that
    // follows is captured.
    wxTEST_DIALOG(frame->OnRunQuery(event),
                  ExpectSqlDialog(shown, {ExpectSqlDialog::type("create table NEWT (A integer)")}),
                  CaptureMessageBox(done));
    EXPECT_EQ("Run a quick query", shown.title);
    // A quick query starts with an empty statement.
    EXPECT_EQ("", shown.statement);
    EXPECT_EQ("SQL query", done.caption);
    EXPECT_EQ("Query executed successfully", done.message);
    EXPECT_EQ(long(wxOK | wxICON_INFORMATION), done.style & (wxOK | wxICON_INFORMATION));
    // The table created by the query shows up, so running the query reloads the tree, and the root
    // stays selected.
    EXPECT_TRUE(frame->findTableItem("NEWT", true).IsOk());
    EXPECT_EQ(dbTree()->GetRootItem(), dbTree()->GetSelection());
}

TEST_F(DatabaseTreeTest, AddPrimaryKeyStatementListsChosenColumnsInTableOrder)
{
    AppDatabase db({"create table \"T\" (A integer not null, B integer, C integer not null)"});
    // Quoted names make the statement quote every identifier, as the expected "T", "A" and "C"
    // show.
    setQuoteNames(true);
    frame->loadDatabaseTree(nullptr, wxString());
    // Selecting a column still makes its table the target.
    select("T", "B");

    // Ticked C first, then A; the user cancels the statement.
    wxArrayString offered;
    ShownSql shown;
    wxCommandEvent event = command(ID_ADD_PRIMARY_KEY);
    // Ticks the offered rows 2 and 0, that is C before A; offered receives the list that was
    // shown.
    wxTEST_DIALOG(frame->OnAddPrimaryKey(event), PickKeyColumns({2, 0}, &offered),
                  ExpectSqlDialog(shown));
    // All three columns are offered in table order, the nullable B included.
    EXPECT_EQ("A,B,C", wxJoin(offered, ','));
    EXPECT_EQ("Run a query", shown.title);
    // The key lists A before C, in table order rather than the order of ticking, and a newline
    // follows the opening bracket.
    EXPECT_EQ("ALTER TABLE \"T\" ADD PRIMARY KEY (\n\"A\",\"C\")", shown.statement);
    // The statement was cancelled, so the system table holds no primary-key constraint for T.
    EXPECT_EQ("0", db.text("select cast(count(*) as varchar(20)) from rdb$relation_constraints"
                           " where rdb$relation_name = 'T' and rdb$constraint_type = 'PRIMARY KEY'"));

    // Now executed: the key exists and the tree shows it.
    wxTEST_DIALOG(frame->OnAddPrimaryKey(event), PickKeyColumns({0, 2}, &offered),
                  ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
    EXPECT_EQ("A  integer NOT NULL", dbTree()->GetItemText(
                                         frame->findColumnItem(frame->findTableItem("T", true), "A", true)));
    // C, now part of the key, carries the key-column image 3.
    EXPECT_EQ(3, dbTree()->GetItemImage(frame->findColumnItem(frame->findTableItem("T", true), "C", true)));
}

TEST_F(DatabaseTreeTest, DeleteFromTableRunsTheShownStatementOnly)
{
    AppDatabase db({"create table \"My Table\" (A integer)",
                    "insert into \"My Table\" values (1)"});
    setQuoteNames(true);
    frame->loadDatabaseTree(nullptr, wxString());
    select("My Table");
    ShownSql shown;
    wxCommandEvent event = command(ID_DELETE_FROM_TABLE);
    // The first statement is cancelled, so the row is still there afterwards.
    wxTEST_DIALOG(frame->OnDeleteFromTable(event), ExpectSqlDialog(shown));
    EXPECT_EQ("DELETE FROM \"My Table\"", shown.statement);
    EXPECT_EQ("1", db.text("select cast(count(*) as varchar(20)) from \"My Table\""));

    // This time the shown statement runs, and the table stays selected after the reload.
    wxTEST_DIALOG(frame->OnDeleteFromTable(event), ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
    EXPECT_EQ("0", db.text("select cast(count(*) as varchar(20)) from \"My Table\""));
    EXPECT_EQ(frame->findTableItem("My Table", true), dbTree()->GetSelection());

    // The root alone is no table: nothing is offered.
    dbTree()->SelectItem(dbTree()->GetRootItem());
    // Called without wxTEST_DIALOG: with only the root selected, the test expects neither handler
    // to show a dialog.
    frame->OnDeleteFromTable(event);
    frame->OnAddPrimaryKey(event);
}

TEST_F(DatabaseTreeTest, ConnectionInformationFromSettingsAndConnection)
{
    AppDatabase db({});
    ProjectSettings& s = frame->getSettings();
    // An empty server leaves the line "Server: " with nothing after it.
    s.setSetting("server", "");
    s.setSetting("database_path", wxString::FromUTF8(db.tdb.path()));
    s.setSetting("user", "SYSDBA");
    s.setSetting("database_charset", "UTF8");
    ShownMessageBox box;
    wxCommandEvent event = command(ID_CONNECTION_INFO);
    wxTEST_DIALOG(frame->OnConnectionInfo(event), CaptureMessageBox(box));
    EXPECT_EQ("Connection properties", box.caption);
    const DatabaseConnection& c = DatabaseConnection::getInstance();
    // The settings' lines come first, then a blank line and the connection's own character set and
    // server version.
    EXPECT_EQ("Server: \nDatabase: " + wxString::FromUTF8(db.tdb.path())
                  + "\nUsername: SYSDBA\nConnection character set: UTF8\n\n"
                  + "Database default character set: " + c.getDefaultCharset()
                  + "\nFirebird version: " + c.getServerVersion(),
              box.message);
    EXPECT_TRUE(c.getServerVersion().Contains("Firebird"));
}

TEST_F(DatabaseTreeTest, RefreshReportsMappingsThatNoLongerResolve)
{
    AppDatabase db({"create table T (ID integer, OLD integer)"});
    frame->loadDatabaseTree(nullptr, wxString());
    const wxTreeItemId record = add(root, valueNode("t"));
    const wxTreeItemId id = add(record, valueNode("id"));
    const wxTreeItemId old = add(record, valueNode("old"));
    // The record is mapped to T and its children to columns; OLD is dropped afterwards, so its
    // mapping no longer resolves.
    nodeOf(record)->setDbName("T", false);
    nodeOf(id)->setDbName("ID", false);
    nodeOf(old)->setDbName("OLD", false);
    db.tdb.run({"alter table T drop OLD"});
    select("T");

    ShownMessageBox box;
    wxCommandEvent event = command(ID_REFRESH_DATABASE);
    // The refresh warns about the mapping it can no longer resolve.
    wxTEST_DIALOG(frame->OnRefreshDatabase(event), CaptureMessageBox(box));
    EXPECT_EQ("Mismatched columns", box.caption);
    EXPECT_EQ("The following tables and columns were matched to the input, but have been removed"
              " from the database:\n\nColumn: T.OLD",
              box.message);
    EXPECT_EQ(wxICON_EXCLAMATION, box.style & wxICON_EXCLAMATION);
    // Only the mapping that fails to resolve is cleared; ID still resolves and is kept.
    EXPECT_EQ("", nodeOf(old)->getDbName());
    EXPECT_EQ("ID", nodeOf(id)->getDbName());
    // The selected table stays selected after the reload.
    EXPECT_EQ(frame->findTableItem("T", true), dbTree()->GetSelection());
}
