// Virtual columns: the proposed name, the dialog, the node the command adds, the
// refusal of a name the table node already holds, and the removal command.
#include "MappingFixture.h"
#include "MessageBoxCapture.h"

#include "database/FRError.h"
#include "mapping/VirtualColumnDialog.h"
#include "model/ProjectFile.h"
#include "toolkit/TreeImages.h"

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace
{
// Adds to the mapping fixture the items the tests select and inspect. They stay invalid ids until
// a test calls buildOrders, so every test that uses them builds the tree first.
class VirtualColumnTest : public MappingFixture
{
protected:
    // orders (mapped to ORDERS) with the leaves id and name, and a nested table node.
    void buildOrders()
    {
        // orders gets three values per leaf and lines gets two, matching the counts passed to
        // recordNode.
        orders = add(root, recordNode("orders", 3));
        id = add(orders, valueNode("id", {"1", "2", "3"}));
        add(orders, valueNode("name", {"a", "b", "c"}));
        // The nested record node is a child of orders just as the leaves are, so its name "lines"
        // counts when a new column's name is checked.
        nested = add(orders, recordNode("lines", 2));
        add(nested, valueNode("qty", {"1", "2"}));
        // Mapping orders to ORDERS is what lets the dialog list that table's columns; the unmapped
        // test clears it again with an empty name.
        nodeOf(orders)->setDbName("ORDERS", false);
    }

    // Every entry of the choice in order, the leading "[none]" included, so a test can compare the
    // whole list at once.
    std::vector<wxString> choiceEntries(wxChoice* choice)
    {
        std::vector<wxString> entries;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            entries.push_back(choice->GetString(i));
        return entries;
    }

    // id is the leaf "id"; selecting it shows the add command works on the leaf's table node, as
    // the dialog title naming orders confirms.
    wxTreeItemId orders, id, nested;
};
} // namespace

// The proposed name is "Virtual" with the lowest number whose name no leaf of the table node
// equals exactly. For {"Virtual2", "Virtual1"}, 1 and 2 are taken, so the answer is Virtual3
// whatever the order; for {"Virtual2"} alone, 1 is still free.
TEST_F(VirtualColumnTest, DefaultNameIsTheFirstVirtualNumberNoLeafBears)
{
    struct Case
    {
        std::vector<const char*> leaves;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "Virtual1"},
        {{"Virtual1", "Virtual2"}, "Virtual3"},
        {{"Virtual2", "Virtual1"}, "Virtual3"},
        {{"Virtual2"}, "Virtual1"},
        {{"virtual1"}, "Virtual1"},   // letter case counts
        {{"Virtual1 "}, "Virtual1"},  // so does a trailing blank
    };
    for (const Case& c : cases)
    {
        // The root is emptied each round so leaves from an earlier case cannot take a number.
        tree->DeleteChildren(root);
        const wxTreeItemId table = add(root, recordNode("t", 0));
        // The leaf "x" is present in every case and shows that a name outside the Virtual pattern
        // never shifts the number.
        add(table, valueNode("x"));
        for (const char* leaf : c.leaves)
            add(table, valueNode(leaf));
        // Streaming the leaf count names the failing case, since the cases have no title.
        EXPECT_EQ(c.expected, defaultVirtualColumnName(*tree, table)) << c.leaves.size();
    }

    // Only the table node's own leaves count: not a nested table node of that name,
    // nor a leaf of another table node.
    tree->DeleteChildren(root);
    const wxTreeItemId table = add(root, recordNode("t", 0));
    // A nested table node named Virtual1 and its leaf Virtual2 are both ignored, so Virtual1 is
    // still proposed.
    const wxTreeItemId nestedTable = add(table, recordNode("Virtual1", 0));
    add(nestedTable, valueNode("Virtual2"));
    EXPECT_EQ("Virtual1", defaultVirtualColumnName(*tree, table));
}

