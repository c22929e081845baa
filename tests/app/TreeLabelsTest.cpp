// Input-tree labels, pictures and boldness: what the user reads off each node.
#include "InputTreeFixture.h"

#include "toolkit/TreeImages.h"

#include <wx/intl.h>

namespace
{
wxString blanks(int n) { return wxString(' ', n); }
} // namespace

class TreeLabels : public InputTreeFixture
{
};

TEST_F(TreeLabels, ColumnsArePaddedToTheLongestNameAndTypeWidth)
{
    // Names Id, Name, Description: the longest has 11 characters, so names fill 13.
    frame->setLongestNodeName(11);
    wxTreeItemId records = add(root, recordNode("orders.csv", 8));
    wxTreeItemId id = add(records, valueNode("Id", {"1", "2", "3", "4", "5", "6", "7", "8"}));
    wxTreeItemId name = add(records, valueNode("Name", {"Ann", "Bob", "Cy", "Di", "Ed"}));
    wxTreeItemId text = add(records, valueNode("Description",
                                               {"a", "b", "", "c", " ", "d", "e", "f"}));
    wxTreeItemId textNull = add(records, valueNode("Note", {"a", "b", "", "c", " ", "d", "e", "f"},
                                                   true));
    frame->labelInputItems(root);

    EXPECT_EQ("root", tree->GetItemText(root));  // no node: keeps its text
    EXPECT_EQ("orders.csv" + blanks(3 + 1) + "TABLE" + blanks(11 + 1) + "8 records",
              tree->GetItemText(records));
    EXPECT_EQ("Id" + blanks(12) + "integer" + blanks(10) + "NOT NULL", tree->GetItemText(id));
    EXPECT_EQ("Name" + blanks(10) + "varchar(3)" + blanks(7) + "37.50% nulls",
              tree->GetItemText(name));
    // Blank values of a text column that keeps blanks count as present.
    EXPECT_EQ("Description" + blanks(3) + "varchar(1)" + blanks(7) + "NOT NULL",
              tree->GetItemText(text));
    // Empty as NULL: the empty value is NULL, the untrimmed blank is stored as it is.
    EXPECT_EQ("Note" + blanks(10) + "varchar(1)" + blanks(7) + "12.50% nulls",
              tree->GetItemText(textNull));
}

TEST_F(TreeLabels, RecordCountsTinySharesAndLongTexts)
{
    frame->setLongestNodeName(4);
    wxTreeItemId big = add(root, recordNode("rows", 250));
    wxTreeItemId leaf = add(big, valueNode("Qty", std::vector<wxString>(249, "7")));
    wxTreeItemId huge = add(root, recordNode("many", 100000));
    wxTreeItemId rare = add(huge, valueNode("LongerThanWidth", std::vector<wxString>(99999, "x")));
    frame->labelInputItems(root);

    EXPECT_EQ("rows" + blanks(2 + 1) + "TABLE" + blanks(12) + "250 records", tree->GetItemText(big));
    EXPECT_EQ("Qty" + blanks(4) + "integer" + blanks(10) + "0.40% nulls", tree->GetItemText(leaf));
    // A name longer than the width is not cut, and a share too small to show reads 0.00.
    EXPECT_EQ("LongerThanWidth varchar(1)" + blanks(7) + "0.00% nulls", tree->GetItemText(rare));
}

TEST_F(TreeLabels, VirtualColumnsAndLinksShowTheirValueOrMaster)
{
    frame->setLongestNodeName(8);
    NodeData* orderNode = recordNode("Order", 3);
    wxTreeItemId order = add(root, orderNode);
    wxTreeItemId lines = add(order, recordNode("Line", 5));

    NodeData* fixed = valueNode("Virtual1");
    fixed->type = ntVirtualValue;
    fixed->virtualValue = "N/A";
    wxTreeItemId fixedItem = add(lines, fixed);

    NodeData* nullColumn = valueNode("Virtual2");
    nullColumn->type = ntVirtualNull;
    wxTreeItemId nullItem = add(lines, nullColumn);

    auto* link = new NodeData(orderNode);
    link->name = "OrderRef";
    wxTreeItemId linkItem = add(lines, link);

    auto* orphan = new NodeData(nullptr);
    orphan->name = "Orphan";
    wxTreeItemId orphanItem = add(lines, orphan);

    frame->labelInputItems(root);
    const wxString virtualColumn = _("[virtual]") + blanks(16 - 9 + 1);
    EXPECT_EQ("Virtual1" + blanks(3) + virtualColumn + "N/A", tree->GetItemText(fixedItem));
    EXPECT_EQ("Virtual2" + blanks(3) + virtualColumn, tree->GetItemText(nullItem));
    EXPECT_EQ("OrderRef" + blanks(3) + virtualColumn + "[link: Order]", tree->GetItemText(linkItem));
    EXPECT_EQ("Orphan" + blanks(5) + virtualColumn, tree->GetItemText(orphanItem));
}

TEST_F(TreeLabels, RelabellingGivesTheSameLabelsAgain)
{
    frame->setLongestNodeName(5);
    wxTreeItemId records = add(root, recordNode("file", 2));
    wxTreeItemId column = add(records, valueNode("Price", {"1.25", "7"}));
    frame->labelInputItems(root);
    const wxString recordLabel = tree->GetItemText(records);
    const wxString columnLabel = tree->GetItemText(column);
    EXPECT_EQ("Price" + blanks(3) + "decimal(18,2)" + blanks(4) + "NOT NULL", columnLabel);

    // Adding a virtual column relabels the whole tree again.
    NodeData* added = valueNode("Extra");
    added->type = ntVirtualOmitted;
    add(records, added);
    frame->labelInputItems(root);
    frame->labelInputItems(root);
    EXPECT_EQ(recordLabel, tree->GetItemText(records));
    EXPECT_EQ(columnLabel, tree->GetItemText(column));
}

