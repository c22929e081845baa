// The database tree of the main window: loaded from the database's metadata, searched
// by name for the mapping, and the database commands that act on it.
#include "app/MainFrame.h"

#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/ColumnItemIndex.h"
#include "app/KnownColumns.h"
#include "app/SqlDialog.h"
#include "toolkit/BusyScope.h"
#include "database/DatabaseConnection.h"
#include "database/TableColumn.h"
#include "database/TextConversion.h"
#include "toolkit/MessageBox.h"

namespace
{
// The table item a command acts on: the selection, or a selected column's table; null
// without a selection or when the root is selected.
wxTreeItemId selectedTable(wxTreeCtrl* tree)
{
    // An invalid selection and the root both mean there is no table to act on.
    wxTreeItemId item = tree->GetSelection();
    if (!item.IsOk() || item == tree->GetRootItem())
        return wxTreeItemId();
    // A table item always has children, because loadDatabaseTree adds a table only together with
    // its first column, so an item without children is a column and stands for its parent table.
    if (!tree->ItemHasChildren(item))
        item = tree->GetItemParent(item);
    if (!item.IsOk() || item == tree->GetRootItem())
        return wxTreeItemId();
    return item;
}
} // namespace

TableColumn* MainFrame::getTableColumn(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return nullptr;
    // Only column items carry data, so the root and table items give null here, as does any data
    // that is not a TableColumn.
    return dynamic_cast<TableColumn*>(databaseTree->GetItemData(item));
}

// Returns the name of something the last statement created, judged against knownColumns, the list
// taken before it ran. With an empty tableName this is the last table not in the list; with a
// tableName it is the last column of that table not in the list. The result is empty when
// knownColumns is null, when nothing is new, or when loading fails.
wxString MainFrame::loadDatabaseTree(const std::vector<TableColumn>* knownColumns,
                                     const wxString& tableName)
{
    BusyScope busy(_("Loading database tables and columns"), this);

    // Cleared before loading, so a failed load leaves no root item, and OnUpdateDatabaseCommands
    // then disables the database commands.
    databaseTree->DeleteAllItems();
    std::vector<TableColumn> columns;
    if (!DatabaseConnection::getInstance().loadTableColumns(columns))
        return wxString();

    wxString result;
    const wxTreeItemId root = databaseTree->AddRoot(_("Firebird database"), 0);
    wxTreeItemId tableItem;
    // Points into columns, which is not changed during the loop, so the pointer stays valid. A new
    // table item starts at each change of table name, so a table's columns must come next to each
    // other; a table split into two runs would get two items.
    const wxString* previousTable = nullptr;
    for (const TableColumn& column : columns)
    {
        if (!previousTable || column.table != *previousTable)
        {
            // Image indexes: 0 for the root, 1 for a table, 2 for a column and 3 for a primary-key
            // column.
            tableItem = databaseTree->AppendItem(root, column.table, 1);
            // Without a list from before the statement nothing can be told new.
            if (knownColumns && tableName.empty() && !containsTable(knownColumns, column.table))
                result = column.table;
        }
        previousTable = &column.table;
        // For example, with tableName "ORDERS" and a list holding ORDERS.ID only, a loaded column
        // ORDERS.NOTE is returned as "NOTE".
        if (knownColumns && !tableName.empty() && column.table == tableName
            && !containsColumn(knownColumns, column.table, column.column))
            result = column.column;
        const int image = column.isPrimaryKey ? 3 : 2;
        // The label joins the name and the type with two spaces, e.g. "ID  INTEGER". The tree owns
        // the copied TableColumn, which getTableColumn reads back.
        databaseTree->AppendItem(tableItem, column.column + "  " + column.typeText, image, image,
                                 new TableColumn(column));
    }
    // Only the root is expanded, so the tables show collapsed.
    databaseTree->Expand(root);
    return result;
}

// Searches only the root's direct children, the tables, and returns the first whose text matches
// under sameName with the given exactness; it returns null when there is no tree.
wxTreeItemId MainFrame::findTableItem(const wxString& name, bool exact) const
{
    const wxTreeItemId root = databaseTree->GetRootItem();
    if (!root.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = databaseTree->GetFirstChild(root, cookie); item.IsOk();
         item = databaseTree->GetNextChild(root, cookie))
    {
        if (ColumnItemIndex::sameName(databaseTree->GetItemText(item), name, exact))
            return item;
    }
    return wxTreeItemId();
}

wxTreeItemId MainFrame::findColumnItem(const wxTreeItemId& tableItem, const wxString& name,
                                       bool exact) const
{
    return ColumnItemIndex::scan(*databaseTree, tableItem, name, exact);
}

