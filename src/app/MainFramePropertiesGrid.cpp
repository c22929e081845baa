// The properties grid: one row per property of the input node selected in the input
// tree, with read-only statistics, editable options and the table and column choices,
// and the gate that lets each edit reach applyPropertyChange exactly once.
#include "app/MainFrame.h"

#include "app/BetterGridCellChoiceEditor.h"
#include "app/PropertiesGrid.h"
#include "database/NewColumnRule.h"
#include "database/TableColumn.h"
#include "model/NodeData.h"

#include <wx/combobox.h>
#include <wx/dcscreen.h>
#include <wx/grid.h>
#include <wx/intl.h>

#include <algorithm>

GridEditorRef::GridEditorRef(wxGrid* grid, int row, int col)
    : editor(grid->GetCellEditor(row, col))
{
}

GridEditorRef::~GridEditorRef()
{
    if (editor)
        editor->DecRef();
}

void autoSizeGridColumns(wxGrid* grid, const wxSize& size)
{
    wxScreenDC dc;
    int labelWidth = 0;
    for (int row = 0; row < grid->GetNumberRows(); ++row)
        labelWidth = std::max(labelWidth, dc.GetTextExtent(grid->GetRowLabelValue(row)).x);
    labelWidth += dc.GetTextExtent("WW").x;
    grid->SetRowLabelSize(labelWidth);
    // A pane narrower than the labels leaves no room for values; the toolkit refuses
    // a negative width (and its assert would stop a run that has no terminal).
    const int valueWidth = size.x - labelWidth - grid->GetScrollThumb(wxVERTICAL) - 2;
    grid->SetColSize(0, std::max(0, valueWidth));
}

void MainFrame::bindPropertiesGridEvents()
{
    propertiesGrid->Bind(wxEVT_SIZE, &MainFrame::OnGridSize, this);
    propertiesGrid->Bind(wxEVT_GRID_EDITOR_CREATED, &MainFrame::OnGridEditorCreated, this);
    propertiesGrid->Bind(wxEVT_GRID_EDITOR_SHOWN, &MainFrame::OnGridEditorShown, this);
    propertiesGrid->Bind(wxEVT_GRID_CELL_CHANGED, &MainFrame::OnGridCellChange, this);
}

void MainFrame::OnInputTreeDeleteItem(wxTreeEvent& event)
{
    // The rows stay until the next fill, but an edit in them has no node to go to.
    if (event.GetItem() == propertiesItem)
        propertiesItem = wxTreeItemId();
    event.Skip();
}

void MainFrame::fillPropertiesGrid()
{
    // A value still being typed belongs to the node whose rows are shown: closing the
    // editor applies it there (through the gate, as any edit), before its rows go and
    // whatever node the tree has selected by now.
    if (propertiesGrid->IsCellEditControlEnabled())
    {
        propertiesGrid->DisableCellEditControl();
        gridEditVeto = true;
    }
    if (propertiesGrid->GetNumberRows() > 0)
        propertiesGrid->DeleteRows(0, propertiesGrid->GetNumberRows());

    const wxTreeItemId item = inputTree->GetSelection();
    propertiesItem = wxTreeItemId();
    NodeData* node = getNodeData(item);  // null for no selection as well
    if (!node)
        return;
    const wxTreeItemId parent = inputTree->GetItemParent(item);
    if (!parent.IsOk())
        return;

    propertiesItem = item;

    wxString tableName;
    wxString columnName;
    propertiesGrid->BeginBatch();
    addReadOnlyRow(_("Input node name"), node->name);
    if (inputTree->ItemHasChildren(item))
    {
        tableName = node->dbName;
        addTableNodeRows(*node);
    }
    else if (const NodeData* parentNode = getNodeData(parent))
    {
        tableName = parentNode->dbName;
        columnName = node->dbName;
        addColumnNodeRows(item, *node, *parentNode);
    }
    autoSizeGridColumns(propertiesGrid, propertiesGrid->GetClientSize());
    propertiesGrid->EndBatch();

    const wxTreeItemId databaseItem = findMappedDatabaseItem(node, tableName, item, columnName);
    if (databaseItem.IsOk())
    {
        databaseTree->SelectItem(databaseItem);
        databaseTree->EnsureVisible(databaseItem);
    }
}

void MainFrame::addTableNodeRows(const NodeData& node)
{
    addReadOnlyRow(_("Estimated datatype"), "TABLE");
    addNumberRow(_("Records"), node.valueCount);
    wxString table = node.dbName;
    addTableChoiceRow(_("Firebird table"), table);
}