TEST_F(TreeLabels, PictureByKindOfNode)
{
    wxTreeItemId table = add(root, recordNode("table", 1));
    wxTreeItemId plain = add(table, valueNode("plain", {"x"}));
    NodeData* keyNode = valueNode("key", {"1"});
    keyNode->setDbName("ID", true);
    wxTreeItemId key = add(table, keyNode);
    NodeData* virtualNode = valueNode("virtual");
    virtualNode->type = ntVirtualValue;
    wxTreeItemId virtualItem = add(table, virtualNode);
    auto* linkNode = new NodeData(nodeOf(table));
    linkNode->name = "link";
    linkNode->setDbName("ORDER_ID", true);  // a key link still shows as a link
    wxTreeItemId link = add(table, linkNode);
    frame->labelInputItems(root);

    EXPECT_EQ(-1, tree->GetItemImage(root)) << "the root has no node and is left as it is";
    EXPECT_EQ(treeImageTable, tree->GetItemImage(table));
    EXPECT_EQ(treeImageColumn, tree->GetItemImage(plain));
    EXPECT_EQ(treeImagePrimaryKey, tree->GetItemImage(key));
    EXPECT_EQ(treeImageVirtual, tree->GetItemImage(virtualItem));
    EXPECT_EQ(treeImageMasterLink, tree->GetItemImage(link));

    frame->setInputItemImage(root, nullptr);
    EXPECT_EQ(treeImageRoot, tree->GetItemImage(root));
}

TEST_F(TreeLabels, MappingChangesBoldnessAndPictureButNotTheLabel)
{
    wxTreeItemId table = add(root, recordNode("table", 1));
    wxTreeItemId column = add(table, valueNode("Id", {"1"}));
    frame->labelInputItems(root);
    const wxString label = tree->GetItemText(column);

    const wxString id = "ID";
    frame->updateNodeMapping(column, nullptr, &id, true);
    EXPECT_TRUE(tree->IsBold(column));
    EXPECT_EQ(treeImagePrimaryKey, tree->GetItemImage(column));
    EXPECT_EQ("ID", nodeOf(column)->getDbName());
    EXPECT_EQ(label, tree->GetItemText(column));

    // No name given: the node stays as it is.
    frame->updateNodeMapping(column, nullptr, nullptr, false);
    EXPECT_TRUE(tree->IsBold(column));
    EXPECT_TRUE(nodeOf(column)->isPrimaryKey());

    const wxString empty;
    frame->updateNodeMapping(column, nodeOf(column), &empty, false);
    EXPECT_FALSE(tree->IsBold(column));
    EXPECT_EQ(treeImageColumn, tree->GetItemImage(column));

    // The "[none]" choice unmaps the node, so the item must not turn bold.
    const wxString table_ = "ORDERS";
    frame->updateNodeMapping(table, nullptr, &table_, false);
    EXPECT_TRUE(tree->IsBold(table));
    const wxString none = _("[none]");
    frame->updateNodeMapping(table, nullptr, &none, false);
    EXPECT_TRUE(nodeOf(table)->getDbName().empty());
    EXPECT_FALSE(tree->IsBold(table));
    EXPECT_EQ(treeImageTable, tree->GetItemImage(table));

    // An item without a node is left alone.
    frame->updateNodeMapping(root, nullptr, &id, true);
    EXPECT_FALSE(tree->IsBold(root));
}

TEST_F(TreeLabels, StoredMappingsShowBoldOnceLabelled)
{
    wxTreeItemId table = add(root, recordNode("table", 1));
    NodeData* mapped = valueNode("Id", {"1"});
    mapped->dbName = "ID";
    wxTreeItemId column = add(table, mapped);
    wxTreeItemId unmapped = add(table, valueNode("Other", {"1"}));
    frame->labelInputItems(root);
    EXPECT_TRUE(tree->IsBold(column));
    EXPECT_FALSE(tree->IsBold(unmapped));
    EXPECT_FALSE(tree->IsBold(table));
}

// A NULL share lies between 0 and 100, whatever the counts: a node with more values
// than its parent has records (counted from two files, or an element met twice in a
// record) is present in every record.
TEST_F(TreeLabels, ANullShareNeverFallsOutsideNoneAndAll)
{
    frame->setLongestNodeName(4);
    const wxTreeItemId rows = add(root, recordNode("rows", 2));
    const wxTreeItemId more = add(rows, valueNode("More", {"1", "2", "3", "4"}));
    const wxTreeItemId none = add(rows, valueNode("None", {"", ""}, true));
    frame->labelInputItems(root);
    EXPECT_EQ("More" + blanks(3) + "integer" + blanks(10) + "NOT NULL", tree->GetItemText(more));
    EXPECT_EQ(0, nodeOf(more)->getNullPercent(nodeOf(rows)));
    EXPECT_EQ("None" + blanks(3) + "varchar(1)" + blanks(7) + "100.00% nulls",
              tree->GetItemText(none));
}