void MainFrame::OnRefreshDatabase(wxCommandEvent&)
{
    // What to select again after the reload: a table (a column stands for its table),
    // or the root itself.
    wxTreeItemId item = databaseTree->GetSelection();
    const bool rootSelected = item.IsOk() && item == databaseTree->GetRootItem();
    if (item.IsOk() && !rootSelected && !databaseTree->ItemHasChildren(item))
        item = databaseTree->GetItemParent(item);
    wxString selectedText;
    bool expanded = false;
    // Text and expanded state are kept instead of the item id, which DeleteAllItems makes invalid.
    if (item.IsOk() && !rootSelected)
    {
        selectedText = databaseTree->GetItemText(item);
        expanded = databaseTree->IsExpanded(item);
    }

    DatabaseConnection::getInstance().reconnect();
    // A null known-column list makes the reload report nothing as new.
    loadDatabaseTree(nullptr, wxString());

    if (inputTree->GetRootItem().IsOk())
    {
        const wxString mismatched = verifyMappings(inputTree->GetRootItem(), wxTreeItemId());
        if (!mismatched.empty())
            showMessageBox(_("The following tables and columns were matched to the input, but have been removed from the database:\n\n")
                               + mismatched,
                           _("Mismatched columns"), wxOK | wxICON_EXCLAMATION, this);
    }
    // The grid's table and column choices come from the tree just loaded.
    fillPropertiesGrid();

    const wxTreeItemId root = databaseTree->GetRootItem();
    if (!root.IsOk())
        return;
    if (rootSelected)
    {
        databaseTree->SelectItem(root);
        return;
    }
    if (selectedText.empty())
        return;
    // The table is found again by its exact name; a table that the reload no longer lists is left
    // unselected.
    const wxTreeItemId table = findTableItem(selectedText, true);
    if (table.IsOk())
    {
        databaseTree->SelectItem(table);
        if (expanded)
            databaseTree->Expand(table);
        databaseTree->EnsureVisible(table);
    }
}

void MainFrame::OnConnectionInfo(wxCommandEvent&)
{
    const DatabaseConnection& connection = DatabaseConnection::getInstance();
    const wxString text = _("Server: ") + settings.getSetting("server")
        + "\n" + _("Database: ") + settings.getSetting("database_path")
        + "\n" + _("Username: ") + settings.getSetting("user")
        + "\n" + _("Connection character set: ") + settings.getSetting("database_charset")
        + "\n\n" + _("Database default character set: ") + connection.getDefaultCharset()
        + "\n" + _("Firebird version: ") + connection.getServerVersion();
    showMessageBox(text, _("Connection properties"), wxOK | wxICON_INFORMATION, this);
}

namespace
{
// Shows the statement for the user to check, edit and run; true when it ran.
bool runStatement(wxWindow* parent, const wxString& title, const wxString& sql)
{
    SqlDialog dialog(parent, title);
    dialog.setSql(sql);
    // True only when the dialog is closed with OK.
    return dialog.ShowModal() == wxID_OK;
}
} // namespace

void MainFrame::OnRunQuery(wxCommandEvent& event)
{
    // Starts from an empty statement for the user to type.
    if (!runStatement(this, _("Run a quick query"), wxString()))
        return;
    showMessageBox(_("Query executed successfully"), _("SQL query"), wxOK | wxICON_INFORMATION,
                   this);
    // The tree is reloaded because the query may have changed tables or columns.
    OnRefreshDatabase(event);
}

void MainFrame::OnDeleteFromTable(wxCommandEvent& event)
{
    const wxTreeItemId table = selectedTable(databaseTree);
    if (!table.IsOk())
        return;
    // Without a WHERE clause the statement removes every row of the table; the user sees it in the
    // dialog before it runs.
    const wxString sql = "DELETE FROM " + quoteName(databaseTree->GetItemText(table));
    if (runStatement(this, _("Run a query"), sql))
        OnRefreshDatabase(event);
}

void MainFrame::OnAddPrimaryKey(wxCommandEvent& event)
{
    const wxTreeItemId table = selectedTable(databaseTree);
    if (!table.IsOk())
        return;
    const wxString tableName = databaseTree->GetItemText(table);
    // Filled from the column items in tree order, so an index returned by the chooser is also an
    // index into choices.
    wxArrayString choices;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = databaseTree->GetFirstChild(table, cookie); item.IsOk();
         item = databaseTree->GetNextChild(table, cookie))
    {
        if (const TableColumn* column = getTableColumn(item))
            choices.Add(column->column);
    }

    wxMultiChoiceDialog chooser(this, _("Select primary key columns"), tableName, choices);
    if (chooser.ShowModal() != wxID_OK)
        return;
    wxArrayInt chosen = chooser.GetSelections();
    if (chosen.empty())
        return;
    // The key's columns in the table's order, whatever order they were ticked in.
    chosen.Sort([](int* a, int* b) { return *a - *b; });
    wxString sql = "ALTER TABLE " + quoteName(tableName) + " ADD PRIMARY KEY (\n";
    // For example, choices A, B, C with B and A ticked give indexes {1, 0}, sorted to {0, 1}, and
    // the list quoteName(A),quoteName(B) after "ADD PRIMARY KEY (\n".
    for (size_t i = 0; i < chosen.size(); ++i)
        sql += (i ? "," : "") + quoteName(choices[size_t(chosen[i])]);
    sql += ")";
    if (runStatement(this, _("Run a query"), sql))
        OnRefreshDatabase(event);
}
