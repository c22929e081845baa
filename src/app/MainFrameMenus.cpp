// The main window's menus, toolbar and pop-up menus, the static event table that
// routes every command id to its handler, and the rules that enable the commands.
#include "app/MainFrame.h"

#include "app/CommandIds.h"
#include "model/NodeData.h"

#include <wx/bitmap.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "../../resources/cmd_about.xpm"
#include "../../resources/cmd_add_primary_key.xpm"
#include "../../resources/cmd_add_virtual_column.xpm"
#include "../../resources/cmd_clear_all_mappings.xpm"
#include "../../resources/cmd_clear_mapping.xpm"
#include "../../resources/cmd_connection_info.xpm"
#include "../../resources/cmd_delete_from_table.xpm"
#include "../../resources/cmd_exit.xpm"
#include "../../resources/cmd_load_project.xpm"
#include "../../resources/cmd_manual.xpm"
#include "../../resources/cmd_map_automatically.xpm"
#include "../../resources/cmd_map_master_columns.xpm"
#include "../../resources/cmd_map_to_database.xpm"
#include "../../resources/cmd_new_project.xpm"
#include "../../resources/cmd_refresh_database.xpm"
#include "../../resources/cmd_remove_virtual_column.xpm"
#include "../../resources/cmd_run_import.xpm"
#include "../../resources/cmd_run_query.xpm"
#include "../../resources/cmd_save_project.xpm"
#include "../../resources/cmd_save_project_as.xpm"
#include "../../resources/cmd_show_data_sample.xpm"

// Routes each command id to its handler. The UPDATE_UI entries let wxWidgets ask, while idle,
// whether each menu item and tool is enabled, and several ids share one rule; for example, Save
// and Save as are both enabled only while the settings are modified.
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_MENU(ID_NEW_PROJECT, MainFrame::OnNewProject)
    EVT_MENU(ID_LOAD_PROJECT, MainFrame::OnLoadProject)
    EVT_MENU(ID_SAVE_PROJECT, MainFrame::OnSaveProject)
    EVT_MENU(ID_SAVE_PROJECT_AS, MainFrame::OnSaveProjectAs)
    EVT_MENU(ID_RUN_DATA_IMPORT, MainFrame::OnRunDataImport)
    EVT_MENU(ID_EXIT, MainFrame::OnExit)
    EVT_MENU(ID_REFRESH_DATABASE, MainFrame::OnRefreshDatabase)
    EVT_MENU(ID_CONNECTION_INFO, MainFrame::OnConnectionInfo)
    EVT_MENU(ID_RUN_QUERY, MainFrame::OnRunQuery)
    EVT_MENU(ID_DELETE_FROM_TABLE, MainFrame::OnDeleteFromTable)
    EVT_MENU(ID_ADD_PRIMARY_KEY, MainFrame::OnAddPrimaryKey)
    EVT_MENU(ID_CLEAR_ALL_MAPPINGS, MainFrame::OnClearAllMappings)
    EVT_MENU(ID_MAP_AUTOMATICALLY, MainFrame::OnMapAutomatically)
    EVT_MENU(ID_MAP_TO_DATABASE, MainFrame::OnMapToDatabase)
    EVT_MENU(ID_CLEAR_MAPPING, MainFrame::OnClearMapping)
    EVT_MENU(ID_ADD_VIRTUAL_COLUMN, MainFrame::OnAddVirtualColumn)
    EVT_MENU(ID_REMOVE_VIRTUAL_COLUMN, MainFrame::OnRemoveVirtualColumn)
    EVT_MENU(ID_MAP_MASTER_COLUMNS, MainFrame::OnMapMasterColumns)
    EVT_MENU(ID_SHOW_DATA_SAMPLE, MainFrame::OnShowDataSample)
    EVT_MENU(ID_MANUAL, MainFrame::OnManual)
    EVT_MENU(ID_ABOUT, MainFrame::OnAbout)

    EVT_UPDATE_UI(ID_SAVE_PROJECT, MainFrame::OnUpdateSaveProject)
    EVT_UPDATE_UI(ID_SAVE_PROJECT_AS, MainFrame::OnUpdateSaveProject)
    EVT_UPDATE_UI(ID_RUN_DATA_IMPORT, MainFrame::OnUpdateRunImport)
    EVT_UPDATE_UI(ID_CLEAR_ALL_MAPPINGS, MainFrame::OnUpdateRunImport)
    EVT_UPDATE_UI(ID_REFRESH_DATABASE, MainFrame::OnUpdateDatabaseCommands)
    EVT_UPDATE_UI(ID_CONNECTION_INFO, MainFrame::OnUpdateDatabaseCommands)
    EVT_UPDATE_UI(ID_RUN_QUERY, MainFrame::OnUpdateDatabaseCommands)
    EVT_UPDATE_UI(ID_DELETE_FROM_TABLE, MainFrame::OnUpdateTableCommands)
    EVT_UPDATE_UI(ID_ADD_PRIMARY_KEY, MainFrame::OnUpdateTableCommands)
    EVT_UPDATE_UI(ID_MAP_AUTOMATICALLY, MainFrame::OnUpdateMapAutomatically)
    EVT_UPDATE_UI(ID_CLEAR_MAPPING, MainFrame::OnUpdateClearMapping)
    EVT_UPDATE_UI(ID_REMOVE_VIRTUAL_COLUMN, MainFrame::OnUpdateRemoveVirtualColumn)
    EVT_UPDATE_UI(ID_MAP_TO_DATABASE, MainFrame::OnUpdateNodeCommands)
    EVT_UPDATE_UI(ID_ADD_VIRTUAL_COLUMN, MainFrame::OnUpdateNodeCommands)
    EVT_UPDATE_UI(ID_SHOW_DATA_SAMPLE, MainFrame::OnUpdateNodeCommands)
    EVT_UPDATE_UI(ID_MAP_MASTER_COLUMNS, MainFrame::OnUpdateMapMasterColumns)

    EVT_TREE_SEL_CHANGED(ID_INPUT_TREE, MainFrame::OnInputTreeSelChanged)
    // In the table, not bound to the tree: the tree deletes its items when it is
    // destroyed, after the frame's own part has gone.
    EVT_TREE_DELETE_ITEM(ID_INPUT_TREE, MainFrame::OnInputTreeDeleteItem)
