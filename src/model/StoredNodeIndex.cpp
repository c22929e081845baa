// The input-tree children by name for laying stored project nodes over the tree.
#include "model/StoredNodeIndex.h"

#include "model/NodeData.h"

#include <wx/treectrl.h>

StoredNodeIndex::Children& StoredNodeIndex::childrenOf(const wxTreeCtrl& tree,
                                                      const wxTreeItemId& parent)
{
    auto [found, isNew] = parents.try_emplace(parent.GetID());
    Children& children = found->second;
    if (!isNew)
        return children;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
         child = tree.GetNextChild(parent, cookie))
    {
        if (NodeData* data = nodeDataOf(tree, child))
            children[data->name].push_back(Named{child, data});
    }
    return children;
}

wxTreeItemId StoredNodeIndex::find(const wxTreeCtrl& tree, const wxTreeItemId& parent,
                                   const wxString& name, bool withChildren, bool attribute,
                                   const std::set<const NodeData*>& claimed)
{
    const Children& children = childrenOf(tree, parent);
    auto named = children.find(name);
    if (named == children.end())
        return wxTreeItemId();
    // Inputs hold few nodes of one name (an attribute, an element and its leaf copy),
    // so the list is short. The kind is looked at now, not when the index was made: a
    // leaf gains children when stored virtual nodes are re-created below it.
    wxTreeItemId sameKind;
    for (const Named& child : named->second)
    {
        if (child.data->xmlProperty == attribute
            && (tree.GetChildrenCount(child.item, false) > 0) == withChildren)
        {
            if (!claimed.count(child.data))
                return child.item;
            if (!sameKind.IsOk())
                sameKind = child.item;
        }
    }
    return sameKind.IsOk() ? sameKind : named->second.front().item;
}

void StoredNodeIndex::appended(const wxTreeCtrl& tree, const wxTreeItemId& parent,
                               const wxTreeItemId& item)
{
    auto found = parents.find(parent.GetID());
    if (found == parents.end())
        return;  // indexed with everything else on its first look-up
    if (NodeData* data = nodeDataOf(tree, item))
        found->second[data->name].push_back(Named{item, data});
}
