// The main window: its panes and their options, the trees and the grid as the rest
// of the program finds them, the right-click selection and the clearing of mappings.
#include "GLibMessages.h"
#include "InputTreeFixture.h"
#include "TopLevelWindows.h"

#include <wx/grid.h>
#include <wx/statusbr.h>

#include <X11/Xlib.h>

#include <functional>
#include <memory>

class MainFrameTest : public InputTreeFixture
{
};

TEST_F(MainFrameTest, ThreePanesWithTheirNamesCaptionsAndOptions)
{
    wxAuiManager& aui = frame->getAuiManager();
    EXPECT_EQ(3u, aui.GetAllPanes().GetCount());

    struct Pane
    {
        const char* name;
        const char* caption;
        wxWindow* window;
        int direction;
        bool pin, floatable;
    };
    const Pane panes[] = {
        {"grid", "Input file field properties", frame->getPropertiesGrid(), wxAUI_DOCK_RIGHT,
         true, true},
        {"dbtree", "Database tables", frame->getDatabaseTree(), wxAUI_DOCK_RIGHT, true, true},
        {"inputtree", "Input file structure", frame->getInputTree(), wxAUI_DOCK_CENTRE, false,
         false},
    };
    for (const auto& p : panes)
    {
        SCOPED_TRACE(p.name);
        wxAuiPaneInfo& info = aui.GetPane(p.name);
        ASSERT_TRUE(info.IsOk());
        EXPECT_EQ(p.caption, info.caption);
        EXPECT_EQ(p.window, info.window);
        EXPECT_EQ(p.direction, info.dock_direction);
        EXPECT_TRUE(info.IsShown());
        EXPECT_TRUE(info.HasCaption());
        EXPECT_TRUE(info.HasMaximizeButton());
        EXPECT_FALSE(info.HasCloseButton()) << "a closed pane could not be brought back";
        EXPECT_EQ(p.pin, info.HasPinButton());
        EXPECT_EQ(p.floatable, info.IsFloatable());
        EXPECT_TRUE(info.IsDocked());
        EXPECT_TRUE(info.IsMovable());
        EXPECT_TRUE(info.IsResizable());
        EXPECT_TRUE(info.HasBorder());
        // Every side is allowed.
        EXPECT_TRUE(info.IsLeftDockable() && info.IsRightDockable() && info.IsTopDockable()
                    && info.IsBottomDockable());
        // The panes live in the inner panel, which the docking manager manages.
        EXPECT_EQ("panel", p.window->GetParent()->GetName());
        EXPECT_EQ(p.window->GetParent(), aui.GetManagedWindow());
    }
    EXPECT_EQ(wxSize(300, 300), aui.GetPane("grid").floating_size);
    EXPECT_EQ(wxSize(340, 200), aui.GetPane("dbtree").min_size);
}

TEST_F(MainFrameTest, WindowsAsTheRestOfTheProgramFindsThem)
{
    EXPECT_EQ("frame", frame->GetName());
    EXPECT_EQ(wxSize(900, 650), frame->GetSize());
    EXPECT_TRUE(frame->GetTitle().empty());
    EXPECT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(32, frame->GetIcon().GetWidth());

    wxTreeCtrl* input = frame->getInputTree();
    EXPECT_EQ(ID_INPUT_TREE, input->GetId());
    EXPECT_EQ(1000, input->GetId());
    EXPECT_EQ("treeCtrl", input->GetName());
    EXPECT_TRUE(input->GetFont().IsFixedWidth()) << "labels are padded into columns";
    EXPECT_EQ(10, input->GetFont().GetPointSize());
    ASSERT_NE(nullptr, input->GetImageList());
    EXPECT_EQ(6, input->GetImageList()->GetImageCount());

    wxTreeCtrl* database = frame->getDatabaseTree();
    EXPECT_NE(ID_INPUT_TREE, database->GetId());
    EXPECT_EQ("treeCtrl", database->GetName());
    ASSERT_NE(nullptr, database->GetImageList());
    EXPECT_NE(input->GetImageList(), database->GetImageList());
    EXPECT_EQ(6, database->GetImageList()->GetImageCount());
    EXPECT_FALSE(database->GetRootItem().IsOk()) << "trees start empty";

    wxGrid* grid = frame->getPropertiesGrid();
    EXPECT_EQ(ID_PROPERTIES_GRID, grid->GetId());
    EXPECT_EQ("grid", grid->GetName());
    EXPECT_EQ(0, grid->GetNumberRows());
    EXPECT_EQ(1, grid->GetNumberCols());
    EXPECT_EQ(1, grid->GetColLabelSize());
    EXPECT_EQ("", grid->GetColLabelValue(0));
    EXPECT_EQ(wxFONTWEIGHT_NORMAL, grid->GetLabelFont().GetWeight());
    int h = 0, v = 0;
    grid->GetRowLabelAlignment(&h, &v);
    EXPECT_EQ(wxALIGN_LEFT, h);
    EXPECT_EQ(wxALIGN_CENTRE, v);
    grid->GetDefaultCellAlignment(&h, &v);
    EXPECT_EQ(wxALIGN_LEFT, h);
    EXPECT_EQ(wxALIGN_CENTRE, v);

    ASSERT_NE(nullptr, frame->GetStatusBar());
    EXPECT_EQ("status_line", frame->GetStatusBar()->GetName());
    EXPECT_EQ(1, frame->GetStatusBar()->GetFieldsCount());
}

