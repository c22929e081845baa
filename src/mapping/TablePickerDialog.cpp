#include "mapping/TablePickerDialog.h"

#include "database/DatabaseConnection.h"
#include "database/TableColumn.h"
#include "mapping/MappingDialogParts.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

#include "table_picker.xpm"

TablePickerDialog::TablePickerDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    auto* images = new wxImageList(16, 16, true, 1);
    const wxBitmap picture(table_picker_xpm);
    if (picture.IsOk())
    {
        wxIcon icon;
        icon.CopyFromBitmap(picture);
        images->Add(icon);
    }

    panel = new wxPanel(this);
    tableList = new wxListView(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxLC_LIST | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    tableList->AssignImageList(images, wxIMAGE_LIST_SMALL);

    // The metadata list is sorted by table name, so each table starts a run of its
    // columns: one entry per run keeps the database's order, case-sensitively.
    std::vector<TableColumn> columns;
    DatabaseConnection::getInstance().loadTableColumns(columns);
    int tables = 0;
    wxString previous;
    for (const TableColumn& column : columns)
    {
        if (tables > 0 && column.table == previous)
            continue;
        tableList->InsertItem(tables++, column.table, 0);
        previous = column.table;
    }

    selectButton = new wxButton(panel, wxID_OK, _("&Select"));
    cancelButton = new wxButton(panel, wxID_CANCEL, _("&Cancel"));

    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(tableList, 1, wxEXPAND | wxALL, 5);
    inner->Add(rightAlignedButtons({selectButton, cancelButton}), 0, wxEXPAND);
    layoutInPanel(this, panel, inner, 5);
    // After the fit, which would otherwise replace it with the fitted size: a list of a
    // few names would leave one row of them under the scroll bar.
    const wxSize minimum(500, 350);
    SetMinSize(minimum);
    wxSize fitted = GetSize();
    fitted.IncTo(minimum);
    SetSize(fitted);

    if (tables >= tablesForMaximized)
        Maximize();

    tableList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &TablePickerDialog::OnItemActivated, this);
    selectButton->Bind(wxEVT_UPDATE_UI, &TablePickerDialog::OnUpdateSelect, this);
    tableList->SetFocus();
}

TablePickerDialog::~TablePickerDialog() = default;

wxString TablePickerDialog::getSelectedTable() const
{
    const long item = tableList->GetFirstSelected();
    return item == -1 ? wxString() : tableList->GetItemText(item);
}

void TablePickerDialog::OnItemActivated(wxListEvent&)
{
    // The same as pressing "&Select": the dialog ends with OK.
    wxCommandEvent select(wxEVT_BUTTON, wxID_OK);
    select.SetEventObject(selectButton);
    selectButton->GetEventHandler()->ProcessEvent(select);
}

void TablePickerDialog::OnUpdateSelect(wxUpdateUIEvent& event)
{
    event.Enable(tableList->GetSelectedItemCount() > 0);
}