void MainFrame::addColumnNodeRows(const wxTreeItemId& item, const NodeData& node,
                                  const NodeData& parentNode)
{
    const bool isValue = node.type == ntInputValue;
    addReadOnlyRow(_("Estimated datatype"), node.getSqlType(false, newTextColumnRule()));
    addReadOnlyRow(_("Firebird datatype"), mappedTypeText(node, parentNode.dbName, item));
    if (isValue)
    {
        addNumberRow(_("Input length (min)"), node.getMinLength());
        addNumberRow(_("Input length (max)"), node.getMaxLength());
        addReadOnlyRow(_("NULLs"), nullsText(node, parentNode));
    }
    if (node.type == ntMasterLink && node.masterNode)
        addReadOnlyRow(_("Linked to"), node.masterNode->name);
    addReadOnlyRow(_("Firebird table"),
                   parentNode.dbName.empty() ? _("[none]") : parentNode.dbName);
    wxString column = node.dbName;
    wxString table = parentNode.dbName;
    addColumnChoiceRow(_("Firebird column"), column, table);
    if (isValue)
    {
        addFlagChoiceRow(_("Primary key"), node.isPrimaryKey(), "Yes", "No");
        addFlagChoiceRow(_("Treat empty as..."), node.treatEmptyAsNull, _("NULL"),
                         _("Empty string"));
        addFlagChoiceRow(_("Trim strings"), node.trim, _("Trim"), _("Do not trim"));
    }
    if (node.type == ntVirtualNull)
        addReadOnlyRow(_("Virtual value"), _("[null]"));
    else if (node.type == ntVirtualOmitted)
        addReadOnlyRow(_("Virtual value"), _("Ignored"));
    else if (node.type == ntVirtualValue)
        addPropertyRow(_("Virtual value"), node.virtualValue, false);
    addPropertyRow(_("Date format"), node.dateFormat, false);
    addPropertyRow(_("Time format"), node.timeFormat, false);
    addPropertyRow(_("Timestamp format"), node.timestampFormat, false);
    if (isValue)
        addPropertyRow(_("Decimal separator"), node.decimalSeparator, false);
    if (node.type != ntVirtualOmitted)
    {
        addFlagChoiceRow(_("Include when comparing"), node.includeWhenComparing, "Yes", "No");
    }
}

wxString MainFrame::mappedTypeText(const NodeData& node, const wxString& tableName,
                                   const wxTreeItemId& item) const
{
    const wxTreeItemId databaseItem = findMappedDatabaseItem(&node, tableName, item, node.dbName);
    const TableColumn* column = databaseItem.IsOk() ? getTableColumn(databaseItem) : nullptr;
    return column ? column->typeText : wxString("[not linked]");
}

wxString MainFrame::nullsText(const NodeData& node, const NodeData& parentNode)
{
    // Counted against the parent's records, as the runs store them under the node's
    // options: blank values are present unless they are read as NULL.
    const int32_t records = parentNode.valueCount;
    int32_t missing = 0;
    double percent = 0;
    if (records > 0)
    {
        // An element met more than once in a record gives more values than records.
        missing = std::max(0, node.getNullCount(&parentNode));
        percent = missing * 100.0 / records;
    }
    return wxString::Format("%d records (%0.2f%%)", int(missing), percent);
}

int MainFrame::addPropertyRow(const wxString& label, const wxString& value, bool readOnly)
{
    const int row = propertiesGrid->GetNumberRows();
    propertiesGrid->AppendRows(1);
    propertiesGrid->SetRowLabelValue(row, label);
    propertiesGrid->SetCellValue(row, 0, value);
    if (readOnly)
    {
        auto* attr = new wxGridCellAttr();
        attr->SetBackgroundColour(propertiesGrid->GetLabelBackgroundColour());
        attr->SetReadOnly(true);
        propertiesGrid->SetRowAttr(row, attr);
    }
    return row;
}

void MainFrame::addReadOnlyRow(const wxString& label, const wxString& value)
{
    addPropertyRow(label, value, true);
}

void MainFrame::addNumberRow(const wxString& label, int32_t value)
{
    addReadOnlyRow(label, wxString::Format("%d", int(value)));
}

void MainFrame::addFlagChoiceRow(const wxString& label, bool flag, const wxString& trueText,
                                 const wxString& falseText)
{
    const int row = addPropertyRow(label, flag ? trueText : falseText, false);
    const wxString entries[] = {trueText, falseText};
    auto* attr = new wxGridCellAttr();
    attr->SetEditor(new wxGridCellChoiceEditor(2, entries, false));
    propertiesGrid->SetRowAttr(row, attr);
}

void MainFrame::addChoiceRow(const wxString& label, const wxString& value,
                             const wxArrayString& entries)
{
    const int row = addPropertyRow(label, value, false);
    auto* attr = new wxGridCellAttr();
    attr->SetEditor(new BetterGridCellChoiceEditor(entries));
    attr->SetBackgroundColour(choiceRowColour());
    propertiesGrid->SetRowAttr(row, attr);
}

