#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/treebase.h>

class NodeData;
class wxButton;
class wxChoice;
class wxCommandEvent;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;
class wxUpdateUIEvent;

// Chooses the master of a new link column for a table node of nested XML: a value
// leaf of one of the node's ancestors, shown in a copy of the input tree's path down
// to the node, together with the link's title in the input tree and the table column
// it fills. The title follows the chosen master until the user types one of their
// own. A title that a child of the table node already bears is refused, and the
// dialog stays open.
class MasterColumnDialog : public wxDialog
{
public:
    // takenNames are the names of the table node's children.
    MasterColumnDialog(wxWindow* parent, const wxString& title, const wxString& mappedTable,
                       wxTreeCtrl* inputTree, const wxTreeItemId& tableNode,
                       const wxArrayString& takenNames = wxArrayString());
    ~MasterColumnDialog() override;

    // Copies into target the path from source's root down to item's parent, each
    // level with the value leaves of its node before the next level; with
    // includeItem the copy of item itself comes last and is returned, otherwise the
    // last leaf copied at item's own level (or a null item). Every copy but the
    // root's carries a link NodeData whose master is the copied input node.
    static wxTreeItemId fillMasterTree(wxTreeCtrl* source, wxTreeCtrl* target,
                                       const wxTreeItemId& item, bool includeItem);

    wxString getColumnTitle() const;
    // The chosen table column; empty for "[none]" or no choice.
    wxString getMappedColumn() const;
    // The input node that the selected item stands for; null when none.
    NodeData* getSelectedMaster() const;

    // The controls, for the command's tests.
    wxTextCtrl* getTitleControl() const { return titleText; }
    wxChoice* getColumnChoice() const { return columnChoice; }
    wxTreeCtrl* getMasterTree() const { return masterTree; }
    wxButton* getCreateButton() const { return createButton; }

private:
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnUpdateCreateLink(wxUpdateUIEvent& event);
    void OnCreateLink(wxCommandEvent& event);
    // Puts the master's name into the title, as the title the dialog chose itself.
    void takeTitleFrom(const wxTreeItemId& item);

    wxString automaticTitle;  // what the dialog itself last put into the title
    wxArrayString takenNames;
    wxPanel* panel = nullptr;
    wxStaticText* titleLabel = nullptr;
    wxTextCtrl* titleText = nullptr;
    wxStaticText* columnLabel = nullptr;
    wxChoice* columnChoice = nullptr;
    wxStaticText* masterLabel = nullptr;
    wxTreeCtrl* masterTree = nullptr;
    wxStaticText* helpText = nullptr;
    wxButton* createButton = nullptr;
    wxButton* cancelButton = nullptr;
};