namespace
{
wxContextMenuEvent rightClickAt(wxTreeCtrl* tree, const wxPoint& client)
{
    return wxContextMenuEvent(wxEVT_CONTEXT_MENU, tree->GetId(), tree->ClientToScreen(client));
}
} // namespace

TEST_F(MainFrameTest, RightClickSelectsTheItemUnderThePointerOnly)
{
    wxTreeItemId table = add(root, recordNode("orders", 2));
    wxTreeItemId first = add(table, valueNode("Id", {"1"}));
    wxTreeItemId second = add(table, valueNode("Name", {"x"}));
    tree->ExpandAll();
    frame->Show();
    frame->Update();
    wxYield();

    tree->SelectItem(first);
    wxRect label;
    ASSERT_TRUE(tree->GetBoundingRect(second, label, true));

    // On the label: that item is selected and returned.
    EXPECT_EQ(second, hitTestAndSelect(tree, rightClickAt(tree, label.GetPosition() + wxPoint(2, 2))));
    EXPECT_EQ(second, tree->GetSelection());

    // Right of the label, on the same row: still that row's item.
    tree->SelectItem(first);
    wxRect row;
    ASSERT_TRUE(tree->GetBoundingRect(second, row, true));
    EXPECT_EQ(second, hitTestAndSelect(tree, rightClickAt(tree, wxPoint(row.GetRight() + 20,
                                                                       row.GetTop() + 2))));

    // Empty space below the items: the selection stays and is returned.
    tree->SelectItem(first);
    const wxPoint below(5, tree->GetClientSize().GetHeight() - 3);
    EXPECT_EQ(first, hitTestAndSelect(tree, rightClickAt(tree, below)));
    EXPECT_EQ(first, tree->GetSelection());

    // From the keyboard there is no position: the selection is used.
    wxContextMenuEvent keyboard(wxEVT_CONTEXT_MENU, tree->GetId(), wxDefaultPosition);
    EXPECT_EQ(first, hitTestAndSelect(tree, keyboard));

    // Nothing selected and nothing hit (the database tree before any project): a null item.
    wxTreeCtrl* database = frame->getDatabaseTree();
    EXPECT_FALSE(hitTestAndSelect(database, rightClickAt(database, wxPoint(5, 5))).IsOk());

    // The handlers bound to the trees do the same for a real context-menu event.
    frame->setPopupMenuShower([](wxMenu&) {});
    tree->SelectItem(first);
    wxContextMenuEvent event = rightClickAt(tree, label.GetPosition() + wxPoint(2, 2));
    event.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(second, tree->GetSelection());
}

TEST_F(MainFrameTest, ClearingMappingsReachesTheRightNodes)
{
    auto mapped = [&](NodeData* node, const wxString& dbName, bool key = false) {
        node->setDbName(dbName, key);
        return node;
    };
    wxTreeItemId order = add(root, mapped(recordNode("Order", 1), "ORDERS"));
    wxTreeItemId id = add(order, mapped(valueNode("Id", {"1"}), "ID", true));
    wxTreeItemId lines = add(order, mapped(recordNode("Line", 2), "LINES"));
    wxTreeItemId qty = add(lines, mapped(valueNode("Qty", {"1", "2"}), "QTY"));
    wxTreeItemId customer = add(root, mapped(recordNode("Customer", 1), "CUSTOMERS"));
    wxTreeItemId name = add(customer, mapped(valueNode("Name", {"x"}), "NAME"));
    frame->labelInputItems(root);
    for (auto item : {order, id, lines, qty, customer, name})
        ASSERT_TRUE(tree->IsBold(item));

    // Only the leaf columns directly under the table node.
    frame->clearColumnMappings(order);
    EXPECT_EQ("", nodeOf(id)->getDbName());
    EXPECT_FALSE(nodeOf(id)->isPrimaryKey());
    EXPECT_FALSE(tree->IsBold(id));
    EXPECT_EQ("ORDERS", nodeOf(order)->getDbName());
    EXPECT_EQ("LINES", nodeOf(lines)->getDbName());
    EXPECT_EQ("QTY", nodeOf(qty)->getDbName());
    EXPECT_TRUE(tree->IsBold(order));

    // Everything below the item, nested record nodes included; not the item itself.
    frame->clearMappingsRecursive(order);
    for (auto item : {order, customer, name})
        EXPECT_NE("", nodeOf(item)->getDbName());
    for (auto item : {id, lines, qty})
    {
        EXPECT_EQ("", nodeOf(item)->getDbName());
        EXPECT_FALSE(tree->IsBold(item));
    }

    frame->clearMappingsRecursive(root);
    for (auto item : {order, id, lines, qty, customer, name})
    {
        EXPECT_EQ("", nodeOf(item)->getDbName());
        EXPECT_FALSE(tree->IsBold(item));
    }
}

