/*
 * Builds the dialog for a new virtual column and reads the user's answers straight from its
 * controls, so the getters give the last input once the dialog has ended. Update-UI handlers
 * enable the value field only while the specific-value radio is set, and the add button only while
 * the name is not empty. The add handler passes the OK press on only when the name is free.
 * defaultVirtualColumnName proposes the starting name from the table node's leaves in the input
 * tree.
 */
#include "mapping/VirtualColumnDialog.h"

#include "mapping/MappingDialogParts.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <set>

VirtualColumnDialog::VirtualColumnDialog(wxWindow* parent, const wxString& title,
                                         const wxString& defaultName,
                                         const wxString& mappedTable,
                                         const wxArrayString& takenNames)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      takenNames(takenNames)
{
    panel = new wxPanel(this);
    nameLabel = new wxStaticText(panel, wxID_ANY, _("Virtual column name"));
    nameText = new wxTextCtrl(panel, wxID_ANY, defaultName);
    columnLabel = new wxStaticText(panel, wxID_ANY, _("Map to database table column"));
    columnChoice = new wxChoice(panel, wxID_ANY);
    dataLabel = new wxStaticText(panel, wxID_ANY, _("Virtual data"));
    specificRadio = new wxRadioButton(panel, wxID_ANY, _("&Specific value:"),
                                      wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    valueText = new wxTextCtrl(panel, wxID_ANY, wxEmptyString);
    nullRadio = new wxRadioButton(panel, wxID_ANY, _("&NULL"));
    noneRadio = new wxRadioButton(panel, wxID_ANY, _("N&one (exclude from INSERT and UPDATE)"));
    helpText = new wxStaticText(panel, wxID_ANY,
        _("Virtual columns are useful when you compare data with a database table and want "
          "to see values of some table columns that are not mapped to the input. Add a "
          "virtual column and map it to database table column to show the data while "
          "comparing.\n\nVirtual columns can also be used to supply default values to some "
          "database table columns when importing data and you cannot or do not want to "
          "change the triggers on database table."));
    // Wrapping at 500 pixels keeps the long help text from setting the dialog's width as one
    // single line; the sizer fit then follows the wrapped size.
    helpText->Wrap(500);
    addButton = new wxButton(panel, wxID_OK, _("&Add a virtual column"));
    cancelButton = new wxButton(panel, wxID_CANCEL, _("&Cancel"));

    fillColumnChoice(columnChoice, mappedTable);

    // Two columns with no gaps, labels left and inputs right; only column 1 grows, so any extra
    // width goes to the inputs.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(nameText, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(columnLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(columnChoice, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    valueRow->Add(specificRadio, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    valueRow->Add(valueText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);


    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(grid, 1, wxEXPAND);
    inner->Add(dataLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    inner->Add(valueRow, 0, wxEXPAND | wxALL, 5);
    inner->Add(nullRadio, 0, wxALIGN_LEFT | wxALL, 5);
    inner->Add(noneRadio, 0, wxALIGN_LEFT | wxALL, 5);
    inner->AddSpacer(20);
    inner->Add(helpText, 0, wxALL, 5);
    inner->AddSpacer(20);
    inner->Add(rightAlignedButtons({addButton, cancelButton}), 0, wxEXPAND);

    layoutInPanel(this, panel, inner, 10);

    // The update-UI handlers run when wx refreshes the controls, so the enabling follows the radio
    // and the name without change handlers of their own.
    valueText->Bind(wxEVT_UPDATE_UI, &VirtualColumnDialog::OnUpdateSpecificValue, this);
    addButton->Bind(wxEVT_UPDATE_UI, &VirtualColumnDialog::OnUpdateAddButton, this);
    // This handler runs before the dialog's own OK handling, which ends the dialog only when OnAdd
    // skips the event.
    addButton->Bind(wxEVT_BUTTON, &VirtualColumnDialog::OnAdd, this);

    // None is the preselected choice, so valueText starts disabled until the specific-value radio
    // is picked.
    noneRadio->SetValue(true);
    nameText->SetFocus();
}

VirtualColumnDialog::~VirtualColumnDialog() = default;

wxString VirtualColumnDialog::getColumnName() const
{
    return nameText->GetValue();
}

// The radios are tested in this order, so a specific value is what remains when neither of the
// other two is set.
NodeType VirtualColumnDialog::getVirtualType() const
{
    if (noneRadio->GetValue())
        return ntVirtualOmitted;
    if (nullRadio->GetValue())
        return ntVirtualNull;
    return ntVirtualValue;
}

wxString VirtualColumnDialog::getSpecificValue() const
{
    return valueText->GetValue();
}

wxString VirtualColumnDialog::getMappedColumn() const
{
    return chosenEntry(columnChoice);
}

void VirtualColumnDialog::OnUpdateSpecificValue(wxUpdateUIEvent& event)
{
    event.Enable(specificRadio->GetValue());
}

void VirtualColumnDialog::OnUpdateAddButton(wxUpdateUIEvent& event)
{
    event.Enable(!nameText->GetValue().empty());
}

// The empty check repeats the button's enabling, which only follows the text once an update-UI
// event has run.
void VirtualColumnDialog::OnAdd(wxCommandEvent& event)
{
    // The dialog stays open on a name that is taken; otherwise the button ends it.
    if (!getColumnName().empty() && confirmUnusedName(this, getColumnName(), takenNames))
        event.Skip();
}

wxString defaultVirtualColumnName(const wxTreeCtrl& tree, const wxTreeItemId& tableNode)
{
    // One pass collects the leaves' names; the first free number follows from them.
    std::set<wxString> leafNames;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(tableNode, cookie); child.IsOk();
         child = tree.GetNextChild(tableNode, cookie))
    {
        // Only children that carry NodeData and have no children of their own count, so a child
        // with a subtree never blocks a name. For leaves Virtual1 and Virtual3 the loop below
        // gives Virtual2.
        const NodeData* node = nodeDataOf(tree, child);
        if (node && !tree.ItemHasChildren(child))
            leafNames.insert(node->name);
    }
    // The loop always ends: the set is finite, so one of the first size+1 numbers is free.
    for (int n = 1;; ++n)
    {
        const wxString candidate = wxString::Format("Virtual%d", n);
        if (leafNames.count(candidate) == 0)
            return candidate;
    }
}
