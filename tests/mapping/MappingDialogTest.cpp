// The mapping dialog and its command: the rows of a table node's leaves, the column
// proposals, the write-back on OK, the table picker, the table made by
// "Create new..." and the keys and clicks its grid ignores without a current cell.
#include "GridGestures.h"
#include "MappingFixture.h"
#include "WindowPixels.h"
#include "../app/SqlDialogExpectation.h"

#include "mapping/MappingDialog.h"
#include "mapping/TablePickerDialog.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>

namespace
{
// ORDERS and the quoted "Orders" differ only in letter case, so every test that tells them apart
// needs exact matching. ORDERS has ID as its primary key, NAME and NOTE; "Orders" has ID and
// EXTRA; ITEMS shares no column with the leaves.
const std::vector<std::string> schema = {
    "create table ORDERS (ID integer not null primary key, NAME varchar(30), NOTE varchar(5))",
    "create table \"Orders\" (ID integer, EXTRA varchar(5))",
    "create table ITEMS (SKU varchar(10))"};

class MappingDialogTest : public MappingFixture
{
protected:
    // The table node "orders" gets the leaves id, Name and extra, then the given number of leaves
    // c0, c1 and so on, and last a nested table node "lines". With 17 extra leaves the dialog has
    // 3 + 17 = 20 rows, and "lines" is always the last child that mappings() reads.
    void build(int leaves = 0)
    {
        orders = add(root, recordNode("orders", 2));
        id = add(orders, valueNode("id", {"1", "2"}));
        name = add(orders, valueNode("Name", {"a", "b"}));
        extra = add(orders, valueNode("extra"));
        for (int i = 0; i < leaves; ++i)
            add(orders, valueNode(wxString::Format("c%d", i)));
        nested = add(orders, recordNode("lines", 1));
        add(nested, valueNode("sku"));
    }

    // Each grid row reads as "input|column|key" from its first three cells. For example, "id|ID|1"
    // is the leaf id proposed for column ID with its key ticked, and "extra||" is a leaf with no
    // column.
    std::vector<std::string> rows(MappingDialog* d)
    {
        wxGrid* grid = d->getColumnGrid();
        std::vector<std::string> all;
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            all.push_back((grid->GetCellValue(r, 0) + "|" + grid->GetCellValue(r, 1) + "|"
                           + grid->GetCellValue(r, 2)).utf8_string());
        return all;
    }
    std::vector<wxString> tableEntries(MappingDialog* d)
    {
        std::vector<wxString> entries;
        for (unsigned i = 0; i < d->getTableChoice()->GetCount(); ++i)
            entries.push_back(d->getTableChoice()->GetString(i));
        return entries;
    }
    // FindString with true matches case exactly, so "ORDERS" never lands on "Orders". SetSelection
    // raises no event of its own, so the handler is called by hand to recompute the rows as a
    // user's choice would.
    void chooseTable(MappingDialog* d, const wxString& table)
    {
        d->getTableChoice()->SetSelection(d->getTableChoice()->FindString(table, true));
        wxCommandEvent chosen(wxEVT_CHOICE, d->getTableChoice()->GetId());
        d->OnTableChanged(chosen);
    }
    // Gives the table node's name, a colon, then one space and name per child in tree order, with
    // "*" after a primary key. Unmapped children add a bare space. For example, ID with a key,
    // NOTE, and unmapped extra and lines give "ORDERS: ID* NOTE  ".
    std::string mappings()
    {
        std::string all = nodeOf(orders)->dbName.utf8_string() + ":";
        for (const wxTreeItemId& c : childrenOf(orders))
            all += " " + nodeOf(c)->dbName.utf8_string() + (nodeOf(c)->isPrimaryKey() ? "*" : "");
        return all;
    }

    // Set by build(); the create-new test sets only orders, and the others stay invalid there.
    wxTreeItemId orders, id, name, extra, nested;
};
} // namespace

