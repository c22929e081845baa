#pragma once

#include "model/NodeData.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxCommandEvent;
class wxPanel;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

// Describes a new virtual column of a table node: its name, the table column it is
// mapped to, and what it gives: a fixed value, NULL, or nothing (left out of INSERT
// and UPDATE). A name that a child of the table node already bears is refused, and
// the dialog stays open.
class VirtualColumnDialog : public wxDialog
{
public:
    // mappedTable is the table node's table (may be empty); takenNames are the names
    // of the table node's children.
    VirtualColumnDialog(wxWindow* parent, const wxString& title, const wxString& defaultName,
                        const wxString& mappedTable,
                        const wxArrayString& takenNames = wxArrayString());
    ~VirtualColumnDialog() override;

    wxString getColumnName() const;
    // 2 for "none", else 1 for NULL, else 3 (a specific value).
    NodeType getVirtualType() const;
    wxString getSpecificValue() const;
    // The chosen table column; empty for "[none]" or no choice.
    wxString getMappedColumn() const;

    // The controls, for the command's tests.
    wxTextCtrl* getNameControl() const { return nameText; }
    wxTextCtrl* getValueControl() const { return valueText; }
    wxChoice* getColumnChoice() const { return columnChoice; }
    wxRadioButton* getSpecificRadio() const { return specificRadio; }
    wxRadioButton* getNullRadio() const { return nullRadio; }
    wxRadioButton* getNoneRadio() const { return noneRadio; }
    wxButton* getAddButton() const { return addButton; }

private:
    void OnUpdateSpecificValue(wxUpdateUIEvent& event);
    void OnUpdateAddButton(wxUpdateUIEvent& event);
    void OnAdd(wxCommandEvent& event);

    wxArrayString takenNames;
    wxPanel* panel = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxTextCtrl* nameText = nullptr;
    wxStaticText* columnLabel = nullptr;
    wxChoice* columnChoice = nullptr;
    wxStaticText* dataLabel = nullptr;
    wxRadioButton* specificRadio = nullptr;
    wxTextCtrl* valueText = nullptr;
    wxRadioButton* nullRadio = nullptr;
    wxRadioButton* noneRadio = nullptr;
    wxStaticText* helpText = nullptr;
    wxButton* addButton = nullptr;
    wxButton* cancelButton = nullptr;
};

// The name proposed for a new virtual column of a table node: "Virtual%d" with the
// first number from 1 that no leaf of the node bears (exact comparison).
wxString defaultVirtualColumnName(const wxTreeCtrl& tree, const wxTreeItemId& tableNode);
