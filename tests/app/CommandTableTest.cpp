// The command table: which commands the menu bar, the toolbar and the trees' pop-up
// menus offer, and their enabling rules over the states of the trees, asked through
// the frame's event table as the toolkit asks.
#include "InputTreeFixture.h"
#include "PicturePixels.h"

#include "app/CommandIds.h"
#include "engine/ImportOptionsDialog.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

#include <map>
#include <set>
#include <string>

namespace
{
using Ids = std::set<int>;

// The commands expected enabled in every state, including the first one, where no project exists
// and both trees are empty.
const Ids always = {ID_NEW_PROJECT, ID_LOAD_PROJECT, ID_EXIT, ID_MANUAL, ID_ABOUT};
// Tools whose enabled state the test reads. For each state the expected toolbar set is that
// state's enabled set, narrowed to these ids.
const Ids toolbarIds = {ID_NEW_PROJECT, ID_LOAD_PROJECT, ID_SAVE_PROJECT, ID_SAVE_PROJECT_AS,
                        ID_MAP_TO_DATABASE, ID_RUN_DATA_IMPORT};
// The exact set of ids the input tree's pop-up must offer, whatever the state. The test compares
// for equality, so an added or dropped item fails even if its enabled state would match.
const Ids inputPopupIds = {ID_MAP_TO_DATABASE, ID_CLEAR_MAPPING, ID_ADD_VIRTUAL_COLUMN,
                           ID_MAP_MASTER_COLUMNS, ID_REMOVE_VIRTUAL_COLUMN, ID_SHOW_DATA_SAMPLE};
// The ids the database tree's pop-up must offer. ID_RUN_QUERY is absent here although the database
// states enable it, so the test expects it in the menu bar but not in this pop-up.
const Ids databasePopupIds = {ID_REFRESH_DATABASE, ID_DELETE_FROM_TABLE, ID_ADD_PRIMARY_KEY,
                              ID_CONNECTION_INFO};

// Merges several id sets into one, and std::set drops the overlaps. For example,
// unite({{1,2},{2,3}}) gives {1,2,3}, so groups such as always and database can share ids.
Ids unite(std::initializer_list<Ids> sets)
{
    Ids result;
    for (const Ids& s : sets)
        result.insert(s.begin(), s.end());
    return result;
}

// Every command of a menu (sub-menus included), enabled or not, after the toolkit's
// update-UI pass with the frame as the one that answers.
std::map<int, bool> menuStates(wxMenu& menu)
{
    // Separators carry no command and are skipped. If two items share an id, the later item's
    // state overwrites the earlier one in the map.
    std::map<int, bool> states;
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator())
            states[item->GetId()] = item->IsEnabled();
    return states;
}

class CommandTableTest : public InputTreeFixture
{
protected:
    // The enabled commands as the menu bar shows them.
    Ids menuBarEnabled()
    {
        wxMenuBar* bar = frame->GetMenuBar();
        // Runs the update-UI pass first, so IsEnabled reports the frame's rules for the current
        // tree state rather than what the previous state left.
        bar->UpdateMenus();
        Ids enabled;
        // Keeps only enabled ids across all top-level menus, so a listed but disabled command is
        // simply absent when compared with state.enabled.
        for (size_t m = 0; m < bar->GetMenuCount(); ++m)
            for (const auto& [id, on] : menuStates(*bar->GetMenu(m)))
                if (on)
                    enabled.insert(id);
        return enabled;
    }
    Ids toolBarEnabled()
    {
        wxToolBar* toolBar = frame->getToolBar();
        // Without this update-UI pass, GetToolEnabled could still report the previous state's
        // values.
        toolBar->UpdateWindowUI();
        Ids enabled;
        // Asks only about ids in toolbarIds, so a tool outside that set is never checked here.
        for (int id : toolbarIds)
            if (toolBar->GetToolEnabled(id))
                enabled.insert(id);
        return enabled;
    }
    // The pop-up menu a right-click on the tree builds, with its states.
    std::map<int, bool> popupOf(wxTreeCtrl* onTree)
    {
        std::map<int, bool> shown;
        // The shower stands in for showing the menu. It receives the built menu, runs its
        // update-UI pass with the frame answering, and records the states, so no real pop-up
        // appears.
        frame->setPopupMenuShower([&](wxMenu& menu) {
            menu.UpdateUI(frame);
            shown = menuStates(menu);
        });
        // A synthetic right-click with the tree as its source, processed by the tree's own handler
        // chain as a toolkit event would be.
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, onTree->GetId(), wxDefaultPosition);
        event.SetEventObject(onTree);
        onTree->GetEventHandler()->ProcessEvent(event);
        // If nothing built a menu, shown stays empty, and the callers' comparisons with the
        // expected id sets fail.
        return shown;
    }
    void map(const wxTreeItemId& item, const wxString& name)
    {
        // Maps the input item to name through the frame's updateNodeMapping. This mapping is what
        // later states rely on to enable the mapped commands.
        frame->updateNodeMapping(item, nullptr, &name, false);
    }
    void command(int id)
    {
        // A menu event dispatched through the frame's event table, so the handler bound to id runs
        // as it would for a menu-bar choice.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
};
} // namespace