TEST_F(MappingDialogTest, UnmappedNodeGetsProposalsByNameIgnoringCase)
{
    connect(schema);
    frame->getSettings().setSetting("case", "0");  // proposals ignore it
    build();
    tree->SelectItem(name);
    // A leaf is selected, yet the dialog is for its table node, as its title shows.
    wxTEST_DIALOG(frame->OnMapToDatabase(command),
                  Drive<MappingDialog>([&](MappingDialog* d) {
                      EXPECT_EQ("Mapping for: orders", d->GetTitle());
                      // The list starts with "[none]", then the database's tables in sorted order,
                      // case twins both listed.
                      EXPECT_EQ((std::vector<wxString>{"[none]", "ITEMS", "ORDERS", "Orders"}),
                                tableEntries(d));
                      // With no table chosen, the column cells cannot be edited.
                      EXPECT_EQ(wxNOT_FOUND, d->getTableChoice()->GetSelection());
                      EXPECT_EQ((std::vector<std::string>{"id||", "Name||", "extra||"}), rows(d));
                      EXPECT_TRUE(d->getColumnGrid()->IsReadOnly(0, 1));
                      chooseTable(d, "ORDERS");
                      EXPECT_FALSE(d->getColumnGrid()->IsReadOnly(0, 1));
                      // ID is proposed for id with its key ticked, because ID is ORDERS's primary
                      // key. NAME matches Name despite the case. extra gets no proposal, because
                      // ORDERS has no such column.
                      EXPECT_EQ((std::vector<std::string>{"id|ID|1", "Name|NAME|", "extra||"}),
                                rows(d));
                      // A pick in the drop-down shows in the cell at once.
                      wxGrid* grid = d->getColumnGrid();
                      grid->SetGridCursor(1, 1);
                      grid->EnableCellEditControl();
                      GridEditorRef editor(grid, 1, 1);
                      auto* box = dynamic_cast<wxComboBox*>(editor->GetWindow());
                      EXPECT_NE(nullptr, dynamic_cast<BetterGridCellChoiceEditor*>(editor.get()));
                      if (box)
                      {
                          EXPECT_EQ("NAME", box->GetStringSelection());
                          box->SetSelection(box->FindString("NOTE", true));
                          wxCommandEvent picked(wxEVT_COMBOBOX, box->GetId());
                          picked.SetEventObject(box);
                          // Sends the drop-down's own selection event, as a user's pick would.
                          box->GetEventHandler()->ProcessEvent(picked);
                      }
                      EXPECT_EQ("NOTE", grid->GetCellValue(1, 1));
                      EXPECT_FALSE(grid->IsCellEditControlShown());
                      // A row left empty, and a key ticked on it, unmap its leaf.
                      d->getColumnGrid()->SetCellValue(2, 2, "1");
                      return wxID_OK;
                  }));
    // The key ticked on the empty row of extra is dropped, so extra and the nested node stay
    // unmapped and the three trailing parts are bare.
    EXPECT_EQ("ORDERS: ID* NOTE  ", mappings());
    // Mapped nodes are shown in bold, and unmapped ones are not.
    EXPECT_TRUE(tree->IsBold(orders));
    EXPECT_FALSE(tree->IsBold(extra));
}