wxEND_EVENT_TABLE()

namespace
{
// A normal menu item with its command's picture.
void appendItem(wxMenu* menu, int id, const wxString& label, const char* const* picture)
{
    // The bitmap is set before Append, since some platforms ignore a bitmap set on a menu item
    // that has already been appended.
    auto* item = new wxMenuItem(menu, id, label, wxEmptyString, wxITEM_NORMAL);
    item->SetBitmap(wxBitmap(picture));
    menu->Append(item);
}
} // namespace

void MainFrame::createMenuBar()
{
    auto* menuBar = new wxMenuBar();

    auto* project = new wxMenu();
    appendItem(project, ID_NEW_PROJECT, _("&New project"), cmd_new_project_xpm);
    appendItem(project, ID_LOAD_PROJECT, _("&Load project"), cmd_load_project_xpm);
    appendItem(project, ID_SAVE_PROJECT, _("&Save project"), cmd_save_project_xpm);
    appendItem(project, ID_SAVE_PROJECT_AS, _("Save &as..."), cmd_save_project_as_xpm);
    project->AppendSeparator();
    appendItem(project, ID_RUN_DATA_IMPORT, _("&Run data import..."), cmd_run_import_xpm);
    project->AppendSeparator();
    appendItem(project, ID_EXIT, _("E&xit"), cmd_exit_xpm);
    menuBar->Append(project, _("&Project"));

    auto* input = new wxMenu();
    // Passing false builds the full menu-bar version; the same function with true builds the
    // shorter pop-up menu for the tree.
    createInputMenu(input, false);
    menuBar->Append(input, _("&Input"));

    auto* database = new wxMenu();
    createDatabaseMenu(database, false);
    menuBar->Append(database, _("&Database"));

    auto* help = new wxMenu();
    appendItem(help, ID_MANUAL, _("&Manual"), cmd_manual_xpm);
    appendItem(help, ID_ABOUT, _("&About"), cmd_about_xpm);
    menuBar->Append(help, _("&Help"));

    // The frame takes ownership of the menu bar and its menus.
    SetMenuBar(menuBar);
}