TEST_F(CommandTableTest, EnablingRulesOverTreeStates)
{
    // Before any project both trees are empty.
    tree->DeleteAllItems();
    // This tree is filled only by the second state's make, so in the first state it has no root.
    wxTreeCtrl* dbTree = frame->getDatabaseTree();

    // Each state's make builds on what the states before it left behind, so the order of the array
    // is part of the test.
    struct State
    {
        const char* name;
        std::function<void()> make;
        Ids enabled;
    };
    // Items assigned inside the lambdas, captured by reference and used by the later states.
    wxTreeItemId orders, id, virtualColumn, batch, lines, qty, dbTable;
    const Ids database = {ID_REFRESH_DATABASE, ID_CONNECTION_INFO, ID_RUN_QUERY};
    const Ids table = {ID_DELETE_FROM_TABLE, ID_ADD_PRIMARY_KEY};
    const Ids node = {ID_MAP_TO_DATABASE, ID_ADD_VIRTUAL_COLUMN, ID_SHOW_DATA_SAMPLE};
    const Ids mapped = {ID_RUN_DATA_IMPORT, ID_CLEAR_ALL_MAPPINGS};
    const Ids save = {ID_SAVE_PROJECT, ID_SAVE_PROJECT_AS};
    // Each expected set lists every id enabled anywhere: the menu bar, the toolbar and both
    // pop-ups.
    const State states[] = {
        {"no project", [] {}, always},
        {"trees, nothing mapped or selected",
         [&] {
             root = tree->AddRoot("root");
             orders = add(root, recordNode("orders", 2));
             id = add(orders, valueNode("Id", {"1"}));
             const wxTreeItemId dbRoot = dbTree->AddRoot("Firebird database");
             dbTable = dbTree->AppendItem(dbRoot, "ORDERS");
             dbTree->AppendItem(dbTable, "ID");
             // With nothing selected in either tree, no node command is enabled, while the table
             // commands are.
             tree->Unselect();
             dbTree->Unselect();
         },
         // With no selection in the database tree its table commands are enabled.
         unite({always, database, table, {ID_MAP_AUTOMATICALLY}})},
        {"a column selected",
         [&] {
             tree->SelectItem(id);
             // Selecting the database root instead of a table is what drops the table commands in
             // this state.
             dbTree->SelectItem(dbTree->GetRootItem());
         },
         unite({always, database, {ID_MAP_AUTOMATICALLY}, node})},
        {"the column mapped, the project changed",
         [&] {
             map(id, "ID");
             // Changing a setting marks the project as changed, which the save commands expected
             // from here on depend on.
             frame->getSettings().setSetting("user", "SOMEONE");
             dbTree->SelectItem(dbTable);
         },
         unite({always, database, table, {ID_MAP_AUTOMATICALLY}, node, mapped, save,
                {ID_CLEAR_MAPPING}})},
        {"a virtual column selected",
         [&] {
             auto* data = valueNode("Fixed");
             // Retyping the node as virtual is what makes ID_REMOVE_VIRTUAL_COLUMN appear, in
             // place of ID_CLEAR_MAPPING.
             data->type = ntVirtualValue;
             virtualColumn = add(orders, data);
             tree->SelectItem(virtualColumn);
         },
         unite({always, database, table, {ID_MAP_AUTOMATICALLY}, node, mapped, save,
                {ID_REMOVE_VIRTUAL_COLUMN}})},
        {"a record node whose children all have children",
         [&] {
             batch = add(root, valueNode("batch", {"7"}));
             lines = add(orders, recordNode("lines", 3));
             qty = add(lines, valueNode("Qty", {"1"}));
             // Gives Qty a child of its own, so every child of lines has children, as the state's
             // name requires.
             const wxTreeItemId inner = add(qty, valueNode("deeper", {"x"}));
             (void)inner;
             tree->SelectItem(lines);
         },
         // Map master columns: "orders" under the root, which holds the column "batch".
         unite({always, database, table, {ID_MAP_AUTOMATICALLY}, mapped, save,
                {ID_MAP_MASTER_COLUMNS}})},
        {"all mappings cleared through the command table",
         [&] {
             // Sent through the event table rather than by a direct call. Afterwards the mapped
             // commands drop out, but save stays enabled.
             command(ID_CLEAR_ALL_MAPPINGS);
             tree->SelectItem(id);
         },
         unite({always, database, table, {ID_MAP_AUTOMATICALLY}, node, save,
                {ID_MAP_MASTER_COLUMNS}})},
    };

    for (const State& state : states)
    {
        // Labels any failure with the state's name, since a single loop checks all states.
        SCOPED_TRACE(state.name);
        // Runs make before any check, so each state's checks see the trees as that state left
        // them.
        state.make();
        EXPECT_EQ(state.enabled, menuBarEnabled());

        Ids expectedTools;
        for (int tool : toolbarIds)
            if (state.enabled.count(tool))
                expectedTools.insert(tool);
        EXPECT_EQ(expectedTools, toolBarEnabled());

        // Every offered item must be enabled exactly when the state's set holds it, and the
        // offered ids must equal inputPopupIds.
        std::map<int, bool> inputPopup = popupOf(tree);
        Ids popupIds;
        for (const auto& [popupId, on] : inputPopup)
        {
            popupIds.insert(popupId);
            EXPECT_EQ(state.enabled.count(popupId) == 1, on) << "input pop-up item " << popupId;
        }
        EXPECT_EQ(inputPopupIds, popupIds);

        std::map<int, bool> databasePopup = popupOf(dbTree);
        // The set is reused for the second pop-up, so it is cleared first.
        popupIds.clear();
        for (const auto& [popupId, on] : databasePopup)
        {
            popupIds.insert(popupId);
            EXPECT_EQ(state.enabled.count(popupId) == 1, on) << "database pop-up item " << popupId;
        }
        EXPECT_EQ(databasePopupIds, popupIds);
    }
}

