// Automatic mapping by name, the check of stored mappings against the database tree,
// and the commands that clear or make mappings, over a real schema.
#include "../app/AppDatabase.h"
#include "../app/InputTreeFixture.h"

#include <wx/filename.h>

#include "app/CommandIds.h"
#include "database/FRError.h"
#include "model/ProjectFile.h"

namespace
{
// Quoted names keep their case in the database, so "Customers" and "Name" match the input's
// CUSTOMERS and NAME only when names are compared without case. ORDERS has a two-column key, so
// ORDERNO and LINE both come out marked as keys.
const std::vector<std::string> schema = {
    "create table \"Customers\" (ID integer not null primary key, \"Name\" varchar(20),"
    " CITY varchar(20))",
    "create table ORDERS (ORDERNO integer not null, LINE integer not null, QTY integer,"
    " primary key (ORDERNO, LINE))"};

// Input: customers (id, NAME, extra) holding orders (orderno, LINE, qty), and a
// table node of no table.
class MappingTest : public InputTreeFixture
{
protected:
    // Appends the nodes under root and keeps their items in the fields. A test that builds twice
    // must first delete root's children, as the table-driven test does.
    void build()
    {
        customers = add(root, valueNode("CUSTOMERS"));
        id = add(customers, valueNode("id"));
        name = add(customers, valueNode("NAME"));
        extra = add(customers, valueNode("extra"));
        orders = add(customers, valueNode("orders"));
        orderNo = add(orders, valueNode("orderno"));
        line = add(orders, valueNode("LINE"));
        qty = add(orders, valueNode("qty"));
        nowhere = add(root, valueNode("nowhere"));
        nowhereLeaf = add(nowhere, valueNode("x"));
    }
    // Sets a node's database name and key flag through the frame, with the second argument null.
    // The tests use it to lay down mappings that the code under test must keep, replace or drop.
    void map(const wxTreeItemId& item, const wxString& dbName, bool key = false)
    {
        frame->updateNodeMapping(item, nullptr, &dbName, key);
    }
    // Renders a mapping as the stored name, with "*" when the node is a key: a mapped primary-key
    // column reads "ID*" and an unmapped node reads "". The item must carry a node.
    std::string mapping(const wxTreeItemId& item)
    {
        const NodeData* node = nodeOf(item);
        return (node->dbName + (node->isPrimaryKey() ? "*" : "")).utf8_string();
    }
    wxCommandEvent command(int id) { return wxCommandEvent(wxEVT_MENU, id); }

    wxTreeItemId customers, id, name, extra, orders, orderNo, line, qty, nowhere, nowhereLeaf;
};
} // namespace