void MainFrame::createInputMenu(wxMenu* menu, bool popup)
{
    appendItem(menu, ID_MAP_TO_DATABASE, _("Map to &database..."), cmd_map_to_database_xpm);
    appendItem(menu, ID_CLEAR_MAPPING, _("&Clear mapping"), cmd_clear_mapping_xpm);
    // The pop-up leaves out the commands that act on the whole tree rather than on the clicked
    // item.
    if (!popup)
    {
        menu->AppendSeparator();
        appendItem(menu, ID_MAP_AUTOMATICALLY, _("Map &all automatically"),
                   cmd_map_automatically_xpm);
        appendItem(menu, ID_CLEAR_ALL_MAPPINGS, _("Clear all ma&ppings"),
                   cmd_clear_all_mappings_xpm);
    }
    menu->AppendSeparator();
    appendItem(menu, ID_ADD_VIRTUAL_COLUMN, _("Add a &virtual column"),
               cmd_add_virtual_column_xpm);
    appendItem(menu, ID_MAP_MASTER_COLUMNS, _("&Map master columns (for nested XML)"),
               cmd_map_master_columns_xpm);
    appendItem(menu, ID_REMOVE_VIRTUAL_COLUMN, _("&Remove virtual/master column"),
               cmd_remove_virtual_column_xpm);
    menu->AppendSeparator();
    appendItem(menu, ID_SHOW_DATA_SAMPLE, _("&Show data sample"), cmd_show_data_sample_xpm);
}

void MainFrame::createDatabaseMenu(wxMenu* menu, bool popup)
{
    appendItem(menu, ID_REFRESH_DATABASE, _("&Refresh"), cmd_refresh_database_xpm);
    // Running a free query is offered only from the menu bar, not from the tree's pop-up.
    if (!popup)
    {
        appendItem(menu, ID_RUN_QUERY, _("Run a &query..."), cmd_run_query_xpm);
        menu->AppendSeparator();
    }
    appendItem(menu, ID_DELETE_FROM_TABLE, _("&Delete from table"), cmd_delete_from_table_xpm);
    appendItem(menu, ID_ADD_PRIMARY_KEY, _("&Add a primary key..."), cmd_add_primary_key_xpm);
    menu->AppendSeparator();
    appendItem(menu, ID_CONNECTION_INFO, _("&Connection information"), cmd_connection_info_xpm);
}

void MainFrame::createToolBar()
{
    toolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NODIVIDER, wxID_ANY,
                            "toolbar");
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    struct Tool
    {
        int id;
        const char* label;
        const char* tooltip;
        const char* const* picture;
    };
    // An entry with id 0 marks a separator. Labels and tooltips are plain strings here and are
    // translated only when each tool is added.
    const Tool tools[] = {
        {ID_NEW_PROJECT, "New project", "Create a new data import project", cmd_new_project_xpm},
        {ID_LOAD_PROJECT, "Load project", "Opens a previously saved project",
         cmd_load_project_xpm},
        {ID_SAVE_PROJECT, "Save project", "Save a project to run it again later",
         cmd_save_project_xpm},
        {ID_SAVE_PROJECT_AS, "Save as", "Save under a different name", cmd_save_project_as_xpm},
        {0, nullptr, nullptr, nullptr},
        {ID_MAP_TO_DATABASE, "Map to database", "Map input to database table and columns",
         cmd_map_to_database_xpm},
        {0, nullptr, nullptr, nullptr},
        {ID_RUN_DATA_IMPORT, "Run data import", "Run data import", cmd_run_import_xpm},
    };
    for (const Tool& tool : tools)
    {
        if (tool.id == 0)
            toolBar->AddSeparator();
        else
            toolBar->AddTool(tool.id, wxGetTranslation(tool.label), wxBitmap(tool.picture),
                             wxNullBitmap, wxITEM_NORMAL, wxGetTranslation(tool.tooltip));
    }
    // Realize lays the added tools out; tools added before it do not show until it is called.
    toolBar->Realize();
}

// Searches depth-first below item, without looking at item itself, and stops at the first node
// mapped to a database name. An invalid item, such as the root of an empty tree, gives false.
bool MainFrame::hasMappedNode(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return false;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = inputTree->GetFirstChild(item, cookie); child.IsOk();
         child = inputTree->GetNextChild(item, cookie))
    {
        const NodeData* node = getNodeData(child);
        if (node && !node->getDbName().empty())
            return true;
        if (hasMappedNode(child))
            return true;
    }
    return false;
}

void MainFrame::OnExit(wxCommandEvent&)
{
    // Close(false) sends a close event that its handler may veto.
    Close(false);
}

