/*
 * Builds and drives the dialog that maps one table node by hand: a choice of table above a
 * three-column grid of input field, table column and primary-key flag. The column cells offer the
 * chosen table's columns, which are read into tableColumns, and each table change clears the
 * grid's picks and proposes new ones by name. The caller's setup calls decide when the layout
 * happens, and the handlers for the table choice and buttons are bound only by finishSetup.
 * Creating a table reloads the list and, when the new table is found, proposes the columns made
 * from the input names first.
 */
#include "mapping/MappingDialog.h"

#include "app/BetterGridCellChoiceEditor.h"
#include "app/DbIdentifier.h"
#include "app/MainFrame.h"
#include "app/PropertiesGrid.h"
#include "app/SqlDialog.h"
#include "database/DatabaseConnection.h"
#include "mapping/MappingDialogParts.h"
#include "mapping/TablePickerDialog.h"
#include "toolkit/BaseGrid.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// Grid column indexes: input name, mapped table column, primary-key flag.
const int inputColumn = 0;
const int tableColumn = 1;
const int keyColumn = 2;
} // namespace

MappingDialog::MappingDialog(MainFrame* frame, wxWindowID id, const wxString& title,
                             const wxPoint& position, const wxSize& size, long style)
    : wxDialog(frame, id, title, position, size, style), frame(frame)
{
    panel = new wxPanel(this);
    tableLabel = new wxStaticText(panel, wxID_ANY, _("Firebird table:"));
    tableChoice = new wxChoice(panel, wxID_ANY);
    columnGrid = new BaseGrid(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    pickerButton = new wxButton(panel, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT);
    createButton = new wxButton(panel, wxID_ANY, _("Create &new..."), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT);
    okButton = new wxButton(panel, wxID_OK, _("&OK"));
    cancelButton = new wxButton(panel, wxID_CANCEL, _("&Cancel"));

    loadTableColumns();
    createColumnGrid();
    // The combo handler is bound now because editors are created only when a cell is first edited;
    // the choice and button handlers wait for finishSetup.
    columnGrid->Bind(wxEVT_GRID_EDITOR_CREATED, &MappingDialog::OnGridEditorCreated, this);
}

MappingDialog::~MappingDialog() = default;

void MappingDialog::loadTableColumns()
{
    tableColumns.clear();
    // A failed load has reported itself: the dialog offers what was read.
    DatabaseConnection::getInstance().loadTableColumns(tableColumns);

    // "[none]", then each table once, in the list's order (by name); the chosen
    // table stays chosen.
    const wxString chosen = getTableName();
    tableChoice->Clear();
    tableChoice->Append(_("[none]"));
    for (size_t i = 0; i < tableColumns.size(); ++i)
    {
        // Tables repeat once per column, so a name is appended only where it differs from the
        // previous entry's; e.g. entries (A,x), (A,y), (B,z) give "[none]", A, B. This relies on
        // the list being grouped by table.
        if (i == 0 || tableColumns[i].table != tableColumns[i - 1].table)
            tableChoice->Append(tableColumns[i].table);
    }
    if (!chosen.empty())
        selectExactly(tableChoice, chosen);
}

void MappingDialog::createColumnGrid()
{
    columnGrid->CreateGrid(0, 3);
    columnGrid->EnableGridLines(true);
    columnGrid->SetRowLabelSize(50);
    columnGrid->SetRowLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    columnGrid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    columnGrid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    columnGrid->EnableDragColSize(true);
    columnGrid->EnableDragRowSize(true);
    columnGrid->EnableDragColMove(false);
    columnGrid->EnableDragGridSize(false);
    columnGrid->SetColLabelValue(inputColumn, _("Input field"));
    columnGrid->SetColLabelValue(tableColumn, _("Database table column"));
    columnGrid->SetColLabelValue(keyColumn, _("Primary key"));

    // The input names are read-only and coloured like labels.
    auto* input = new wxGridCellAttr();
    input->SetReadOnly(true);
    input->SetBackgroundColour(columnGrid->GetLabelBackgroundColour());
    columnGrid->SetColAttr(inputColumn, input);

    // The key cell holds "1" when ticked and the empty text otherwise, the values addInputColumn
    // writes and isPrimaryKey reads.
    auto* key = new wxGridCellAttr();
    key->SetEditor(new wxGridCellBoolEditor());
    key->SetRenderer(new wxGridCellBoolRenderer());
    key->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    columnGrid->SetColAttr(keyColumn, key);

    // No table is chosen yet, so the column cells start read-only.
    fillColumnChoices(wxString());
}

void MappingDialog::setTable(const wxString& tableName, const wxString& nodeName)
{
    SetTitle(_("Mapping for: ") + nodeName);
    // An empty stored name leaves the column cells read-only.
    if (!tableName.empty())
    {
        selectExactly(tableChoice, tableName);
        fillColumnChoices(tableName);
    }
    // The rows are emptied after fillColumnChoices, so no proposal is made here: the stored column
    // names come in through addInputColumn.
    if (columnGrid->GetNumberRows() > 0)
        columnGrid->DeleteRows(0, columnGrid->GetNumberRows());
}

void MappingDialog::addInputColumn(const wxString& inputName, const wxString& columnName,
                                   bool primaryKey)
{
    const int row = columnGrid->GetNumberRows();
    columnGrid->AppendRows(1);
    columnGrid->SetCellValue(row, inputColumn, inputName);
    columnGrid->SetCellValue(row, tableColumn, columnName);
    columnGrid->SetCellValue(row, keyColumn, primaryKey ? "1" : "");
    // The layout is done once the 15th row is in, so the grid's size fits 15 rows; rows after it
    // are added to a laid-out grid and are reached by scrolling.
    if (row + 1 == rowsSizedFor)
        layoutControls();
}

void MappingDialog::finishSetup()
{
    // With fewer than 15 rows, layout waits until all rows exist; with 15 or more it has already
    // happened and laidOut stops a second one.
    if (columnGrid->GetNumberRows() < rowsSizedFor)
        layoutControls();
    tableChoice->Bind(wxEVT_CHOICE, &MappingDialog::OnTableChanged, this);
    pickerButton->Bind(wxEVT_BUTTON, &MappingDialog::OnSelectTable, this);
    createButton->Bind(wxEVT_BUTTON, &MappingDialog::OnCreateNewTable, this);
    tableChoice->SetFocus();
}

void MappingDialog::layoutControls()
{
    if (laidOut)
        return;
    laidOut = true;
    // Column widths follow the rows present at this moment and become minimum widths.
    columnGrid->AutoSizeColumns(true);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* control : std::initializer_list<wxWindow*>{tableLabel, tableChoice,
                                                               pickerButton, createButton})
        top->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(top, 0);
    inner->Add(columnGrid, 1, wxEXPAND | wxALL, 5);
    inner->Add(rightAlignedButtons({okButton, cancelButton}), 0, wxEXPAND);
    layoutInPanel(this, panel, inner, 5);
}

