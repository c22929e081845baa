// Edits of the properties grid carried into the selected input node: its mapping to a
// table or column, a new table or column made from it through the SQL statement
// dialog, and its options.
#include "app/MainFrame.h"

#include "app/BetterGridCellChoiceEditor.h"
#include "app/ColumnItemIndex.h"
#include "app/DbIdentifier.h"
#include "app/NewTableColumns.h"
#include "app/PropertiesGrid.h"
#include "app/SqlDialog.h"
#include "database/DatabaseConnection.h"
#include "database/NewColumnRule.h"
#include "database/TableColumn.h"
#include "database/TextConversion.h"
#include "model/NodeData.h"
#include "model/RecordFit.h"

#include <wx/choicdlg.h>
#include <wx/grid.h>
#include <wx/intl.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// Shows the statement makeSql builds, meant to make a table (tableName empty) or a
// column of tableName, for the user to check and run; false when it did not run. When
// it ran, the database tree is reloaded and made is the new one's name, or empty. The
// tables are listed before makeSql asks the user anything, and makeSql is given the
// columns of tableName as they are.
bool runMakingStatement(MainFrame& frame, const wxString& title,
                        const std::function<wxString(const std::vector<wxString>&)>& makeSql,
                        const wxString& tableName, wxString& made)
{
    std::vector<TableColumn> before;
    const bool beforeRead = DatabaseConnection::getInstance().loadTableColumns(before);
    std::vector<wxString> columns;
    for (const TableColumn& column : before)
        if (column.table == tableName)
            columns.push_back(column.column);
    SqlDialog dialog(&frame, title);
    dialog.setSql(makeSql(columns));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    made = frame.reloadDatabaseTreeFindingNew(beforeRead ? &before : nullptr, tableName);
    return true;
}
} // namespace

void MainFrame::applyPropertyChange(wxGridEvent& event, const wxTreeItemId& item,
                                    NodeData* node)
{
    const int row = event.GetRow();
    const wxString value =
        propertiesGrid->GetTable() ? propertiesGrid->GetCellValue(row, 0) : wxString();
    const wxString label = propertiesGrid->GetRowLabelValue(row);

    if (label == _("Firebird table"))
    {
        if (inputTree->ItemHasChildren(item))
            applyTableChoice(event, row, item, *node, value);
    }
    else if (label == _("Firebird column"))
        applyColumnChoice(event, row, item, *node, value);
    else if (label == _("Treat empty as..."))
    {
        node->treatEmptyAsNull = value == _("NULL");
        followReadOptions(item, *node);
    }
    else if (label == _("Trim strings"))
    {
        node->trim = value == _("Trim");
        followReadOptions(item, *node);
    }
    else if (label == _("Primary key"))
    {
        node->setPrimaryKey(value == "Yes");
        setInputItemImage(item, node);
    }
    else if (label == _("Include when comparing"))
        node->includeWhenComparing = value == "Yes";
    else if (label == _("Date format") || label == _("Time format")
             || label == _("Timestamp format"))
    {
        wxString& format = label == _("Date format")   ? node->dateFormat
                           : label == _("Time format") ? node->timeFormat
                                                       : node->timestampFormat;
        format = value;
        // The suggested type follows the formats the values are read with.
        followReadOptions(item, *node);
    }
    else if (label == _("Decimal separator"))
    {
        node->decimalSeparator = value;
        followReadOptions(item, *node);
    }
    else if (label == _("Virtual value"))
    {
        node->virtualValue = value;
        // The item's label shows the fixed value.
        labelInputItems(item);
    }
}

void MainFrame::followReadOptions(const wxTreeItemId& item, NodeData& node)
{
    // A node with more distinct values than it keeps finds its suggestion under other
    // options from the input itself; cancelled, it suggests what its kept values allow.
    // Its values read from another file than the one the tree was analysed from would
    // mix the two: a changed file is analysed again as a whole instead, and the tree,
    // this node included, is made anew; it holds the new settings already.
    if (node.needsValuesAgain() && inputChangedSinceAnalysis())
    {
        if (analyseInputAgain(item) == Reanalysis::failed)
            showOptionFigures(item, node);
        return;
    }
    analyseNodeAgainIfNeeded(item, node);
    showOptionFigures(item, node);
}