TEST_F(MappingDialogTest, MappedNodeShowsItsMappingAndChoicesAreExact)
{
    connect(schema);
    build();
    map(orders, "Orders");
    map(id, "ID");
    map(extra, "EXTRA");
    tree->SelectItem(orders);
    wxTEST_DIALOG(frame->OnMapToDatabase(command),
                  Drive<MappingDialog>([&](MappingDialog* d) {
                      // Of two tables whose names differ only in letter case, the
                      // node's own.
                      EXPECT_EQ("Orders", d->getTableChoice()->GetStringSelection());
                      // id shows ID but no key tick, because its mapping was made without one.
                      EXPECT_EQ((std::vector<std::string>{"id|ID|", "Name||", "extra|EXTRA|"}),
                                rows(d));
                      return wxID_OK;
                  }));
    // id maps to ID, Name to nothing, extra to EXTRA, and the nested node to nothing.
    EXPECT_EQ("Orders: ID  EXTRA ", mappings());

    // "[none]" unmaps the table node and every leaf.
    wxTEST_DIALOG(frame->OnMapToDatabase(command),
                  Drive<MappingDialog>([&](MappingDialog* d) {
                      chooseTable(d, "[none]");
                      EXPECT_EQ((std::vector<std::string>{"id||", "Name||", "extra||"}), rows(d));
                      EXPECT_TRUE(d->getColumnGrid()->IsReadOnly(0, 1));
                      return wxID_OK;
                  }));
    // The table node's name is empty and so are all four children's, giving a colon and four bare
    // spaces.
    EXPECT_EQ(":    ", mappings());
    // Nested table nodes are not rows and keep their mapping.
    EXPECT_EQ(4u, childrenOf(orders).size());
}

