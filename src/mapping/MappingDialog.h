#pragma once

#include "database/TableColumn.h"

#include <wx/dialog.h>

#include <vector>

class MainFrame;
class wxButton;
class wxChoice;
class wxCommandEvent;
class wxGrid;
class wxGridEditorCreatedEvent;
class wxPanel;
class wxStaticText;

// Maps one table node by hand: the table, and for each leaf of the node (one grid row
// each) the table column and the primary-key flag. A table can be picked from a list
// or created after the node's shape. The caller fills it in a fixed order (setTable,
// addInputColumn per leaf, finishSetup), shows it and reads the choices back.
class MappingDialog : public wxDialog
{
public:
    MappingDialog(MainFrame* frame, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize,
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    ~MappingDialog() override;

    // Titles the dialog after the node, selects the node's table (exact name) and
    // offers its columns; then empties the grid for addInputColumn.
    void setTable(const wxString& tableName, const wxString& nodeName);
    void addInputColumn(const wxString& inputName, const wxString& columnName,
                        bool primaryKey);
    void finishSetup();

    // The chosen table; empty for "[none]" or no choice.
    wxString getTableName() const;
    // The row's column; empty for "[none]" or an empty cell.
    wxString getColumnName(int row) const;
    bool isPrimaryKey(int row) const;

    // Offers the columns of table (exact name) in column 1 and proposes for each row
    // the first column whose name equals the row's input name ignoring letter case;
    // for a table just created from the node, the column made from the input name
    // (makeDbIdentifier) comes first. "[none]" or empty makes column 1 read-only.
    void fillColumnChoices(const wxString& table, bool createdFromNode = false);

    // Rows shown before the dialog takes its size; more are reached by scrolling.
    static constexpr int rowsSizedFor = 15;

    wxChoice* getTableChoice() const { return tableChoice; }
    wxGrid* getColumnGrid() const { return columnGrid; }
    wxButton* getPickerButton() const { return pickerButton; }
    wxButton* getCreateButton() const { return createButton; }

    void OnTableChanged(wxCommandEvent& event);
    void OnSelectTable(wxCommandEvent& event);
    void OnCreateNewTable(wxCommandEvent& event);

private:
    void createColumnGrid();
    void layoutControls();
    // Reads the database's columns and offers their tables in the table choice.
    void loadTableColumns();
    void OnGridEditorCreated(wxGridEditorCreatedEvent& event);
    void OnComboSelected(wxCommandEvent& event);

    MainFrame* frame;
    std::vector<TableColumn> tableColumns;
    bool laidOut = false;
    wxPanel* panel = nullptr;
    wxStaticText* tableLabel = nullptr;
    wxChoice* tableChoice = nullptr;
    wxButton* pickerButton = nullptr;
    wxButton* createButton = nullptr;
    wxGrid* columnGrid = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
};
