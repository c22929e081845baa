// The mapping commands that work through a dialog of their own: the mapping of one
// table node by hand, virtual columns, master links of nested XML and the data sample.
#include "app/MainFrame.h"

#include "app/NewTableColumns.h"
#include "mapping/DataSampleWindow.h"
#include "mapping/MappingDialog.h"
#include "mapping/MappingDialogParts.h"
#include "mapping/MasterColumnDialog.h"
#include "mapping/VirtualColumnDialog.h"
#include "model/NodeData.h"

#include <wx/grid.h>
#include <wx/intl.h>

#include <vector>

namespace
{
// The nearest item at or above item that has children: the table node a command on
// item works on; a null item when there is none.
wxTreeItemId tableNodeAt(const wxTreeCtrl& tree, wxTreeItemId item)
{
    // Climbs from a leaf to its parent, and further while items have no children; a table node
    // returns itself and a null selection returns null.
    while (item.IsOk() && !tree.ItemHasChildren(item))
        item = tree.GetItemParent(item);
    return item;
}
} // namespace

void MainFrame::OnMapToDatabase(wxCommandEvent&)
{
    const wxTreeItemId tableNode = tableNodeAt(*inputTree, inputTree->GetSelection());
    NodeData* table = getNodeData(tableNode);
    if (!table)
        return;

    // Row n of the dialog is leaves[n]: rows are added and read back in this same order.
    const std::vector<wxTreeItemId> leaves = columnLeaves(*inputTree, tableNode);
    MappingDialog dialog(this, wxID_ANY, _("Map input to database"));
    dialog.setTable(table->dbName, table->name);
    for (const wxTreeItemId& leaf : leaves)
    {
        const NodeData* node = getNodeData(leaf);
        dialog.addInputColumn(node->name, node->dbName, node->isPrimaryKey());
    }
    // finishSetup must follow the last addInputColumn, as it lays the dialog out for the rows
    // added and binds the controls' handlers.
    dialog.finishSetup();
    if (dialog.ShowModal() != wxID_OK)
    {
        // "Create new..." may have changed the database tree even so.
        fillPropertiesGrid();
        return;
    }

    const wxString tableName = dialog.getTableName();
    // Choosing "[none]" stores the empty name for the table node.
    updateNodeMapping(tableNode, table, &tableName, false);
    for (size_t row = 0; row < leaves.size(); ++row)
    {
        const wxString column = dialog.getColumnName(int(row));
        // A leaf is a key only when it has a column: a row left at "[none]" with the key box
        // ticked is stored unmapped and not a key.
        updateNodeMapping(leaves[row], nullptr, &column,
                          !column.empty() && dialog.isPrimaryKey(int(row)));
    }
    fillPropertiesGrid();
    settings.markModified(inputTree);
}

void MainFrame::addMappedLeaf(const wxTreeItemId& tableNode, NodeData* node,
                              const wxString& mappedColumn)
{
    // The tree keeps node as the new item's data, appended after the table node's other children.
    const wxTreeItemId item = inputTree->AppendItem(tableNode, node->name, -1, -1, node);
    labelInputItems(item);
    updateNodeMapping(item, node, &mappedColumn, false);
    inputTree->SelectItem(item);
    inputTree->EnsureVisible(item);
    fillPropertiesGrid();
    settings.markModified(inputTree);
}

void MainFrame::OnAddVirtualColumn(wxCommandEvent&)
{
    const wxTreeItemId tableNode = tableNodeAt(*inputTree, inputTree->GetSelection());
    const NodeData* table = getNodeData(tableNode);
    if (!table)
        return;

    VirtualColumnDialog dialog(this, _("Add a virtual column to: ") + table->name,
                               defaultVirtualColumnName(*inputTree, tableNode),
                               table->getDbName(), childNames(*inputTree, tableNode));
    if (dialog.ShowModal() != wxID_OK)
        return;

    // Read before anything changes: a missing setting ends the command with no node.
    const wxString decimalSeparator = settings.getSetting("decsep");
    const wxString timestampFormat = settings.getSetting("tstmp");
    const wxString timeFormat = settings.getSetting("time");
    const wxString dateFormat = settings.getSetting("date");
    auto* node = new NodeData(dialog.getColumnName(), false, false, dateFormat, timeFormat,
                              timestampFormat, decimalSeparator);
    node->type = dialog.getVirtualType();
    // Only a specific-value column keeps the dialog's value; the others get only their type.
    if (node->type == ntVirtualValue)
        node->virtualValue = dialog.getSpecificValue();
    // includeWhenComparing is false for ntVirtualOmitted and true for every other type the dialog
    // returns.
    node->includeWhenComparing = node->type != ntVirtualOmitted;
    addMappedLeaf(tableNode, node, dialog.getMappedColumn());
}

void MainFrame::OnRemoveVirtualColumn(wxCommandEvent&)
{
    const wxTreeItemId item = inputTree->GetSelection();
    const NodeData* node = item.IsOk() ? getNodeData(item) : nullptr;
    // Only nodes that are not plain input values, such as virtual columns and master links, can be
    // removed; input fields stay.
    if (!node || node->type == ntInputValue)
        return;
    inputTree->Delete(item);
    settings.markModified(inputTree);
    someNodeMappedValid = false;
    // Not every tree control reports the selection it moves to after a deletion.
    fillPropertiesGrid();
}

void MainFrame::OnMapMasterColumns(wxCommandEvent&)
{
    const wxTreeItemId tableNode = tableNodeAt(*inputTree, inputTree->GetSelection());
    const NodeData* table = getNodeData(tableNode);
    if (!table)
        return;

    MasterColumnDialog dialog(this, _("Link master column for: ") + table->name,
                              table->getDbName(), inputTree, tableNode,
                              childNames(*inputTree, tableNode));
    if (dialog.ShowModal() != wxID_OK)
        return;

    // The link node is made from the master node the dialog returns, then renamed to the title
    // typed or proposed there.
    auto* link = new NodeData(dialog.getSelectedMaster());
    link->name = dialog.getColumnTitle();
    addMappedLeaf(tableNode, link, dialog.getMappedColumn());
}

void MainFrame::OnShowDataSample(wxCommandEvent&)
{
    wxTreeItemId item = inputTree->GetSelection();
    if (!item.IsOk())
        return;
    // Unlike tableNodeAt, this goes up one level only: a leaf shows its parent's columns.
    if (!inputTree->ItemHasChildren(item))
        item = inputTree->GetItemParent(item);
    if (!item.IsOk())
        return;
    // A table node without NodeData still shows its columns, under a title with no name.
    const NodeData* table = getNodeData(item);

    std::vector<const NodeData*> columns;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = inputTree->GetFirstChild(item, cookie); child.IsOk();
         child = inputTree->GetNextChild(item, cookie))
    {
        const NodeData* node = getNodeData(child);
        // Only input fields and master links are shown: virtual columns and nested table nodes are
        // left out.
        if (node && !inputTree->ItemHasChildren(child)
            && (node->type == ntInputValue || node->type == ntMasterLink))
            columns.push_back(node);
    }

    // The window is owned by the frame and destroys itself when closed.
    auto* window = new DataSampleWindow(
        this, _("Data sample from: ") + (table ? table->name : wxString()), columns);
    // Show comes before CentreOnParent because the first Show sets the window's size, which
    // centring must know.
    window->Show();
    window->CentreOnParent();
    window->getGrid()->SetFocus();
}
