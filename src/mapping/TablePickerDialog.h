#pragma once

#include <wx/dialog.h>

class wxButton;
class wxListEvent;
class wxListView;
class wxPanel;
class wxUpdateUIEvent;

// Lists the tables of the connected database, each once, in the metadata's order,
// and lets the user pick one: "&Select" or a double click (Enter) ends the dialog with
// OK, and getSelectedTable tells which table was picked.
class TablePickerDialog : public wxDialog
{
public:
    TablePickerDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize,
                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX
                          | wxMAXIMIZE_BOX | wxRESIZE_BORDER);
    ~TablePickerDialog() override;

    // The selected table's name exactly as the database names it; empty when none.
    wxString getSelectedTable() const;

    // From this many tables on, the dialog opens maximized.
    static constexpr int tablesForMaximized = 30;

    wxListView* getTableList() const { return tableList; }

private:
    void OnItemActivated(wxListEvent& event);
    void OnUpdateSelect(wxUpdateUIEvent& event);

    wxPanel* panel = nullptr;
    wxListView* tableList = nullptr;
    wxButton* selectButton = nullptr;
    wxButton* cancelButton = nullptr;
};