void MainFrame::setPopupMenuShower(std::function<void(wxMenu&)> shower)
{
    popupMenuShower = std::move(shower);
}

void MainFrame::showPopupMenu(wxMenu& menu)
{
    // When a shower is set, the menu goes to it instead of being shown at the mouse with
    // PopupMenu.
    if (popupMenuShower)
        popupMenuShower(menu);
    else
        PopupMenu(&menu);
}

void MainFrame::OnInputTreeSelChanged(wxTreeEvent&)
{
    fillPropertiesGrid();
}

void MainFrame::OnUpdateSaveProject(wxUpdateUIEvent& event)
{
    event.Enable(settings.isModified());
}

void MainFrame::OnUpdateRunImport(wxUpdateUIEvent& event)
{
    // The tree is searched once per change of a mapping, not at every update.
    if (!someNodeMappedValid)
    {
        // The cached answer is searched again only after someNodeMappedValid has been cleared, as
        // analyseInputAgain does after it replaces the tree.
        someNodeMapped = hasMappedNode(inputTree->GetRootItem());
        someNodeMappedValid = true;
    }
    event.Enable(someNodeMapped);
}

void MainFrame::OnUpdateDatabaseCommands(wxUpdateUIEvent& event)
{
    // The root exists only after loadDatabaseTree has loaded the tables, so a failed load disables
    // these commands.
    event.Enable(databaseTree->GetRootItem().IsOk());
}

void MainFrame::OnUpdateTableCommands(wxUpdateUIEvent& event)
{
    const wxTreeItemId root = databaseTree->GetRootItem();
    // With no selection GetSelection gives an invalid id, which differs from the root, so the
    // commands stay enabled; selectedTable then returns null and the handler does nothing.
    event.Enable(root.IsOk() && databaseTree->GetSelection() != root);
}

void MainFrame::OnUpdateMapAutomatically(wxUpdateUIEvent& event)
{
    event.Enable(inputTree->GetRootItem().IsOk());
}

void MainFrame::OnUpdateClearMapping(wxUpdateUIEvent& event)
{
    const NodeData* node = getNodeData(inputTree->GetSelection());
    event.Enable(node && !node->getDbName().empty());
}

void MainFrame::OnUpdateRemoveVirtualColumn(wxUpdateUIEvent& event)
{
    const NodeData* node = getNodeData(inputTree->GetSelection());
    // Input-value nodes come from the input itself and cannot be removed; every other node type
    // can.
    event.Enable(node && node->type != ntInputValue);
}

void MainFrame::OnUpdateNodeCommands(wxUpdateUIEvent& event)
{
    const wxTreeItemId selected = inputTree->GetSelection();
    bool enable = false;
    if (getNodeData(selected))
    {
        // Enabled for a leaf, or for a node with at least one leaf child. A record node holding
        // fields is enabled, while a node whose children all have children of their own is not.
        enable = !inputTree->ItemHasChildren(selected);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = inputTree->GetFirstChild(selected, cookie);
             child.IsOk() && !enable; child = inputTree->GetNextChild(selected, cookie))
            enable = !inputTree->ItemHasChildren(child);
    }
    event.Enable(enable);
}

void MainFrame::OnUpdateMapMasterColumns(wxUpdateUIEvent& event)
{
    const wxTreeItemId selected = inputTree->GetSelection();
    if (!selected.IsOk())
    {
        event.Enable(false);
        return;
    }
    // The table node is the selection when it has children, and otherwise its parent.
    const wxTreeItemId table =
        inputTree->ItemHasChildren(selected) ? selected : inputTree->GetItemParent(selected);
    // Some ancestor of the table node holds a column directly: a master column the
    // table's records can take a value from.
    bool enable = false;
    // Walks from the table's parent up to and including the root. For example, if root > order >
    // item > sku is selected at sku, then the table is item, and the command is enabled if order
    // or root has a leaf child, such as order > id.
    for (wxTreeItemId ancestor = table.IsOk() ? inputTree->GetItemParent(table) : wxTreeItemId();
         ancestor.IsOk() && !enable; ancestor = inputTree->GetItemParent(ancestor))
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = inputTree->GetFirstChild(ancestor, cookie);
             child.IsOk() && !enable; child = inputTree->GetNextChild(ancestor, cookie))
            enable = !inputTree->ItemHasChildren(child);
    }
    event.Enable(enable);
}