wxString MappingDialog::getTableName() const
{
    return chosenEntry(tableChoice);
}

wxString MappingDialog::getColumnName(int row) const
{
    const wxString column = columnGrid->GetCellValue(row, tableColumn);
    // "[none]" picked in the cell editor counts as no column.
    return column == _("[none]") ? wxString() : column;
}

bool MappingDialog::isPrimaryKey(int row) const
{
    return columnGrid->GetCellValue(row, keyColumn) == "1";
}

void MappingDialog::fillColumnChoices(const wxString& table, bool createdFromNode)
{
    // An open editor is closed first, so its value is written back before the clearing below and
    // not over the new cells.
    if (columnGrid->IsCellEditControlEnabled())
        columnGrid->DisableCellEditControl();
    // Any table change discards every row's column and key.
    for (int row = 0; row < columnGrid->GetNumberRows(); ++row)
    {
        columnGrid->SetCellValue(row, tableColumn, wxString());
        columnGrid->SetCellValue(row, keyColumn, wxString());
    }

    auto* attr = new wxGridCellAttr();
    // Both the empty name and "[none]" turn the column cells read-only and grey like labels.
    if (table.empty() || table == _("[none]"))
    {
        attr->SetReadOnly(true);
        attr->SetBackgroundColour(columnGrid->GetLabelBackgroundColour());
        columnGrid->SetColAttr(tableColumn, attr);
        // A new column attribute repaints nothing by itself: cells whose text stays
        // would keep their old colour until something else repaints them.
        columnGrid->ForceRefresh();
        return;
    }

    wxArrayString entries;
    entries.Add(_("[none]"));
    std::vector<const TableColumn*> columns;
    for (const TableColumn& column : tableColumns)
    {
        if (column.table == table)
        {
            entries.Add(column.column);
            columns.push_back(&column);
        }
    }
    attr->SetEditor(new BetterGridCellChoiceEditor(entries));
    attr->SetBackgroundColour(choiceRowColour());
    columnGrid->SetColAttr(tableColumn, attr);
    columnGrid->ForceRefresh();

    // The rows are the node's leaves in their order, named as the new table's columns.
    std::vector<wxString> inputs;
    for (int row = 0; row < columnGrid->GetNumberRows(); ++row)
        inputs.push_back(columnGrid->GetCellValue(row, inputColumn));
    // Identifiers are made for all rows together and kept distinct, index for index with the rows.
    const std::vector<wxString> identifiers = makeDistinctDbIdentifiers(inputs);
    for (int row = 0; row < columnGrid->GetNumberRows(); ++row)
    {
        const wxString& input = inputs[size_t(row)];
        const TableColumn* proposal = nullptr;
        // For a table just made from the node, an exact match with the row's identifier wins over
        // a name match.
        if (createdFromNode)
        {
            const wxString& identifier = identifiers[size_t(row)];
            for (const TableColumn* column : columns)
            {
                if (column->column == identifier)
                {
                    proposal = column;
                    break;
                }
            }
        }
        // Otherwise the first column, in metadata order, whose name equals the input name ignoring
        // case: input "Price" against columns ID, PRICE gives PRICE, with PRICE's key flag. A row
        // with no match stays empty.
        for (size_t i = 0; !proposal && i < columns.size(); ++i)
        {
            if (columns[i]->column.IsSameAs(input, false))
                proposal = columns[i];
        }
        if (proposal)
        {
            columnGrid->SetCellValue(row, tableColumn, proposal->column);
            columnGrid->SetCellValue(row, keyColumn, proposal->isPrimaryKey ? "1" : "");
        }
    }
}