TEST_F(CommandTableTest, EveryCommandIsOfferedOnceWithAPictureOfItsOwn)
{
    // Each command appears once in the menu bar, with a picture no other command has;
    // a toolbar button shows the picture of its command's menu item.
    wxMenuBar* bar = frame->GetMenuBar();
    // Two maps, one from id to pixels and one from pixels to id, catch a repeated command and a
    // repeated picture respectively.
    std::map<int, std::string> pictureOf;
    std::map<std::string, int> commandWith;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
        {
            if (item->IsSeparator())
                continue;
            const int id = item->GetId();
            // Names the menu item in any failure from this iteration.
            SCOPED_TRACE(item->GetItemLabel().utf8_string());
            EXPECT_EQ(0u, pictureOf.count(id)) << "offered twice";
            // ASSERT ends the test here, since there would be no pixels to compare without a valid
            // bitmap.
            ASSERT_TRUE(item->GetBitmap().IsOk());
            EXPECT_EQ(wxSize(16, 16), item->GetBitmap().GetSize());
            // Compares picture content, not bitmap objects, so two commands drawing identical
            // pixels still count as the same picture.
            const std::string pixels = picturePixels(item->GetBitmap());
            // gtest evaluates the streamed message only on failure, so commandWith[pixels] inserts
            // nothing when the check passes.
            EXPECT_EQ(0u, commandWith.count(pixels))
                << "same picture as command " << commandWith[pixels];
            pictureOf[id] = pixels;
            commandWith[pixels] = id;
        }
    // Treats every integer from ID_NEW_PROJECT to ID_ABOUT inclusive as a command that the menu
    // bar must hold.
    for (int id = ID_NEW_PROJECT; id <= ID_ABOUT; ++id)
        EXPECT_EQ(1u, pictureOf.count(id)) << "command " << id << " missing from the menu bar";

    wxToolBar* toolBar = frame->getToolBar();
    for (int id : toolbarIds)
    {
        const wxToolBarToolBase* tool = toolBar->FindById(id);
        // FindById gives null when no tool has the id, and the ASSERT stops before the dereference
        // below.
        ASSERT_NE(nullptr, tool) << id;
        EXPECT_EQ(pictureOf[id], picturePixels(tool->GetNormalBitmap())) << id;
    }
}