namespace
{
// Lets the toolkit handle its events until done answers true, for at most a few
// seconds; what done answers last.
bool handleEventsUntil(const std::function<bool()>& done)
{
    for (int round = 0; round < 150; ++round)
    {
        wxYield();
        if (done())
            return true;
        wxMilliSleep(20);
    }
    return done();
}

int viewStart(wxWindow* window)
{
    int x = 0, y = 0;
    if (auto* scrolled = dynamic_cast<wxScrollHelper*>(window))
        scrolled->GetViewStart(&x, &y);
    return y;
}
} // namespace

// A window manager offers to close the window of a floating pane (its close box, a
// key), though the pane has no close button of its own: the pane docks back where it
// was instead of staying hidden for the session, and another item chosen in the input
// tree, which refills the properties grid, makes the toolkit report nothing.
TEST_F(MainFrameTest, AFloatingPaneThatItsWindowClosesDocksBackWhereItWas)
{
    wxTreeItemId table = add(root, recordNode("orders", 2));
    wxTreeItemId id = add(table, valueNode("ID", {"1"}));
    wxTreeItemId name = add(table, valueNode("Name", {"x"}));
    tree->ExpandAll();
    // More tables than a floating window shows, so that Page Down scrolls there too.
    wxTreeCtrl* database = frame->getDatabaseTree();
    const wxTreeItemId tables = database->AddRoot("tables");
    for (int i = 0; i < 40; ++i)
        database->AppendItem(tables, wxString::Format("TABLE%d", i));
    database->ExpandAll();
    database->SelectItem(database->GetFirstVisibleItem());
    frame->SetTitle("main window");
    frame->Show();

    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr),
                                                                 XCloseDisplay);
    Display* display = connection.get();
    ASSERT_NE(nullptr, display);
    const unsigned long mainWindow = testing_support::shownOwnWindow(display, frame);
    ASSERT_NE(0u, mainWindow);
    wxAuiManager& aui = frame->getAuiManager();
    for (const char* paneName : {"grid", "dbtree"})
    {
        SCOPED_TRACE(paneName);
        testing_support::GLibMessages glib;
        tree->SelectItem(id);  // the properties grid shows the column's rows
        wxAuiPaneInfo& pane = aui.GetPane(paneName);
        const wxAuiPaneInfo docked = pane;

        // The pin button floats the pane in a window of its own.
        wxAuiManagerEvent pin(wxEVT_AUI_PANE_BUTTON);
        pin.SetManager(&aui);
        pin.SetPane(&pane);
        pin.SetButton(wxAUI_BUTTON_PIN);
        aui.ProcessEvent(pin);
        ASSERT_TRUE(pane.IsFloating());
        ASSERT_NE(nullptr, pane.frame);
        const unsigned long floating = testing_support::shownOwnWindow(display, pane.frame);
        ASSERT_NE(0u, floating);

        // Page Down in it: the pane scrolls.
        pane.window->SetFocus();
        ASSERT_TRUE(testing_support::typeKeys(display, floating, "Page_Down"));
        EXPECT_TRUE(handleEventsUntil([&] { return viewStart(pane.window) > 0; }));

        // The window manager's close.
        testing_support::requestClose(display, floating);
        EXPECT_TRUE(handleEventsUntil([&] { return pane.IsDocked(); }));
        EXPECT_TRUE(pane.IsShown());
        EXPECT_EQ(nullptr, pane.frame);
        EXPECT_EQ(docked.dock_direction, pane.dock_direction);
        EXPECT_EQ(docked.dock_layer, pane.dock_layer);
        EXPECT_EQ(docked.dock_row, pane.dock_row);
        EXPECT_EQ(docked.dock_pos, pane.dock_pos);
        EXPECT_EQ(aui.GetManagedWindow(), pane.window->GetParent());
        EXPECT_TRUE(pane.window->IsShownOnScreen());

        // Another item chosen in the input tree refills the properties grid. Chosen
        // through GTK's own selection rather than a pointer click: a click sent to the
        // shared display goes to whichever test's window holds the pointer's grab.
        tree->SelectItem(name);
        EXPECT_TRUE(handleEventsUntil([&] { return tree->GetSelection() == name; }));
        EXPECT_EQ("Name", frame->getPropertiesGrid()->GetCellValue(0, 0));
        EXPECT_TRUE(glib.seen().empty()) << glib.text();
    }
}