void MainFrame::showOptionFigures(const wxTreeItemId& item, const NodeData& node)
{
    labelInputItems(item);
    const NodeData* parentNode = getNodeData(inputTree->GetItemParent(item));
    for (int r = 0; r < propertiesGrid->GetNumberRows(); ++r)
    {
        const wxString label = propertiesGrid->GetRowLabelValue(r);
        if (label == _("Estimated datatype"))
            propertiesGrid->SetCellValue(r, 0, node.getSqlType(false, newTextColumnRule()));
        else if (label == _("Input length (min)"))
            propertiesGrid->SetCellValue(r, 0, wxString::Format("%d", node.getMinLength()));
        else if (label == _("NULLs") && parentNode)
            propertiesGrid->SetCellValue(r, 0, nullsText(node, *parentNode));
    }
}

void MainFrame::replaceGridChoices(int row, const wxArrayString& entries)
{
    GridEditorRef editor(propertiesGrid, row, 0);
    if (auto* choices = dynamic_cast<BetterGridCellChoiceEditor*>(editor.get()))
        choices->replaceChoices(entries);
}

wxString MainFrame::reloadDatabaseTreeFindingNew(const std::vector<TableColumn>* before,
                                                 const wxString& tableName)
{
    const wxString found = loadDatabaseTree(before, tableName);
    // Without the list as it was before the statement every table and column would
    // look new: none is taken for the one the statement made.
    return before ? found : wxString();
}

void MainFrame::selectDatabaseItem(const wxTreeItemId& item)
{
    databaseTree->SelectItem(item);
    databaseTree->EnsureVisible(item);
}

void MainFrame::applyTableChoice(wxGridEvent& event, int row, const wxTreeItemId& item,
                                 NodeData& node, wxString value)
{
    bool created = false;
    if (value == _("[create new...]"))
    {
        value = _("[none]");
        wxString name;
        if (!runMakingStatement(
                *this, _("Add new table"),
                [&](const std::vector<wxString>&) { return buildCreateTableSql(this, item); },
                wxString(), name))
        {
            event.Veto();
            return;
        }
        // Whatever the statement made can be picked now, found or not.
        replaceGridChoices(row, tableChoices());
        if (!name.empty())
        {
            value = name;
            created = true;
        }
        propertiesGrid->SetCellValue(row, 0, value);
    }
    if (value == _("[none]"))
        value.clear();
    if (value == node.dbName && !created)
        return;

    updateNodeMapping(item, &node, &value, false);
    clearColumnMappings(item);
    if (value.empty())
        return;
    // The table is the one picked, found by its exact name: of two tables whose names
    // differ only in letter case, the other one is no match.
    const wxTreeItemId tableItem = findTableItem(value, true);
    if (!tableItem.IsOk())
        return;
    const bool exact = !settings.getSettingBool("case");
    mapLeaves(item, tableItem, false, exact);
    // The new table's columns were named by makeDbIdentifier, which the input names
    // themselves need not match ("order date" became ORDER_DATE).
    if (created)
        mapLeaves(item, tableItem, true, true);
    selectDatabaseItem(tableItem);
}

void MainFrame::mapLeaves(const wxTreeItemId& item, const wxTreeItemId& tableItem,
                          bool byIdentifier, bool exact)
{
    const ColumnItemIndex columns(*databaseTree, tableItem);
    const std::vector<wxTreeItemId> leaves = columnLeaves(*inputTree, item);
    const std::vector<wxString> identifiers = newColumnIdentifiers(*inputTree, leaves);
    for (size_t i = 0; i < leaves.size(); ++i)
    {
        const wxTreeItemId child = leaves[i];
        NodeData* leaf = getNodeData(child);
        const wxString column = byIdentifier ? identifiers[i] : leaf->name;
        const wxTreeItemId columnItem = columns.find(column, exact);
        if (const TableColumn* found = columnItem.IsOk() ? getTableColumn(columnItem) : nullptr)
            updateNodeMapping(child, leaf, &found->column, found->isPrimaryKey);
    }
}

