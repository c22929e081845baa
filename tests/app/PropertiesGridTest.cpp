// The properties grid: its rows for each kind of node, the database item its mapping
// selects, the gate that applies each edit once, its column widths, the drop-down
// editor that finds names exactly, and the keys and clicks it ignores without a
// current cell.
#include "GridGestures.h"
#include "PropertiesFixture.h"
#include "SqlDialogExpectation.h"

#include "model/NodeData.h"
#include "toolkit/TreeImages.h"

#include <wx/dcscreen.h>

#include <algorithm>

namespace
{
const std::vector<std::string> schema = {
    "create table ORDERS (ID integer not null primary key, NAME varchar(30), NOTE varchar(5))",
    "create table \"Orders\" (ID integer, EXTRA varchar(5))"};

class PropertiesGridTest : public PropertiesFixture
{
protected:
    // orders (10 records): id, name (8 values, 2 blank), virtual columns of the three
    // kinds, links with and without master, and a nested table node.
    void build()
    {
        orders = add(root, recordNode("orders", 10));
        id = add(orders, valueNode("id", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        name = add(orders, valueNode("name", {"a", "bb", "", "c", "d", " ", "e", "f"}));
        fixed = addVirtual("fixed", ntVirtualValue, "N/A");
        nulled = addVirtual("nulled", ntVirtualNull, "");
        omitted = addVirtual("omitted", ntVirtualOmitted, "");
        link = addLink("link", nodeOf(id));
        orphan = addLink("orphan", nullptr);
        lines = add(orders, recordNode("lines", 4));
        add(lines, valueNode("qty", {"1"}));
    }
    wxTreeItemId addVirtual(const wxString& nodeName, NodeType kind, const wxString& value)
    {
        NodeData* node = valueNode(nodeName);
        node->type = kind;
        node->virtualValue = value;
        return add(orders, node);
    }
    wxTreeItemId addLink(const wxString& nodeName, NodeData* master)
    {
        auto* node = new NodeData(master);
        node->name = nodeName;
        return add(orders, node);
    }
    wxTreeItemId orders, id, name, fixed, nulled, omitted, link, orphan, lines;
};
} // namespace

TEST_F(PropertiesGridTest, RowsOfEachKindOfNode)
{
    connect(schema);
    build();
    map(orders, "ORDERS");
    const std::vector<wxString> value = {
        "Input node name", "Estimated datatype", "Firebird datatype", "Input length (min)",
        "Input length (max)", "NULLs", "Firebird table", "Firebird column", "Primary key",
        "Treat empty as...", "Trim strings", "Date format", "Time format", "Timestamp format",
        "Decimal separator", "Include when comparing"};
    const std::vector<wxString> virtualRows = {
        "Input node name", "Estimated datatype", "Firebird datatype", "Firebird table",
        "Firebird column", "Virtual value", "Date format", "Time format", "Timestamp format",
        "Include when comparing"};
    std::vector<wxString> omittedRows = virtualRows;
    omittedRows.pop_back();
    const std::vector<wxString> linkRows = {
        "Input node name", "Estimated datatype", "Firebird datatype", "Linked to",
        "Firebird table", "Firebird column", "Date format", "Time format", "Timestamp format",
        "Include when comparing"};
    std::vector<wxString> orphanRows = linkRows;
    orphanRows.erase(orphanRows.begin() + 3);
    const struct
    {
        wxTreeItemId item;
        std::vector<wxString> rows;
        const char* virtualValue;
    } cases[] = {
        {orders, {"Input node name", "Estimated datatype", "Records", "Firebird table"}, ""},
        {id, value, ""},
        {fixed, virtualRows, "N/A"},
        {nulled, virtualRows, "[null]"},
        {omitted, omittedRows, "Ignored"},
        {link, linkRows, ""},
        {orphan, orphanRows, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(tree->GetItemText(c.item).utf8_string());
        select(c.item);
        EXPECT_EQ(c.rows, labels());
        if (*c.virtualValue)
        {
            EXPECT_EQ(c.virtualValue, cell("Virtual value"));
            // Only a fixed value can be typed.
            EXPECT_EQ(nodeOf(c.item)->type != ntVirtualValue,
                      grid->IsReadOnly(rowOf("Virtual value"), 0));
        }
    }

    select(orders);
    EXPECT_EQ("orders", cell("Input node name"));
    EXPECT_EQ("TABLE", cell("Estimated datatype"));
    EXPECT_EQ("10", cell("Records"));
    EXPECT_EQ("ORDERS", cell("Firebird table"));
    EXPECT_TRUE(grid->IsReadOnly(rowOf("Records"), 0));
    EXPECT_FALSE(grid->IsReadOnly(rowOf("Firebird table"), 0));
    EXPECT_EQ(wxColour(255, 255, 197), grid->GetCellBackgroundColour(rowOf("Firebird table"), 0));
    EXPECT_EQ(grid->GetLabelBackgroundColour(), grid->GetCellBackgroundColour(rowOf("Records"), 0));
    // Both tables whose names differ only in letter case are offered.
    EXPECT_EQ((std::vector<wxString>{"[none]", "[create new...]", "ORDERS", "Orders"}),
              choices("Firebird table"));
    EXPECT_EQ("ORDERS", selectedDatabaseItem());

    select(link);
    EXPECT_EQ("id", cell("Linked to"));
    EXPECT_EQ("[link: integer]", cell("Estimated datatype"));
}

TEST_F(PropertiesGridTest, ValueNodeShowsItsMappingStatisticsAndOptions)
{
    connect(schema);
    build();
    // Nothing is selected in the database tree for an unmapped node: what was
    // selected stays.
    dbTree->SelectItem(dbTree->GetRootItem());
    select(name);
    // The table node is not mapped: no choice of columns.
    EXPECT_EQ("[none]", cell("Firebird table"));
    EXPECT_EQ("[none]", cell("Firebird column"));
    EXPECT_TRUE(grid->IsReadOnly(rowOf("Firebird column"), 0));
    EXPECT_EQ("[not linked]", cell("Firebird datatype"));
    EXPECT_EQ("Firebird database", selectedDatabaseItem());

    map(orders, "ORDERS");
    select(name);
    EXPECT_EQ("[none]", cell("Firebird column"));
    EXPECT_EQ((std::vector<wxString>{"[none]", "[create new...]", "ID", "NAME", "NOTE"}),
              choices("Firebird column"));
    EXPECT_EQ("[not linked]", cell("Firebird datatype"));

    map(name, "NAME");
    select(name);
    EXPECT_EQ("NAME", cell("Firebird column"));
    EXPECT_EQ("varchar(30)", cell("Firebird datatype"));
    EXPECT_EQ("NAME  varchar(30)", selectedDatabaseItem());
    EXPECT_EQ("varchar(2)", cell("Estimated datatype"));
    // The empty value is stored as an empty string.
    EXPECT_EQ("0", cell("Input length (min)"));
    EXPECT_EQ("2", cell("Input length (max)"));
    EXPECT_EQ("No", cell("Primary key"));
    EXPECT_EQ("Empty string", cell("Treat empty as..."));
    EXPECT_EQ("Do not trim", cell("Trim strings"));
    EXPECT_EQ("%Y-%m-%d", cell("Date format"));
    EXPECT_EQ(".", cell("Decimal separator"));
    EXPECT_EQ("Yes", cell("Include when comparing"));
    EXPECT_FALSE(grid->IsReadOnly(rowOf("Date format"), 0));
    GridEditorRef flag(grid, rowOf("Trim strings"), 0);
    EXPECT_NE(nullptr, dynamic_cast<wxGridCellChoiceEditor*>(flag.get()));
    EXPECT_EQ(nullptr, dynamic_cast<BetterGridCellChoiceEditor*>(flag.get()));

    // A column that the database no longer holds: not linked, the table selected.
    map(name, "GONE");
    select(name);
    EXPECT_EQ("[not linked]", cell("Firebird datatype"));
    EXPECT_EQ("ORDERS", selectedDatabaseItem());
}

TEST_F(PropertiesGridTest, NullsAreCountedAgainstTheParentsRecords)
{
    build();
    struct Case
    {
        bool emptyIsNull;
        int records;
        const char* expected;
    };
    const Case cases[] = {
        // Untrimmed, the blank value is stored; the empty one is NULL.
        {true, 10, "3 records (30.00%)"},
        {false, 10, "2 records (20.00%)"},
        {true, 0, "0 records (0.00%)"},
        // An element met more than once per record: more values than records.
        {false, 4, "0 records (0.00%)"},
    };
    for (const Case& c : cases)
    {
        nodeOf(name)->treatEmptyAsNull = c.emptyIsNull;
        nodeOf(orders)->valueCount = c.records;
        select(name);
        EXPECT_EQ(c.expected, cell("NULLs"));
    }
}

TEST_F(PropertiesGridTest, RootItemWithoutDataAndLeafUnderTheRoot)
{
    build();
    select(root);
    EXPECT_EQ(0, grid->GetNumberRows());
    const wxTreeItemId lone = add(root, valueNode("lone"));
    select(lone);
    EXPECT_EQ((std::vector<wxString>{"Input node name"}), labels());
    select(id);
    EXPECT_EQ(16, grid->GetNumberRows());
}

TEST_F(PropertiesGridTest, SelectionKeysAndClicksWithoutACurrentCellDoNothing)
{
    build();
    // The root selected (or no project at all) leaves the grid without rows.
    testing_support::expectGesturesDoNothing("properties grid", false, [&]() -> wxGrid& {
        select(root);
        testing_support::dropCurrentCell(*grid);
        return *grid;
    });
    testing_support::expectGesturesDoNothing("properties grid", true, [&]() -> wxGrid& {
        select(id);
        testing_support::dropCurrentCell(*grid);
        return *grid;
    });
}

TEST_F(PropertiesGridTest, EachEditIsAppliedOnceThroughTheGate)
{
    connect(schema);
    build();
    map(orders, "ORDERS");
    select(id);

    // A drop-down created and nothing picked yet: a change report is refused.
    openEditor("Primary key");
    EXPECT_TRUE(frame->isGridEditVetoed());
    EXPECT_FALSE(reportChange("Primary key"));
    // The pick is applied at once, and the report it causes shuts the gate again.
    pick("Primary key", "Yes");
    EXPECT_TRUE(nodeOf(id)->isPrimaryKey());
    EXPECT_EQ(treeImagePrimaryKey, tree->GetItemImage(id));
    EXPECT_TRUE(frame->isGridEditVetoed());
    grid->SetCellValue(rowOf("Primary key"), 0, "No");
    EXPECT_FALSE(reportChange("Primary key"));
    EXPECT_TRUE(nodeOf(id)->isPrimaryKey());

    // A text row opens the gate; its value is applied when the editor closes.
    type("Date format", "%d.%m.%Y");
    EXPECT_EQ("%d.%m.%Y", nodeOf(id)->dateFormat);
    type("Decimal separator", "");
    EXPECT_EQ("", nodeOf(id)->decimalSeparator);
    pick("Treat empty as...", "NULL");
    EXPECT_TRUE(nodeOf(id)->treatEmptyAsNull);
    pick("Include when comparing", "No");
    EXPECT_FALSE(nodeOf(id)->includeWhenComparing);
    EXPECT_TRUE(frame->getSettings().isModified());
}

TEST_F(PropertiesGridTest, CancelledCreateNewRestoresTheCellAndTheMapping)
{
    connect(schema);
    build();
    map(orders, "ORDERS");
    map(id, "ID", true);
    select(orders);
    ShownSql shown;
    wxTEST_DIALOG(pick("Firebird table", "[create new...]"),
                  PickKeyColumns({}, nullptr, true), ExpectSqlDialog(shown));
    EXPECT_EQ("Add new table", shown.title);
    EXPECT_EQ("ORDERS", cell("Firebird table"));
    EXPECT_EQ("ORDERS", nodeOf(orders)->dbName);
    EXPECT_EQ("ID", nodeOf(id)->dbName);
}

TEST_F(PropertiesGridTest, PickingATableMapsTheNodeAndItsColumnsByName)
{
    connect(schema);
    build();
    map(name, "NOTE");
    map(fixed, "SOMETHING");
    select(orders);
    pick("Firebird table", "ORDERS");
    EXPECT_EQ("ORDERS", nodeOf(orders)->dbName);
    EXPECT_EQ("ID", nodeOf(id)->dbName);
    EXPECT_TRUE(nodeOf(id)->isPrimaryKey());
    EXPECT_EQ("NAME", nodeOf(name)->dbName);
    // Earlier column mappings go with the old table.
    EXPECT_EQ("", nodeOf(fixed)->dbName);
    EXPECT_EQ("ORDERS", selectedDatabaseItem());
    EXPECT_TRUE(tree->IsBold(orders));

    // The table that differs only in letter case is another table.
    pick("Firebird table", "Orders");
    EXPECT_EQ("Orders", nodeOf(orders)->dbName);
    EXPECT_EQ("ID", nodeOf(id)->dbName);
    EXPECT_FALSE(nodeOf(id)->isPrimaryKey());
    EXPECT_EQ("", nodeOf(name)->dbName);

    pick("Firebird table", "[none]");
    EXPECT_EQ("", nodeOf(orders)->dbName);
    EXPECT_EQ("", nodeOf(id)->dbName);
    EXPECT_FALSE(tree->IsBold(orders));
}

TEST_F(PropertiesGridTest, PickingAColumnSetsItsKeyAndType)
{
    connect(schema);
    build();
    map(orders, "ORDERS");
    select(name);
    pick("Firebird column", "ID");
    EXPECT_EQ("ID", nodeOf(name)->dbName);
    EXPECT_TRUE(nodeOf(name)->isPrimaryKey());
    EXPECT_EQ("Yes", cell("Primary key"));
    EXPECT_EQ("integer NOT NULL", cell("Firebird datatype"));
    EXPECT_EQ("ID  integer NOT NULL", selectedDatabaseItem());

    pick("Firebird column", "[none]");
    EXPECT_EQ("", nodeOf(name)->dbName);
    EXPECT_FALSE(nodeOf(name)->isPrimaryKey());
    EXPECT_EQ("No", cell("Primary key"));
    EXPECT_EQ("[not linked]", cell("Firebird datatype"));
}

TEST_F(PropertiesGridTest, VirtualValueEditRelabelsTheItem)
{
    build();
    frame->labelInputItems(root);
    select(fixed);
    type("Virtual value", "n/a, changed");
    EXPECT_EQ("n/a, changed", nodeOf(fixed)->virtualValue);
    EXPECT_TRUE(tree->GetItemText(fixed).EndsWith("n/a, changed"));
}

TEST_F(PropertiesGridTest, ChoiceEditorFindsTheCellsValueExactly)
{
    connect(schema);
    build();
    map(orders, "Orders");
    select(orders);
    openEditor("Firebird table");
    // The toolkit's own lookup would take ORDERS, the first entry equal ignoring case.
    EXPECT_EQ("Orders", combo("Firebird table")->GetStringSelection());
    grid->DisableCellEditControl();
    EXPECT_EQ("Orders", nodeOf(orders)->dbName);

    // A value that is not in the list: leaving the editor with Escape changes nothing.
    map(orders, "GONE");
    select(orders);
    openEditor("Firebird table");
    EXPECT_EQ(wxNOT_FOUND, combo("Firebird table")->GetSelection());
    {
        GridEditorRef editor(grid, rowOf("Firebird table"), 0);
        editor->Reset();
    }
    grid->DisableCellEditControl();
    EXPECT_EQ("GONE", cell("Firebird table"));
    EXPECT_EQ("GONE", nodeOf(orders)->dbName);

    // A clone keeps the exact lookup.
    GridEditorRef editor(grid, rowOf("Firebird table"), 0);
    wxGridCellEditor* clone = editor->Clone();
    EXPECT_NE(nullptr, dynamic_cast<BetterGridCellChoiceEditor*>(clone));
    clone->DecRef();
}

TEST_F(PropertiesGridTest, ColumnWidthsFollowTheGridAndNeverGoNegative)
{
    build();
    select(id);
    wxScreenDC screen;
    int longest = 0;
    for (const wxString& label : labels())
        longest = std::max(longest, screen.GetTextExtent(label).x);
    const int labelWidth = longest + screen.GetTextExtent("WW").x;

    for (int width : {600, 40, 0})
    {
        SCOPED_TRACE(width);
        wxSizeEvent resized(wxSize(width, 300), grid->GetId());
        resized.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(resized);
        EXPECT_EQ(labelWidth, grid->GetRowLabelSize());
        const int expected = width - labelWidth - grid->GetScrollThumb(wxVERTICAL) - 2;
        EXPECT_EQ(std::max(0, expected), grid->GetColSize(0));
    }
}

TEST_F(PropertiesGridTest, AValueBeingTypedGoesToItsOwnNodeBeforeARefill)
{
    connect(schema);
    build();
    map(orders, "ORDERS");
    const auto typeWithoutLeaving = [&](const wxString& label, const wxString& text) {
        openEditor(label);
        auto* control = dynamic_cast<wxTextCtrl*>(editorWindow(label));
        ASSERT_NE(nullptr, control);
        control->SetValue(text);
    };

    // Another node is selected while a value is typed: the value belongs to the node
    // it was typed for, never to the one selected now.
    select(id);
    const wxString nameDate = nodeOf(name)->dateFormat;
    typeWithoutLeaving("Date format", "%d.%m.%Y");
    select(name);
    EXPECT_EQ("%d.%m.%Y", nodeOf(id)->dateFormat);
    EXPECT_EQ(nameDate, nodeOf(name)->dateFormat);
    EXPECT_EQ(nameDate, cell("Date format"));
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_TRUE(frame->getSettings().isModified());

    // A refill of the same node, as a command makes it, shows the value applied.
    typeWithoutLeaving("Decimal separator", ";");
    frame->fillPropertiesGrid();
    EXPECT_EQ(";", nodeOf(name)->decimalSeparator);
    EXPECT_EQ(";", cell("Decimal separator"));

    // A node removed while its value was typed takes it with it.
    select(fixed);
    typeWithoutLeaving("Virtual value", "typed for a node that goes");
    wxCommandEvent command;
    frame->OnRemoveVirtualColumn(command);
    for (const wxTreeItemId& item : childrenOf(orders))
    {
        if (const NodeData* node = nodeOf(item))
        {
            EXPECT_NE("typed for a node that goes", node->virtualValue) << node->name;
        }
    }
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
}
