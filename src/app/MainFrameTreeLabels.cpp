// The input tree's pictures and labels: what the analysis learned about each node,
// in padded columns, and bold text while the node is mapped.
#include "app/MainFrame.h"

#include "database/NewColumnRule.h"
#include "model/NodeData.h"
#include "toolkit/TreeImages.h"

#include <wx/intl.h>

namespace
{
const size_t secondColumnWidth = 16;

wxString padded(const wxString& text, size_t width)
{
    if (text.length() >= width)
        return text;
    return text + wxString(' ', width - text.length());
}

// Name filled to nameWidth, one blank, the second column filled to 16, one blank,
// the third column; longer texts are not cut.
wxString columnLabel(size_t nameWidth, const wxString& name, const wxString& second,
                     const wxString& third)
{
    return padded(name, nameWidth) + ' ' + padded(second, secondColumnWidth) + ' ' + third;
}
} // namespace

void MainFrame::setInputItemImage(const wxTreeItemId& item, const NodeData* node)
{
    int image = treeImageColumn;
    if (!node)
        image = treeImageRoot;
    else if (inputTree->ItemHasChildren(item))
        image = treeImageTable;
    else if (node->type == ntMasterLink)
        image = treeImageMasterLink;
    else if (node->isPrimaryKey())
        image = treeImagePrimaryKey;
    else if (node->type != ntInputValue)
        image = treeImageVirtual;
    inputTree->SetItemImage(item, image);
}

void MainFrame::labelInputItems(const wxTreeItemId& item)
{
    if (NodeData* node = getNodeData(item))
    {
        // Labels are built from the node, never from the item's current text, so that
        // relabelling a tree gives the same labels again.
        const size_t nameWidth = size_t(longestNodeName) + 2;
        setInputItemImage(item, node);
        wxString label;
        if (inputTree->ItemHasChildren(item))
        {
            label = columnLabel(nameWidth, node->name, "TABLE",
                                wxString::Format("%d records", int(node->valueCount)));
        }
        else if (node->type == ntInputValue)
        {
            const NodeData* parent = getNodeData(inputTree->GetItemParent(item));
            const double nullPercent = node->getNullPercent(parent);
            const wxString nulls = nullPercent == 0
                ? wxString("NOT NULL")
                : wxString::Format("%0.2f%% nulls", nullPercent);
            label = columnLabel(nameWidth, node->name,
                                node->getSqlType(false, newTextColumnRule()), nulls);
        }
        else
        {
            wxString value;
            if (node->type == ntVirtualValue)
                value = node->virtualValue;
            else if (node->type == ntMasterLink && node->masterNode)
                value = _("[link: ") + node->masterNode->name + "]";
            label = columnLabel(nameWidth, node->name, _("[virtual]"), value);
        }
        inputTree->SetItemText(item, label);
        // Nodes laid over the tree from a stored project arrive mapped: show them so.
        inputTree->SetItemBold(item, !node->dbName.empty());
    }

    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = inputTree->GetFirstChild(item, cookie); child.IsOk();
         child = inputTree->GetNextChild(item, cookie))
        labelInputItems(child);
}

void MainFrame::updateNodeMapping(const wxTreeItemId& item, NodeData* node,
                                  const wxString* name, bool primaryKey)
{
    if (!node)
        node = getNodeData(item);
    if (!node)
        return;
    someNodeMappedValid = false;
    if (name)
        node->setDbName(*name, primaryKey);
    // Bold follows what the node holds after the change: a name that unmaps the node
    // (the "[none]" choice) must not leave it bold.
    inputTree->SetItemBold(item, !node->dbName.empty());
    setInputItemImage(item, node);
}
