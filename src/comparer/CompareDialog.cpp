#include "comparer/CompareDialog.h"

#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "model/NodeData.h"

CompareDialog::CompareDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Compare data"), wxDefaultPosition, wxSize(780, 550),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    notebook = new wxNotebook(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(notebook, 1, wxEXPAND);
    SetSizer(sizer);
}

CompareDialog::~CompareDialog()
{
    for (auto& entry : resultStores)
        delete entry.second;
}

void CompareDialog::createResultPages()
{
    for (const auto& entry : resultStores)
        notebook->AddPage(new wxPanel(notebook), entry.first->getDbName());
}