TEST_F(CommandTableTest, CommandsReachTheirHandlersFromEveryPlace)
{
    wxTreeItemId orders = add(root, recordNode("orders", 1));
    wxTreeItemId id = add(orders, valueNode("Id", {"1"}));
    map(id, "ID");
    // One mapped, selected value gives Clear mapping something to clear.
    tree->SelectItem(id);
    // "Clear mapping" from the input tree's pop-up menu.
    frame->setPopupMenuShower([&](wxMenu& menu) {
        // A pop-up menu's choice goes to the window that showed it.
        EXPECT_NE(nullptr, menu.FindItem(ID_CLEAR_MAPPING));
        wxCommandEvent event(wxEVT_MENU, ID_CLEAR_MAPPING);
        // The event's source is the menu, as for a real pop-up choice, yet the event is processed
        // by the frame.
        event.SetEventObject(&menu);
        frame->ProcessWindowEvent(event);
    });
    wxContextMenuEvent rightClick(wxEVT_CONTEXT_MENU, tree->GetId(), wxDefaultPosition);
    rightClick.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(rightClick);
    EXPECT_TRUE(nodeOf(id)->getDbName().empty());
    // Clearing the only mapping leaves no mapped node anywhere under the root.
    EXPECT_FALSE(frame->hasMappedNode(root));

    // "Map all automatically" from the menu bar, with no database tree: nothing maps.
    frame->getSettings().setSetting("case", "1");
    // No database tree is loaded in this test, so the automatic mapping finds nothing to map.
    command(ID_MAP_AUTOMATICALLY);
    EXPECT_FALSE(frame->hasMappedNode(root));

    // A toolbar button reaches the same handler as its menu item: "Run data import"
    // asks for the run's options (cancelled here).
    wxCommandEvent tool(wxEVT_TOOL, ID_RUN_DATA_IMPORT);
    tool.SetEventObject(frame->getToolBar());
    // wxTEST_DIALOG requires the modal ImportOptionsDialog to appear and dismisses it with
    // wxID_CANCEL. The test fails if the dialog is not shown.
    wxTEST_DIALOG(frame->getToolBar()->GetEventHandler()->ProcessEvent(tool),
                  wxExpectDismissableModal<ImportOptionsDialog>(wxID_CANCEL));
}

TEST(CommandTable, ExitClosesTheFrame)
{
    auto* frame = new MainFrame();
    bool closed = false;
    // The close handler records the request and checks it can be vetoed, meaning the close was
    // requested rather than forced. Skip lets the default close processing continue.
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closed = true;
        EXPECT_TRUE(event.CanVeto()) << "asked, not forced";
        event.Skip();
    });
    wxCommandEvent exit(wxEVT_MENU, ID_EXIT);
    frame->ProcessWindowEvent(exit);
    EXPECT_TRUE(closed);
}