TEST_F(VirtualColumnTest, DialogOffersTheExactTablesColumnsAndStartsWithNone)
{
    // The quoted "Orders" is a separate table from ORDERS, and its column X must not appear in the
    // choice.
    connect({"create table ORDERS (ID integer not null primary key, A varchar(5), B integer)",
             "create table \"Orders\" (X integer)"});
    buildOrders();
    tree->SelectItem(id);
    // With the last project file removed, a later FileExists check shows whether the command saved
    // the project.
    removeLastProject();

    wxTEST_DIALOG(frame->OnAddVirtualColumn(command),
                  Drive<VirtualColumnDialog>([&](VirtualColumnDialog* d) {
                      EXPECT_EQ("Add a virtual column to: orders", d->GetTitle());
                      EXPECT_EQ("Virtual1", d->getColumnName());
                      // Key columns first, then the others; "Orders" is another table.
                      EXPECT_EQ((std::vector<wxString>{"[none]", "ID", "A", "B"}),
                                choiceEntries(d->getColumnChoice()));
                      // No column is chosen at first, and the none radio is the default choice.
                      EXPECT_EQ(wxNOT_FOUND, d->getColumnChoice()->GetSelection());
                      EXPECT_TRUE(d->getNoneRadio()->GetValue());
                      // The enabled state is read as the update-UI handlers set it. The value
                      // field is off while the none radio is chosen, Add goes off once the name is
                      // empty, and the specific-value radio turns the value field back on.
                      EXPECT_FALSE(enabledByUpdateUi(d->getValueControl()));
                      EXPECT_TRUE(enabledByUpdateUi(d->getAddButton()));
                      d->getNameControl()->SetValue("");
                      EXPECT_FALSE(enabledByUpdateUi(d->getAddButton()));
                      d->getSpecificRadio()->SetValue(true);
                      EXPECT_TRUE(enabledByUpdateUi(d->getValueControl()));
                      return wxID_CANCEL;
                  }));
    // Cancel changes nothing.
    EXPECT_EQ((std::vector<wxString>{"id", "name", "lines"}), childNamesOf(orders));
    // No file means cancelling also saved nothing.
    EXPECT_FALSE(wxFileName::FileExists(lastProjectPath()));
}

TEST_F(VirtualColumnTest, ConfirmedDialogAddsAMappedNodeWithTheProjectFormats)
{
    connect({"create table ORDERS (ID integer not null primary key, SOURCE varchar(5))"});
    buildOrders();
    // Here the table node itself is selected, not one of its leaves.
    tree->SelectItem(orders);
    removeLastProject();

    struct Case
    {
        const char* name;
        std::function<void(VirtualColumnDialog*)> choose;
        NodeType type;
        const char* value;
        bool included;
    };
    const Case cases[] = {
        {"fixed", [](VirtualColumnDialog* d) { d->getSpecificRadio()->SetValue(true);
                                                d->getValueControl()->SetValue("N/A"); },
         ntVirtualValue, "N/A", true},
        {"empty fixed", [](VirtualColumnDialog* d) { d->getSpecificRadio()->SetValue(true); },
         ntVirtualValue, "", true},
        // Text typed beside the value and then left behind is not kept.
        {"null", [](VirtualColumnDialog* d) { d->getValueControl()->SetValue("x");
                                               d->getNullRadio()->SetValue(true); },
         ntVirtualNull, "", true},
        {"omitted", [](VirtualColumnDialog*) {}, ntVirtualOmitted, "", false},
    };
    // Each case appends one more node, and the case names differ, so no case is refused as a
    // duplicate of an earlier one.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tree->SelectItem(orders);
        wxTEST_DIALOG(frame->OnAddVirtualColumn(command),
                      Drive<VirtualColumnDialog>([&](VirtualColumnDialog* d) {
                          d->getNameControl()->SetValue(c.name);
                          // Index 2 is SOURCE because the entries are [none], ID, SOURCE.
                          d->getColumnChoice()->SetSelection(2);  // SOURCE
                          // The case's choice runs after the name and column are set. "omitted"
                          // touches nothing, so the default none radio gives ntVirtualOmitted,
                          // which is left out of comparing.
                          c.choose(d);
                          return wxID_OK;
                      }));
        // The newest node is the last child, since every case appends.
        const wxTreeItemId added = childrenOf(orders).back();
        const NodeData* node = nodeOf(added);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(c.name, node->name);
        EXPECT_EQ(c.type, node->type);
        EXPECT_EQ(c.value, node->virtualValue);
        EXPECT_EQ(c.included, node->includeWhenComparing);
        EXPECT_EQ("SOURCE", node->dbName);
        // SOURCE is not the key, so the added node is not a primary key either.
        EXPECT_FALSE(node->isPrimaryKey());
        // The project's formats; NULL and trim off whatever the project says.
        EXPECT_EQ("%Y-%m-%d", node->dateFormat);
        EXPECT_EQ("%H:%M:%S", node->timeFormat);
        EXPECT_EQ("%Y-%m-%d %H:%M:%S", node->timestampFormat);
        EXPECT_EQ(",", node->decimalSeparator);
        EXPECT_FALSE(node->treatEmptyAsNull);
        EXPECT_FALSE(node->trim);
        // Shown, mapped and saved.
        EXPECT_EQ(added, tree->GetSelection());
        // Bold marks a mapped node; the unmapped column in the refusal test is not bold.
        EXPECT_TRUE(tree->IsBold(added));
        EXPECT_EQ(treeImageVirtual, tree->GetItemImage(added));
        EXPECT_TRUE(tree->GetItemText(added).Contains("[virtual]"));
        // For the empty cases this holds trivially, since any text contains the empty string.
        EXPECT_TRUE(tree->GetItemText(added).Contains(c.value));
        EXPECT_TRUE(frame->getSettings().isModified());
        EXPECT_TRUE(wxFileName::FileExists(lastProjectPath()));
    }
}