TEST_F(MappingDialogTest, CancelChangesNothingAndManyLeavesScroll)
{
    connect(schema);
    build(17);
    map(orders, "ORDERS");
    map(id, "ID", true);
    tree->SelectItem(orders);
    wxTEST_DIALOG(frame->OnMapToDatabase(command),
                  Drive<MappingDialog>([&](MappingDialog* d) {
                      // 3 built leaves plus 17 extra give 20 rows.
                      EXPECT_EQ(20, d->getColumnGrid()->GetNumberRows());
                      // Sized for the first 15 rows; the rest are reached by scrolling.
                      int rowsHeight = 0;
                      for (int r = 0; r < 15; ++r)
                          rowsHeight += d->getColumnGrid()->GetRowSize(r);
                      // The grid is kept shorter than all 20 rows would need, so the last five are
                      // reached only by scrolling.
                      EXPECT_LT(d->getColumnGrid()->GetSize().y,
                                rowsHeight + 5 * d->getColumnGrid()->GetRowSize(0)
                                    + d->getColumnGrid()->GetColLabelSize());
                      // The table is switched before cancelling, so the checks below prove that a
                      // choice made in a cancelled dialog never reaches the nodes.
                      chooseTable(d, "ITEMS");
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ("ORDERS", nodeOf(orders)->dbName);
    EXPECT_EQ("ID", nodeOf(id)->dbName);
    EXPECT_TRUE(nodeOf(id)->isPrimaryKey());
}

TEST_F(MappingDialogTest, TablePickerListsEachTableOnceAndSelectsThePick)
{
    connect(schema);
    build();
    tree->SelectItem(id);
    wxTEST_DIALOG(frame->OnMapToDatabase(command),
                  Drive<MappingDialog>([&](MappingDialog* d) {
                      wxTEST_DIALOG(d->OnSelectTable(command),
                                    Drive<TablePickerDialog>([&](TablePickerDialog* picker) {
                                        EXPECT_EQ("Select a table", picker->GetTitle());
                                        wxListView* list = picker->getTableList();
                                        // Each table appears once, without "[none]", in the
                                        // choice's order, so index 0 is ITEMS.
                                        EXPECT_EQ(3, list->GetItemCount());
                                        EXPECT_EQ("ORDERS", list->GetItemText(1));
                                        EXPECT_EQ("Orders", list->GetItemText(2));
                                        // Nothing is picked until an item is selected.
                                        EXPECT_EQ("", picker->getSelectedTable());
                                        list->Select(2);
                                        return wxID_OK;
                                    }));
                      // The pick becomes the dialog's table, and the proposals are redone for
                      // "Orders".
                      EXPECT_EQ("Orders", d->getTableChoice()->GetStringSelection());
                      EXPECT_EQ((std::vector<std::string>{"id|ID|", "Name||", "extra|EXTRA|"}),
                                rows(d));
                      return wxID_OK;
                  }));
    EXPECT_EQ("Orders: ID  EXTRA ", mappings());
}

TEST_F(MappingDialogTest, TablePickerOfAnEmptyDatabaseAndActivation)
{
    // An empty database gives the picker no items, and its OK button stays disabled by update-UI.
    connect({});
    TablePickerDialog empty(frame, wxID_ANY, "Select a table");
    EXPECT_EQ(0, empty.getTableList()->GetItemCount());
    wxWindow* select = empty.FindWindow(wxID_OK);
    ASSERT_NE(nullptr, select);
    EXPECT_FALSE(enabledByUpdateUi(select));
}

TEST_F(MappingDialogTest, ActivatingATableEndsThePickerWithOk)
{
    connect(schema);
    TablePickerDialog picker(frame, wxID_ANY, "Select a table");
    picker.getTableList()->Select(0);
    // Selecting an item is what enables OK.
    EXPECT_TRUE(enabledByUpdateUi(picker.FindWindow(wxID_OK)));
    // A double click on an item, as the list reports it, is "&Select".
    bool selected = false;
    // Catches the OK button event that the activation should produce, so no real click is needed.
    picker.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { selected = true; }, wxID_OK);
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, picker.getTableList()->GetId());
    activated.SetEventObject(picker.getTableList());
    picker.getTableList()->GetEventHandler()->ProcessEvent(activated);
    EXPECT_TRUE(selected);
    // Activation keeps the selected item as the pick.
    EXPECT_EQ("ITEMS", picker.getSelectedTable());
}

TEST_F(MappingDialogTest, CreateNewProposesTheNewColumnsAndCancelKeepsTheNodes)
{
    connect(schema);
    // The names hold a space, a hyphen and a leading digit, so each proposal below must turn them
    // into a column name.
    orders = add(root, recordNode("web orders", 2));
    add(orders, valueNode("order date", {"2024-01-01", "2024-01-02"}));
    add(orders, valueNode("e-mail", {"a@b", "c@d"}));
    add(orders, valueNode("1st", {"x", "y"}));
    tree->SelectItem(orders);
    ShownSql shown;
    wxTEST_DIALOG(frame->OnMapToDatabase(command),
                  Drive<MappingDialog>([&](MappingDialog* d) {
                      // The key dialog picks the first column, and the SQL dialog that follows is
                      // captured into shown.
                      wxTEST_DIALOG(d->OnCreateNewTable(command), PickKeyColumns({0}),
                                    ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
                      // In its place in the list's order, chosen, its columns proposed.
                      EXPECT_EQ((std::vector<wxString>{"[none]", "ITEMS", "ORDERS", "Orders",
                                                       "WEB_ORDERS"}),
                                tableEntries(d));
                      EXPECT_EQ("WEB_ORDERS", d->getTableChoice()->GetStringSelection());
                      // The new table's columns are proposed for the leaves, with "order date" as
                      // the key picked above.
                      EXPECT_EQ((std::vector<std::string>{"order date|ORDER_DATE|1",
                                                          "e-mail|EMAIL|", "1st|COLST|"}),
                                rows(d));
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ("Add new table", shown.title);
    // The table stays in the database and in the main window's tree; the nodes are
    // as they were.
    EXPECT_TRUE(frame->findTableItem("WEB_ORDERS", true).IsOk());
    // Cancel leaves all three leaves and the table node unmapped, even though the table was
    // created.
    EXPECT_EQ(":   ", mappings());
}

TEST_F(MappingDialogTest, TablePickerKeepsItsMinimumSizeAfterLayout)
{
    connect(schema);
    TablePickerDialog picker(frame, wxID_ANY, "Select a table", wxDefaultPosition,
                             wxDefaultSize,
                             wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX
                                 | wxRESIZE_BORDER);
    // Three names would fit in far less; the dialog is never smaller than this.
    EXPECT_EQ(wxSize(500, 350), picker.GetMinSize());
    EXPECT_GE(picker.GetSize().x, 500);
    EXPECT_GE(picker.GetSize().y, 350);
    // Asking for less than the minimum size still leaves at least 500 by 350.
    picker.SetSize(wxSize(200, 80));
    EXPECT_GE(picker.GetSize().x, 500);
    EXPECT_GE(picker.GetSize().y, 350);
}

TEST_F(MappingDialogTest, SelectionKeysAndClicksWithoutACurrentCellDoNothing)
{
    connect(schema);
    std::unique_ptr<MappingDialog> dialog;
    // A table node whose children are all table nodes has no leaves: no rows.
    const auto freshGrid = [&](const std::vector<const char*>& leaves) -> wxGrid& {
        dialog = std::make_unique<MappingDialog>(frame, wxID_ANY, "Map input to database");
        dialog->setTable("ORDERS", "orders");
        for (const char* input : leaves)
            dialog->addInputColumn(input, "", false);
        // finishSetup comes after the last addInputColumn, as in every test here that builds the
        // dialog by hand.
        dialog->finishSetup();
        testing_support::dropCurrentCell(*dialog->getColumnGrid());
        return *dialog->getColumnGrid();
    };
    // false goes with the grid of no rows and true with the one of two, as the DataSample test
    // pairs them.
    testing_support::expectGesturesDoNothing(
        "mapping grid", false, [&]() -> wxGrid& { return freshGrid({}); });
    testing_support::expectGesturesDoNothing(
        "mapping grid", true, [&]() -> wxGrid& { return freshGrid({"id", "Name"}); });
}

TEST_F(MappingDialogTest, ChoosingATableColoursTheWholeColumnAtOnce)
{
    connect(schema);
    build();
    MappingDialog dialog(frame, wxID_ANY, "Map input to database");
    // The title holds the word that lets the window be found on the display.
    dialog.setTable("", "orders, coloured");  // the title finds the window on the display
    for (const char* input : {"id", "Name", "extra"})
        dialog.addInputColumn(input, "", false);
    dialog.finishSetup();
    dialog.Show();
    // Inside the column's cell of a row, right of any text; "extra" gets no proposal,
    // so its cell's text stays empty.
    wxGrid* grid = dialog.getColumnGrid();
    // Samples a pixel 3 to the left of the cell's right edge at half its height. The position is
    // moved to scrolled coordinates, so it matches the grid window's own pixels and falls clear of
    // any text.
    const auto shown = [&](int row) {
        const wxRect cell = grid->CellToRect(row, 1);
        return shownColourAt(grid->GetGridWindow(),
                             grid->CalcScrolledPosition(wxPoint(
                                 cell.GetRight() - 3, cell.GetTop() + cell.GetHeight() / 2)));
    };
    // The colour of a column cell while a table is chosen.
    const wxColour yellow(255, 255, 197);
    // A busy machine repaints late: look again for a while before taking the answer.
    const auto settledColour = [&](int row, bool wantYellow) {
        wxColour colour;
        // Tries at most 25 times and stops at the first readable colour that is or is not yellow,
        // as wanted. Otherwise the last colour read is returned, so the check below fails with it.
        for (int attempt = 0; attempt < 25; ++attempt)
        {
            settleWindows();
            colour = shown(row);
            if (colour.IsOk() && (colour == yellow) == wantYellow)
                break;
        }
        return colour;
    };
    // An invalid colour means the display gives nothing back, and the comparisons would mean
    // nothing.
    ASSERT_TRUE(settledColour(2, false).IsOk()) << "the dialog cannot be read back from the display";
    EXPECT_NE(yellow, settledColour(2, false));

    chooseTable(&dialog, "ORDERS");
    // Row 2 has no proposal, so yellow there shows that the whole column is coloured, not just the
    // proposed cells.
    for (int row : {0, 2})
        EXPECT_EQ(yellow, settledColour(row, true)) << "row " << row;

    // "[none]" takes the colour off again.
    chooseTable(&dialog, "[none]");
    EXPECT_NE(yellow, settledColour(2, false));
    dialog.Hide();
}