void MainFrame::applyColumnChoice(wxGridEvent& event, int row, const wxTreeItemId& item,
                                  NodeData& node, wxString value)
{
    const NodeData* parentNode = getNodeData(inputTree->GetItemParent(item));
    const wxString table = parentNode ? parentNode->dbName : wxString();
    if (value == _("[create new...]"))
    {
        value = _("[none]");
        wxString name;
        // A name of its own beside the table's columns, which the engine would refuse.
        const auto alterTable = [&](const std::vector<wxString>& columns) {
            return "ALTER TABLE " + quoteName(table) + "\nADD "
                   + quoteName(makeDistinctDbIdentifiers({node.name}, columns).front()) + " "
                   + node.getSqlType(true, newTextColumnRule());
        };
        if (!runMakingStatement(*this, _("Add new column"), alterTable, table, name))
        {
            event.Veto();
            return;
        }
        if (!name.empty())
            value = name;
        replaceGridChoices(row, columnChoices(table));
        propertiesGrid->SetCellValue(row, 0, value);
    }

    bool key = false;
    wxString typeText = "[not linked]";
    if (value == _("[none]"))
        value.clear();
    else if (const wxTreeItemId tableItem = findTableItem(table, true); tableItem.IsOk())
    {
        const wxTreeItemId columnItem = findColumnItem(tableItem, value, true);
        selectDatabaseItem(columnItem.IsOk() ? columnItem : tableItem);
        if (const TableColumn* column = columnItem.IsOk() ? getTableColumn(columnItem) : nullptr)
        {
            key = column->isPrimaryKey;
            typeText = column->typeText;
        }
    }
    // Mapped even when the database tree has no such column.
    updateNodeMapping(item, &node, &value, key);

    for (int r = 0; r < propertiesGrid->GetNumberRows(); ++r)
    {
        const wxString label = propertiesGrid->GetRowLabelValue(r);
        if (label == _("Primary key"))
            propertiesGrid->SetCellValue(r, 0, key ? "Yes" : "No");
        else if (label == _("Firebird datatype"))
            propertiesGrid->SetCellValue(r, 0, typeText);
    }
}

wxString MainFrame::buildCreateTableSql(wxWindow* parent, wxTreeItemId item)
{
    if (!item.IsOk())
        item = inputTree->GetSelection();
    while (item.IsOk() && !inputTree->ItemHasChildren(item))
        item = inputTree->GetItemParent(item);
    const NodeData* table = item.IsOk() ? getNodeData(item) : nullptr;
    if (!table)
        return wxString();

    wxArrayString keyCandidates;
    const std::vector<wxTreeItemId> leaves = columnLeaves(*inputTree, item);
    const std::vector<wxString> identifiers = newColumnIdentifiers(*inputTree, leaves);
    const TextColumnRule rule = newTextColumnRule();
    std::vector<wxString> types;
    std::vector<bool> notNull;
    for (const wxTreeItemId& leaf : leaves)
    {
        const NodeData* column = getNodeData(leaf);
        keyCandidates.Add(column->name);
        types.push_back(column->getSqlType(true, rule));
        notNull.push_back(column->getNullPercent(table) == 0);
    }

    std::vector<bool> inKey(leaves.size(), false);
    wxString key;
    wxArrayInt chosen;
    if (wxGetSelectedChoices(chosen, _("Select primary key columns"), _("New table"),
                             keyCandidates, parent, wxDefaultCoord, wxDefaultCoord, true, 300,
                             400) > 0)
    {
        std::vector<int> keys(chosen.begin(), chosen.end());
        std::sort(keys.begin(), keys.end());
        key = ",\n    primary key(";
        for (size_t i = 0; i < keys.size(); ++i)
        {
            key += (i > 0 ? "," : "") + quoteName(identifiers[size_t(keys[i])]);
            inKey[size_t(keys[i])] = true;
        }
        key += ")";
    }
    // The engine would refuse texts too long together for one record.
    RecordFit::fit(types, inKey, rule.columnBytesPerCharacter);

    wxString text = "CREATE TABLE " + makeDbIdentifier(table->name) + "\n(";
    for (size_t i = 0; i < leaves.size(); ++i)
        text += wxString(i > 0 ? "," : "") + "\n    " + quoteName(identifiers[i]) + " " + types[i]
                + (notNull[i] ? " NOT NULL" : "");
    text += key;
    text += "\n)";
    return text;
}
