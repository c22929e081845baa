#pragma once

// Finds the input-tree item a stored project node is laid over. The children of each
// parent item are indexed by name the first time a stored node is looked up under it,
// so that a load costs one pass over the tree however many columns a table has.

#include <wx/string.h>
#include <wx/treebase.h>

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

class NodeData;
class wxTreeCtrl;

class StoredNodeIndex
{
public:
    // The child of parent that a stored node of that name and kind (with or without
    // children; attribute or element) is laid over. Preferred is a node of the same
    // kind that claimed does not hold, so that an element and the leaf copy the XML
    // analysis makes of it, or two columns of one name, each get back their own
    // options; then the first node of the same kind, so that two stored nodes of one
    // name that the input has once come back as that one node; then the first node of
    // that name. Children without NodeData are passed over. None when no child has
    // the name.
    wxTreeItemId find(const wxTreeCtrl& tree, const wxTreeItemId& parent, const wxString& name,
                      bool withChildren, bool attribute,
                      const std::set<const NodeData*>& claimed);

    // Tells the index that item has just been appended as the last child of parent.
    void appended(const wxTreeCtrl& tree, const wxTreeItemId& parent, const wxTreeItemId& item);

private:
    struct Named
    {
        wxTreeItemId item;
        NodeData* data;
    };
    // The children of one parent with NodeData, by name, each list in tree order.
    using Children = std::unordered_map<wxString, std::vector<Named>>;

    Children& childrenOf(const wxTreeCtrl& tree, const wxTreeItemId& parent);

    std::map<wxTreeItemIdValue, Children> parents;
};