TEST_F(VirtualColumnTest, ANameTheTableNodeHoldsIsRefusedAndTheDialogStaysOpen)
{
    connect({});
    buildOrders();
    tree->SelectItem(id);
    // The captures are consumed in order: first for the refused "name", second for the refused
    // "lines".
    ShownMessageBox first, second;
    wxTEST_DIALOG(frame->OnAddVirtualColumn(command),
                  Drive<VirtualColumnDialog>([&](VirtualColumnDialog* d) {
                      // An input column, and a nested table node: both are children
                      // that the project loader would match by this name.
                      d->getNameControl()->SetValue("name");
                      // A refused name shows a message box and stops the click from reaching the
                      // dialog, so it stays open for the next try.
                      EXPECT_FALSE(clickReachesDialog(d, d->getAddButton()));
                      d->getNameControl()->SetValue("lines");
                      EXPECT_FALSE(clickReachesDialog(d, d->getAddButton()));
                      // Names are compared exactly, as the loader compares them.
                      d->getNameControl()->SetValue("Name");
                      EXPECT_TRUE(clickReachesDialog(d, d->getAddButton()));
                      return wxID_OK;
                  }),
                  CaptureMessageBox(first), CaptureMessageBox(second));
    EXPECT_EQ("Duplicate name", first.caption);
    EXPECT_TRUE(first.message.Contains("\"name\""));
    EXPECT_TRUE(second.message.Contains("\"lines\""));
    // "Name" is appended after the existing children, which are unchanged.
    EXPECT_EQ((std::vector<wxString>{"id", "name", "lines", "Name"}), childNamesOf(orders));
    // The unmapped choice and nothing chosen give an unmapped column.
    EXPECT_TRUE(nodeOf(childrenOf(orders).back())->dbName.empty());
    EXPECT_FALSE(tree->IsBold(childrenOf(orders).back()));
}

TEST_F(VirtualColumnTest, UnmappedTableNodeOffersOnlyNoneAndAMissingSettingAddsNothing)
{
    connect({"create table ORDERS (ID integer)"});
    buildOrders();
    // With orders unmapped, only the "[none]" entry remains, as the dialog's count of one shows.
    nodeOf(orders)->setDbName("", false);
    tree->SelectItem(orders);
    // Only decsep and an empty tstmp are set. Confirming then throws FRError, and the unchanged
    // child list shows the throw comes before any node is added.
    ProjectSettings bare;
    bare.setSetting("decsep", ".");
    bare.setSetting("tstmp", "");
    frame->getSettings() = bare;
    EXPECT_THROW(wxTEST_DIALOG(frame->OnAddVirtualColumn(command),
                               Drive<VirtualColumnDialog>([&](VirtualColumnDialog* d) {
                                   EXPECT_EQ(1u, d->getColumnChoice()->GetCount());
                                   return wxID_OK;
                               })),
                 FRError);
    EXPECT_EQ((std::vector<wxString>{"id", "name", "lines"}), childNamesOf(orders));
}

TEST_F(VirtualColumnTest, RemoveTakesVirtualColumnsAndLinksButNeverInputValues)
{
    buildOrders();
    auto* virtualNode = valueNode("v");
    virtualNode->type = ntVirtualValue;
    const wxTreeItemId virtualItem = add(orders, virtualNode);
    // A NodeData built from id's data serves as the link. It is renamed so the child list tells it
    // apart.
    const wxTreeItemId link = add(orders, new NodeData(nodeOf(id)));
    tree->SetItemText(link, "link");
    nodeOf(link)->name = "link";

    removeLastProject();
    tree->SelectItem(id);
    // With the input leaf id selected, the command removes nothing and saves nothing. The five
    // children are id, name, lines, v and link.
    frame->OnRemoveVirtualColumn(command);
    EXPECT_EQ(5u, childrenOf(orders).size());
    EXPECT_FALSE(wxFileName::FileExists(lastProjectPath()));

    tree->SelectItem(virtualItem);
    frame->OnRemoveVirtualColumn(command);
    tree->SelectItem(link);
    frame->OnRemoveVirtualColumn(command);
    EXPECT_EQ((std::vector<wxString>{"id", "name", "lines"}), childNamesOf(orders));
    EXPECT_TRUE(wxFileName::FileExists(lastProjectPath()));

    tree->Unselect();
    // With nothing selected, the command changes nothing.
    frame->OnRemoveVirtualColumn(command);
    EXPECT_EQ(3u, childrenOf(orders).size());
}
