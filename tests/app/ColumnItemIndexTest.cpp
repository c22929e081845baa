// Finding a table's column items by name, exactly or ignoring letter case: through the
// index, and by one scan, which must find the same items.
#include "TestHarness.h"

#include "app/ColumnItemIndex.h"
#include "database/TableColumn.h"

#include <wx/frame.h>
#include <wx/treectrl.h>

// Each case looks a name up through the index and by the scan; "name" ignoring case matches both
// "Name" (item 1) and "NAME" (item 2), and item 1, the first under the table, is expected, as item
// 4 is for the two "DUP" items.
TEST(ColumnItemIndex, FindsTheFirstColumnOfTheName)
{
    // Deleting the frame at the end destroys the tree with it.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "column index test");
    wxTreeCtrl* tree = new wxTreeCtrl(frame, wxID_ANY);
    const wxTreeItemId root = tree->AddRoot("db");
    const wxTreeItemId table = tree->AppendItem(root, "T");
    std::vector<wxTreeItemId> items;
    for (const char* name : {"ID", "Name", "NAME", "Qty", "DUP", "DUP"})
        items.push_back(tree->AppendItem(table, wxString::FromUTF8(name), -1, -1,
                                         new TableColumn("T", wxString::FromUTF8(name), 0,
                                                         false, "integer")));
    tree->AppendItem(table, "NOTE");  // no column data: never found

    // "I" ignoring case finds nothing although "ID" starts with it, so only whole names match, and
    // an empty name matches no item.
    struct
    {
        const char* name;
        bool exact;
        int expected;  // position among the items, -1 for none
    } cases[] = {
        {"ID", true, 0},          {"id", true, -1},      {"id", false, 0},
        {"NAME", true, 2},        {"Name", true, 1},     {"name", false, 1},
        {"QTY", false, 3},       {"QTY", true, -1},     {"DUP", true, 4},
        {"NOTE", true, -1},       {"", false, -1},       {"I", false, -1},
    };
    // Built once before the loop, so every case reads the same index of the table's children.
    const ColumnItemIndex index(*tree, table);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + (c.exact ? " exact" : " any case"));
        const wxTreeItemId found = index.find(wxString::FromUTF8(c.name), c.exact);
        if (c.expected < 0)
            EXPECT_FALSE(found.IsOk());
        else
            EXPECT_EQ(items[size_t(c.expected)], found);
        // The scan must agree with the index on every case, misses included.
        EXPECT_EQ(found, ColumnItemIndex::scan(*tree, table, wxString::FromUTF8(c.name), c.exact));
    }
    // A table item that is not valid gives no match either way.
    EXPECT_FALSE(ColumnItemIndex(*tree, wxTreeItemId()).find("ID", true).IsOk());
    EXPECT_FALSE(ColumnItemIndex::scan(*tree, wxTreeItemId(), "ID", true).IsOk());
    delete frame;
}
