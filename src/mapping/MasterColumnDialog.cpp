/*
 * Builds the dialog that links a column of an ancestor table node to a column of the current
 * table. Its tree shows a copy of the input tree's path from the root down to the current node's
 * parent, with each level's input-value leaves; selecting a leaf proposes its name as the title
 * until the user types another. The Create link button is enabled only for a non-empty title and a
 * selected leaf, and closes the dialog only when the title is not already a child name of the
 * table node.
 */
#include "mapping/MasterColumnDialog.h"

#include "mapping/MappingDialogParts.h"
#include "model/NodeData.h"
#include "toolkit/TreeImages.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

MasterColumnDialog::MasterColumnDialog(wxWindow* parent, const wxString& title,
                                       const wxString& mappedTable, wxTreeCtrl* inputTree,
                                       const wxTreeItemId& tableNode,
                                       const wxArrayString& takenNames)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER),
      takenNames(takenNames)
{
    panel = new wxPanel(this);
    titleLabel = new wxStaticText(panel, wxID_ANY, _("Column title in tree"));
    titleText = new wxTextCtrl(panel, wxID_ANY, wxEmptyString);
    columnLabel = new wxStaticText(panel, wxID_ANY, _("Map to database table column"));
    columnChoice = new wxChoice(panel, wxID_ANY);
    masterLabel = new wxStaticText(panel, wxID_ANY, _("Master column"));
    masterTree = new wxTreeCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxBORDER_SUNKEN | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
    helpText = new wxStaticText(panel, wxID_ANY,
        _("In nested XML files, data from master tables is usually not repeated in the "
          "detail. However, in order to insert record in the database table, you need the "
          "value of the foreign key column that references the primary key in the master "
          "table.\n\nThis option allows you to map columns of the parent nodes in XML file "
          "to database table columns on the current level."));
    helpText->Wrap(600);
    createButton = new wxButton(panel, wxID_OK, _("Cr&eate link"));
    cancelButton = new wxButton(panel, wxID_CANCEL, _("&Cancel"));

    // The column choice lists the mapped table's columns after "[none]", with nothing selected.
    fillColumnChoice(columnChoice, mappedTable);

    masterTree->SetMinSize(wxSize(100, 250));
    masterTree->SetFont(wxFont(9, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                               wxFONTWEIGHT_NORMAL));
    assignTreeImageList(masterTree);
    // initial is the last input leaf copied from the table node's parent, or null when that parent
    // has none.
    const wxTreeItemId initial = fillMasterTree(inputTree, masterTree, tableNode, false);
    if (initial.IsOk())
    {
        masterTree->SelectItem(initial);
        takeTitleFrom(initial);
    }
    else
    {
        // The tree control selects a new root by itself.
        masterTree->Unselect();
    }

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(titleLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(titleText, 1, wxEXPAND | wxALL, 5);
    grid->Add(columnLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(columnChoice, 1, wxEXPAND | wxALL, 5);


    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(grid, 0, wxEXPAND);
    inner->Add(masterLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    inner->Add(masterTree, 1, wxEXPAND | wxALL, 5);
    inner->Add(30, 15);
    inner->Add(helpText, 0, wxALL, 5);
    inner->Add(20, 20);
    inner->Add(rightAlignedButtons({createButton, cancelButton}), 0, wxEXPAND);

    layoutInPanel(this, panel, inner, 5);

    createButton->Bind(wxEVT_UPDATE_UI, &MasterColumnDialog::OnUpdateCreateLink, this);
    createButton->Bind(wxEVT_BUTTON, &MasterColumnDialog::OnCreateLink, this);
    masterTree->Bind(wxEVT_TREE_SEL_CHANGED, &MasterColumnDialog::OnTreeSelChanged, this);
}

MasterColumnDialog::~MasterColumnDialog() = default;

wxTreeItemId MasterColumnDialog::fillMasterTree(wxTreeCtrl* source, wxTreeCtrl* target,
                                                const wxTreeItemId& item, bool includeItem)
{
    // Recursing up to the root, builds the copy top down and returns the item to select. Example:
    // root R with leaf a and table T, T with leaf b and the table node U: called for U, it adds R,
    // then a and T under R, then b under T, and returns b; U itself and its leaves are not copied.
    const wxTreeItemId parent = source->GetItemParent(item);
    if (!parent.IsOk())
    {
        return target->AddRoot(source->GetItemText(item), treeImageRoot, treeImageRoot);
    }

    const wxTreeItemId parentCopy = fillMasterTree(source, target, parent, true);
    wxTreeItemId lastLeaf;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = source->GetFirstChild(parent, cookie); child.IsOk();
         child = source->GetNextChild(parent, cookie))
    {
        if (source->ItemHasChildren(child))
            continue;
        NodeData* node = nodeDataOf(*source, child);
        // Virtual columns, links and items without NodeData are not offered as masters.
        if (!node || node->type != ntInputValue)
            continue;
        const int image = source->GetItemImage(child);
        // Each copy gets new NodeData made from the source's; getSelectedMaster and takeTitleFrom
        // read its masterNode.
        lastLeaf = target->AppendItem(parentCopy, source->GetItemText(child), image, image,
                                      new NodeData(node));
    }
    if (!includeItem)
        return lastLeaf;
    const int image = source->GetItemImage(item);
    // The ancestor's own copy comes after its level's leaves, so its branch follows them.
    return target->AppendItem(parentCopy, source->GetItemText(item), image, image,
                              new NodeData(nodeDataOf(*source, item)));
}

wxString MasterColumnDialog::getColumnTitle() const
{
    return titleText->GetValue();
}

wxString MasterColumnDialog::getMappedColumn() const
{
    return chosenEntry(columnChoice);
}

NodeData* MasterColumnDialog::getSelectedMaster() const
{
    const wxTreeItemId item = masterTree->GetSelection();
    const NodeData* copy = item.IsOk() ? nodeDataOf(*masterTree, item) : nullptr;
    // Returns the copy's masterNode, not the copy, which belongs to this dialog's tree.
    return copy ? copy->masterNode : nullptr;
}

void MasterColumnDialog::takeTitleFrom(const wxTreeItemId& item)
{
    const NodeData* copy = item.IsOk() ? nodeDataOf(*masterTree, item) : nullptr;
    if (!copy || !copy->masterNode)
        return;
    automaticTitle = copy->masterNode->name;
    // ChangeValue sets the text without a change event, and automaticTitle records what was
    // proposed.
    titleText->ChangeValue(automaticTitle);
}

void MasterColumnDialog::OnTreeSelChanged(wxTreeEvent& event)
{
    // A title the user typed survives every later selection.
    if (titleText->GetValue() != automaticTitle)
        return;
    takeTitleFrom(event.GetItem());
}

void MasterColumnDialog::OnUpdateCreateLink(wxUpdateUIEvent& event)
{
    const wxTreeItemId item = masterTree->GetSelection();
    // Nodes with children cannot be masters, so only a selected leaf with a non-empty title
    // enables the button.
    event.Enable(!titleText->GetValue().empty() && item.IsOk()
                 && !masterTree->ItemHasChildren(item));
}

void MasterColumnDialog::OnCreateLink(wxCommandEvent& event)
{
    // The dialog stays open on a title that is taken; otherwise the button ends it.
    if (!getColumnTitle().empty() && confirmUnusedName(this, getColumnTitle(), takenNames))
        event.Skip();
}