wxArrayString MainFrame::tableChoices() const
{
    wxArrayString entries;
    entries.Add(_("[none]"));
    entries.Add(_("[create new...]"));
    appendTableNames(entries);
    return entries;
}

wxArrayString MainFrame::columnChoices(const wxString& tableName) const
{
    wxArrayString entries;
    entries.Add(_("[none]"));
    entries.Add(_("[create new...]"));
    appendColumnNames(entries, tableName);
    return entries;
}

void MainFrame::addTableChoiceRow(const wxString& label, wxString& tableName)
{
    if (tableName.empty())
        tableName = _("[none]");
    addChoiceRow(label, tableName, tableChoices());
}

void MainFrame::addColumnChoiceRow(const wxString& label, wxString& columnName,
                                   wxString& tableName)
{
    if (tableName.empty() || tableName == _("[none]"))
    {
        addReadOnlyRow(label, _("[none]"));
        return;
    }
    if (columnName.empty())
        columnName = _("[none]");
    addChoiceRow(label, columnName, columnChoices(tableName));
}

void MainFrame::appendTableNames(wxArrayString& choices) const
{
    const wxTreeItemId root = databaseTree->GetRootItem();
    if (!root.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId table = databaseTree->GetFirstChild(root, cookie); table.IsOk();
         table = databaseTree->GetNextChild(root, cookie))
        choices.Add(databaseTree->GetItemText(table));
}

void MainFrame::appendColumnNames(wxArrayString& choices, const wxString& tableName) const
{
    const wxTreeItemId table = findTableItem(tableName, true);
    if (!table.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId column = databaseTree->GetFirstChild(table, cookie); column.IsOk();
         column = databaseTree->GetNextChild(table, cookie))
    {
        if (const TableColumn* data = getTableColumn(column))
            choices.Add(data->column);
    }
}

wxTreeItemId MainFrame::findMappedDatabaseItem(const NodeData* node, const wxString& tableName,
                                               const wxTreeItemId& inputItem,
                                               const wxString& columnName) const
{
    if (!node || node->dbName.empty())
        return wxTreeItemId();
    const wxTreeItemId table = findTableItem(tableName, true);
    if (!table.IsOk())
        return wxTreeItemId();
    if (inputTree->ItemHasChildren(inputItem) || columnName.empty())
        return table;
    const wxTreeItemId column = findColumnItem(table, columnName, true);
    return column.IsOk() ? column : table;
}

void MainFrame::OnGridSize(wxSizeEvent& event)
{
    autoSizeGridColumns(propertiesGrid, event.GetSize());
    // The grid lays itself out as well.
    event.Skip();
}

void MainFrame::OnGridEditorShown(wxGridEvent& event)
{
    bool createdCombo = false;
    {
        GridEditorRef editor(propertiesGrid, event.GetRow(), event.GetCol());
        createdCombo = editor.get() && editor->IsCreated()
            && dynamic_cast<wxComboBox*>(editor->GetWindow()) != nullptr;
    }
    // A drop-down that exists already keeps the gate as its last pick left it; any
    // other editor opens it: its change is reported once, when the editor closes.
    if (!createdCombo)
        gridEditVeto = false;
    event.Skip();
}

void MainFrame::OnGridEditorCreated(wxGridEditorCreatedEvent& event)
{
    // A drop-down reports its change when an entry is picked, not when it closes:
    // until then, the gate stays shut.
    if (auto* combo = dynamic_cast<wxComboBox*>(event.GetWindow()))
    {
        gridEditVeto = true;
        combo->Bind(wxEVT_COMBOBOX, &MainFrame::OnGridComboSelected, this);
    }
    event.Skip();
}

void MainFrame::OnGridComboSelected(wxCommandEvent&)
{
    if (propertiesGrid->IsCellEditControlEnabled())
    {
        gridEditVeto = false;
        propertiesGrid->SaveEditControlValue();
        propertiesGrid->HideCellEditControl();
    }
}

void MainFrame::OnGridCellChange(wxGridEvent& event)
{
    if (gridEditVeto)
    {
        event.Veto();
        return;
    }
    gridEditVeto = true;
    // The rows are those of the node they were filled for, which is not always the
    // tree's selection: a selection change reaches the tree before an open editor
    // closes. Null when that node has been deleted since.
    const wxTreeItemId item = propertiesItem;
    NodeData* node = getNodeData(item);  // null for no item as well
    if (!node)
        return;
    applyPropertyChange(event, item, node);
    settings.markModified(inputTree);
}