TEST_F(MappingTest, AutomaticMappingByNameWithAndWithoutCase)
{
    struct Case
    {
        const char* caseSetting;
        std::vector<std::string> expected;  // customers, id, NAME, extra, orders, orderno, LINE, qty, nowhere
    };
    // Under "1" the hand-set key flag on NAME is dropped because "Name" is no key. extra and
    // nowhere keep OLD and KEEP because no column or table bears their names.
    const Case cases[] = {
        {"1", {"Customers", "ID*", "Name", "OLD", "ORDERS", "ORDERNO*", "LINE*", "QTY", "KEEP"}},
        // Exact names only: just LINE matches, under ORDERS which nothing maps to.
        {"0", {"PREVIOUS", "", "NAME*", "OLD", "", "", "", "", "KEEP"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caseSetting);
        // Each case gets its own database and a freshly loaded database tree, and the input tree
        // is rebuilt, so no mapping survives from the previous case.
        AppDatabase db(schema);
        frame->loadDatabaseTree(nullptr, wxString());
        tree->DeleteChildren(root);
        build();
        // These prior mappings show which ones automatic mapping replaces and which it leaves
        // alone where it finds no match.
        map(customers, "PREVIOUS");
        map(name, "NAME", true);  // a key flag set by hand
        map(extra, "OLD");
        map(nowhere, "KEEP");
        frame->getSettings().setSetting("case", c.caseSetting);

        frame->mapNodesAutomatically(root);
        EXPECT_EQ(c.expected,
                  (std::vector<std::string>{mapping(customers), mapping(id), mapping(name),
                                            mapping(extra), mapping(orders), mapping(orderNo),
                                            mapping(line), mapping(qty), mapping(nowhere)}));
        // The bold face follows the mapping: id is bold exactly when it ended up with a database
        // name.
        EXPECT_EQ(!nodeOf(id)->dbName.empty(), tree->IsBold(id));
    }
}

TEST_F(MappingTest, MapTableNodeTakesTheGivenOrTheNodesOwnName)
{
    AppDatabase db(schema);
    frame->loadDatabaseTree(nullptr, wxString());
    build();
    frame->getSettings().setSetting("case", "1");

    // An empty name makes mapTableNode use the node's own name, CUSTOMERS. That finds "Customers"
    // because names are compared without case here, and the returned item is that table's item in
    // the database tree.
    wxString table;
    const wxTreeItemId found = frame->mapTableNode(customers, table);
    EXPECT_EQ("CUSTOMERS", table) << "the empty name is replaced by the node's own";
    EXPECT_EQ(frame->findTableItem("Customers", true), found);

    // A given name overrides the node's own: nowhere, which no table bears, is mapped to ORDERS in
    // the database's spelling.
    table = "orders";
    EXPECT_TRUE(frame->mapTableNode(nowhere, table).IsOk());
    EXPECT_EQ("ORDERS", mapping(nowhere));

    table = "";
    EXPECT_FALSE(frame->mapTableNode(root, table).IsOk()) << "the root carries no node";
    EXPECT_EQ("", table);

    // With the settings reset to a default-constructed object, the same call throws FRError.
    ProjectSettings empty;
    frame->getSettings() = empty;
    table = "";
    EXPECT_THROW(frame->mapTableNode(customers, table), FRError);
}

TEST_F(MappingTest, VerificationDropsWhatTheDatabaseNoLongerHolds)
{
    AppDatabase db(schema);
    build();
    map(customers, "CUSTOMERS");  // differs in case only: stays
    map(id, "ID", true);
    map(name, "GONE");
    map(orders, "ORDERS");
    map(qty, "QTY");
    map(nowhereLeaf, "X");        // a column whose table node is not mapped
    // The schema shrinks after the mappings are stored, and only then is the database tree loaded,
    // so verification sees "Customers" without CITY and no ORDERS.
    db.tdb.run({"alter table \"Customers\" drop CITY", "drop table ORDERS"});
    frame->loadDatabaseTree(nullptr, wxString());

    // The settings may already be modified before verification, so the later check only requires
    // them to be modified afterwards.
    const bool wasModified = frame->getSettings().isModified();
    // Each dropped mapping is reported once: GONE as a column under its table, and ORDERS as a
    // table, while its child qty is cleared without a line of its own. nowhereLeaf is cleared
    // silently because its table node has no mapping.
    EXPECT_EQ("Column: Customers.GONE\nTable: ORDERS\n",
              frame->verifyMappings(root, wxTreeItemId()));
    EXPECT_EQ("CUSTOMERS", mapping(customers)) << "the stored name is not rewritten";
    EXPECT_EQ("ID*", mapping(id));
    EXPECT_EQ("", mapping(name));
    EXPECT_FALSE(tree->IsBold(name));
    EXPECT_EQ("", mapping(orders));
    EXPECT_EQ("", mapping(qty));
    EXPECT_EQ("", mapping(nowhereLeaf));
    EXPECT_TRUE(frame->getSettings().isModified() || wasModified);
    EXPECT_EQ("", frame->verifyMappings(root, wxTreeItemId())) << "nothing left to drop";
}

TEST_F(MappingTest, WithoutADatabaseTreeNothingIsDropped)
{
    build();
    map(customers, "CUSTOMERS");
    map(id, "ID", true);
    // No database tree has been loaded yet, so its root item is invalid, and verification must
    // leave every mapping in place.
    ASSERT_FALSE(frame->getDatabaseTree()->GetRootItem().IsOk());
    EXPECT_EQ("", frame->verifyMappings(root, wxTreeItemId()));
    EXPECT_EQ("CUSTOMERS", mapping(customers));
    EXPECT_EQ("ID*", mapping(id));

    // An empty database (a root, no tables) holds none of them.
    AppDatabase db({});
    frame->loadDatabaseTree(nullptr, wxString());
    // Only the table node gets a line, yet its key column id loses its mapping all the same.
    EXPECT_EQ("Table: CUSTOMERS\n", frame->verifyMappings(root, wxTreeItemId()));
    EXPECT_EQ("", mapping(id));
}

TEST_F(MappingTest, CommandsClearOrMapAndSaveTheAutomaticCopy)
{
    AppDatabase db(schema);
    frame->loadDatabaseTree(nullptr, wxString());
    build();
    frame->getSettings().setSetting("case", "1");
    // The automatic copy is deleted after each command that must write it, so each later existence
    // check sees only the newest command's write.
    const wxString copy = lastProjectPath();

    wxCommandEvent event = command(ID_MAP_AUTOMATICALLY);
    frame->OnMapAutomatically(event);
    EXPECT_EQ("ORDERS", mapping(orders));
    ASSERT_TRUE(wxFileName::FileExists(copy));
    wxRemoveFile(copy);

    // Clear mapping on a table node: its leaves go, the nested table node stays.
    tree->SelectItem(customers);
    wxCommandEvent clear = command(ID_CLEAR_MAPPING);
    frame->OnClearMapping(clear);
    EXPECT_EQ((std::vector<std::string>{"", "", "", "ORDERS", "ORDERNO*"}),
              (std::vector<std::string>{mapping(customers), mapping(id), mapping(name),
                                        mapping(orders), mapping(orderNo)}));
    EXPECT_TRUE(wxFileName::FileExists(copy));
    wxRemoveFile(copy);

    // On a leaf only the leaf; without a selection nothing.
    tree->SelectItem(orderNo);
    frame->OnClearMapping(clear);
    EXPECT_EQ("", mapping(orderNo));
    EXPECT_EQ("LINE*", mapping(line));
    wxRemoveFile(copy);
    tree->Unselect();
    frame->OnClearMapping(clear);
    EXPECT_EQ("LINE*", mapping(line));
    // With the copy removed just before, the missing file shows that clearing with no selection
    // wrote nothing.
    EXPECT_FALSE(wxFileName::FileExists(copy));

    wxCommandEvent clearAll = command(ID_CLEAR_ALL_MAPPINGS);
    frame->OnClearAllMappings(clearAll);
    for (const wxTreeItemId& item : {customers, id, orders, line, qty})
    {
        EXPECT_EQ("", mapping(item));
        EXPECT_FALSE(tree->IsBold(item));
    }
    EXPECT_TRUE(wxFileName::FileExists(copy));
}
