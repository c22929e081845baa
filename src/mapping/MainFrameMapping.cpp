// Mapping of input nodes to database tables and columns: automatic matching by name,
// the check of stored mappings against the database tree, and the commands that clear
// or make mappings wholesale.
#include "app/MainFrame.h"

#include "app/ColumnItemIndex.h"
#include "database/TableColumn.h"
#include "model/NodeData.h"

// Walks the children of item and checks each stored mapping against the database tree, returning
// one report line per missing table or column, a child's own line before those of its children. A
// table node is looked up with findTableItem(name, false); a leaf is looked up among the columns
// of tableItem, the table its parent was found as, or null.
wxString MainFrame::verifyMappings(const wxTreeItemId& item, const wxTreeItemId& tableItem)
{
    // Without a database tree the metadata could not be read: that says nothing about
    // what the database holds, so no mapping is dropped for it.
    if (!databaseTree->GetRootItem().IsOk())
        return wxString();

    wxString report;
    const wxString none;
    const ColumnItemIndex columns(*databaseTree, tableItem);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = inputTree->GetFirstChild(item, cookie); child.IsOk();
         child = inputTree->GetNextChild(item, cookie))
    {
        NodeData* node = getNodeData(child);
        const bool hasChildren = inputTree->ItemHasChildren(child);
        wxTreeItemId childTable;
        // Nodes with no stored name are neither checked nor reported, but table nodes among them
        // are still walked.
        if (node && !node->dbName.empty())
        {
            bool found;
            if (hasChildren)
            {
                childTable = findTableItem(node->dbName, false);
                found = childTable.IsOk();
                if (!found)
                    report += "Table: " + node->dbName + "\n";
            }
            else
            {
                found = columns.find(node->dbName, false).IsOk();
                // A missing column gets a report line only when tableItem is a real item; its
                // mapping is dropped either way.
                if (!found && tableItem.IsOk())
                    report += "Column: " + databaseTree->GetItemText(tableItem) + "."
                        + node->dbName + "\n";
            }
            if (found)
            {
                updateNodeMapping(child, node, nullptr, false);
            }
            else
            {
                // A missing name is replaced by the empty one: e.g. a table node stored as ORDERS
                // with no such table yields "Table: ORDERS" and an empty mapping.
                updateNodeMapping(child, node, &none, false);
                settings.markModified(nullptr);
            }
        }
        // childTable stays null for an unmapped or missing table, so the leaves below are checked
        // against no table.
        if (hasChildren)
            report += verifyMappings(child, childTable);
    }
    return report;
}

// Maps every table node below item, at any depth, by its own name; leaves are left to mapTableNode
// of their parent, and a node whose table is not found is still descended into.
void MainFrame::mapNodesAutomatically(const wxTreeItemId& item)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = inputTree->GetFirstChild(item, cookie); child.IsOk();
         child = inputTree->GetNextChild(item, cookie))
    {
        if (!inputTree->ItemHasChildren(child))
            continue;
        wxString name;
        mapTableNode(child, name);
        mapNodesAutomatically(child);
    }
}

wxTreeItemId MainFrame::mapTableNode(const wxTreeItemId& item, wxString& tableName)
{
    NodeData* node = getNodeData(item);
    if (!node)
        return wxTreeItemId();
    // tableName is in-out: empty means the node's own name is tried, and it keeps the name that
    // was tried, not the database's spelling.
    if (tableName.empty())
        tableName = node->name;
    // exact is the negation of the case setting and governs both the table lookup and the leaf
    // lookups in mapLeaves.
    const bool exact = !settings.getSettingBool("case");
    const wxTreeItemId tableItem = findTableItem(tableName, exact);
    if (!tableItem.IsOk())
        return wxTreeItemId();

    // Names are stored as the database writes them.
    const wxString table = databaseTree->GetItemText(tableItem);
    updateNodeMapping(item, node, &table, false);
    mapLeaves(item, tableItem, false, exact);
    return tableItem;
}

void MainFrame::OnClearAllMappings(wxCommandEvent&)
{
    if (inputTree->GetRootItem().IsOk())
        clearMappingsRecursive(inputTree->GetRootItem());
    // The tree is marked modified even when it has no root.
    settings.markModified(inputTree);
    fillPropertiesGrid();
}

void MainFrame::OnMapAutomatically(wxCommandEvent&)
{
    if (inputTree->GetRootItem().IsOk())
        mapNodesAutomatically(inputTree->GetRootItem());
    settings.markModified(inputTree);
    fillPropertiesGrid();
}

void MainFrame::OnClearMapping(wxCommandEvent&)
{
    const wxTreeItemId item = inputTree->GetSelection();
    if (!item.IsOk() || !getNodeData(item))
        return;
    clearMapping(item);
    clearColumnMappings(item);
    fillPropertiesGrid();
    settings.markModified(inputTree);
}