void MappingDialog::OnTableChanged(wxCommandEvent&)
{
    fillColumnChoices(tableChoice->GetStringSelection());
}

void MappingDialog::OnSelectTable(wxCommandEvent&)
{
    TablePickerDialog picker(this, wxID_ANY, _("Select a table"));
    if (picker.ShowModal() != wxID_OK)
        return;
    const wxString table = picker.getSelectedTable();
    if (table.empty())
        return;
    selectExactly(tableChoice, table);
    fillColumnChoices(table);
}

void MappingDialog::OnCreateNewTable(wxCommandEvent&)
{
    std::vector<TableColumn> before;
    // Columns are read before the statement runs so that the reload can tell the new table apart;
    // if that read fails the reload gets no list.
    const bool beforeRead = DatabaseConnection::getInstance().loadTableColumns(before);
    SqlDialog dialog(this, _("Add new table"));
    dialog.setSql(frame->buildCreateTableSql(this, wxTreeItemId()));
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString name =
        frame->reloadDatabaseTreeFindingNew(beforeRead ? &before : nullptr, wxString());
    // Whatever the statement made can be picked now, found or not.
    loadTableColumns();
    // Without a name found, or with one missing from the reloaded choice, the grid keeps its
    // state.
    if (name.empty() || !selectExactly(tableChoice, name))
        return;
    fillColumnChoices(name, true);
}

void MappingDialog::OnGridEditorCreated(wxGridEditorCreatedEvent& event)
{
    // Only combo-box editors get the handler; Skip lets the grid go on with its own handling of
    // the event.
    if (auto* combo = dynamic_cast<wxComboBox*>(event.GetWindow()))
        combo->Bind(wxEVT_COMBOBOX, &MappingDialog::OnComboSelected, this);
    event.Skip();
}

void MappingDialog::OnComboSelected(wxCommandEvent&)
{
    // A pick shows in the cell at once, without leaving it.
    if (columnGrid->IsCellEditControlEnabled())
    {
        // The value is saved before the editor is hidden, so the pick lands in the cell.
        columnGrid->SaveEditControlValue();
        columnGrid->HideCellEditControl();
    }
}
