/*
 * Picks a table node's direct leaf children that carry node data, in tree order, and gives them
 * names from their nodes passed through makeDistinctDbIdentifiers, index for index with the
 * leaves.
 */
#include "app/NewTableColumns.h"

#include "app/DbIdentifier.h"
#include "model/NodeData.h"

#include <wx/treectrl.h>

std::vector<wxTreeItemId> columnLeaves(const wxTreeCtrl& tree, const wxTreeItemId& tableNode)
{
    std::vector<wxTreeItemId> leaves;
    wxTreeItemIdValue cookie;
    // Only direct children are visited; items without node data, or with children of their own,
    // are skipped.
    for (wxTreeItemId child = tree.GetFirstChild(tableNode, cookie); child.IsOk();
         child = tree.GetNextChild(tableNode, cookie))
    {
        // Nested table nodes become tables of their own.
        if (nodeDataOf(tree, child) && !tree.ItemHasChildren(child))
            leaves.push_back(child);
    }
    return leaves;
}

std::vector<wxString> newColumnIdentifiers(const wxTreeCtrl& tree,
                                           const std::vector<wxTreeItemId>& leaves)
{
    std::vector<wxString> names;
    for (const wxTreeItemId& leaf : leaves)
        names.push_back(nodeDataOf(tree, leaf)->name);
    return makeDistinctDbIdentifiers(names);
}
