/*
 * Holds the shared pieces of the mapping dialogs: filling and reading choices of tables and
 * columns with a leading "[none]" that reads as empty, the names a new child of a table node must
 * avoid, and the sizer layout of a dialog on one panel.
 */
#include "mapping/MappingDialogParts.h"

#include "database/DatabaseConnection.h"
#include "database/TableColumn.h"
#include "model/NodeData.h"
#include "toolkit/MessageBox.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <vector>

void fillColumnChoice(wxChoice* choice, const wxString& table)
{
    // "[none]" is appended before anything else, so it is entry 0 and the columns follow.
    choice->Append(_("[none]"));
    std::vector<TableColumn> columns;
    // A failed load has reported itself; whatever it delivered is offered.
    DatabaseConnection::getInstance().loadTableColumns(columns);
    for (const TableColumn& column : columns)
    {
        // Table names are compared exactly, letter case included.
        if (column.table == table)
            choice->Append(column.column);
    }
}

wxString chosenEntry(const wxChoice* choice)
{
    const int selection = choice->GetSelection();
    if (selection == wxNOT_FOUND)
        return wxString();
    const wxString text = choice->GetString(selection);
    return text == _("[none]") ? wxString() : text;
}

wxArrayString childNames(const wxTreeCtrl& tree, const wxTreeItemId& tableNode)
{
    wxArrayString names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(tableNode, cookie); child.IsOk();
         child = tree.GetNextChild(tableNode, cookie))
    {
        // Children without NodeData add no name.
        if (const NodeData* node = nodeDataOf(tree, child))
            names.Add(node->name);
    }
    return names;
}

bool confirmUnusedName(wxWindow* parent, const wxString& name,
                       const wxArrayString& takenNames)
{
    // Index with true compares letter case, so "ID" and "id" count as different names.
    if (takenNames.Index(name, true) == wxNOT_FOUND)
        return true;
    showMessageBox(wxString::Format(_("This table node already has a column named \"%s\".\n"
                                      "Please choose another name."),
                                    name),
                   _("Duplicate name"), wxOK | wxICON_EXCLAMATION, parent);
    return false;
}

bool selectExactly(wxChoice* choice, const wxString& name)
{
    // FindString with true matches letter case too, so "Orders" does not select "ORDERS".
    const int index = choice->FindString(name, true);
    if (index == wxNOT_FOUND)
        return false;
    choice->SetSelection(index);
    return true;
}

wxSizer* rightAlignedButtons(std::initializer_list<wxButton*> buttons)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    for (wxButton* button : buttons)
        row->Add(button, 0, wxALL, 5);
    return row;
}

void layoutInPanel(wxDialog* dialog, wxPanel* panel, wxSizer* inner, int margin)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, margin);
    // The panel is fitted first, so the dialog's fit sees the panel's final size.
    panel->SetSizerAndFit(outer);
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    dialogSizer->Add(panel, 1, wxEXPAND);
    dialog->SetSizerAndFit(dialogSizer);
}
