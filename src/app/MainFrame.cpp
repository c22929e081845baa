#include "app/MainFrame.h"

#include "model/NodeData.h"
#include "toolkit/BaseGrid.h"
#include "toolkit/TreeImages.h"

#include <wx/grid.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include "../../resources/quarnello.xpm"

MainFrame::MainFrame()
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(900, 650),
              wxDEFAULT_FRAME_STYLE, "frame")
{
    SetIcon(wxIcon(quarnello_xpm));
    // Shown at once, not only after a window manager has told the size of its borders:
    // the toolkit's late show lays the window out at a few pixels' width first, which
    // its toolbar (wider than that) answers with a critical on the error output at
    // every start. The window takes its borders into account as soon as they are told.
    m_deferShow = false;

    createMenuBar();
    createToolBar();

    statusBar = CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");

    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND, 0);
    SetSizer(sizer);
    Layout();

    // The panes are children of the inner panel, so the panel is what gets managed.
    auiManager.SetManagedWindow(panel);

    createInputTree(panel);
    createDatabaseTree(panel);
    createPropertiesGrid(panel);
    addPanes();
}

MainFrame::~MainFrame()
{
    auiManager.UnInit();
}

void MainFrame::createInputTree(wxWindow* panel)
{
    inputTree = new wxTreeCtrl(panel, ID_INPUT_TREE, wxPoint(0, 0), wxSize(250, 250),
                               wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxBORDER_NONE,
                               wxDefaultValidator, "treeCtrl");
    // Fixed pitch, since the item labels are padded into columns.
    inputTree->SetFont(wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                              wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                              wxFONTENCODING_DEFAULT));
    assignTreeImageList(inputTree);
    inputTree->Bind(wxEVT_CONTEXT_MENU, &MainFrame::OnInputTreeRightClick, this);
}

void MainFrame::createDatabaseTree(wxWindow* panel)
{
    databaseTree = new wxTreeCtrl(panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 250),
                                  wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxBORDER_NONE,
                                  wxDefaultValidator, "treeCtrl");
    assignTreeImageList(databaseTree);
    databaseTree->Bind(wxEVT_CONTEXT_MENU, &MainFrame::OnDatabaseTreeRightClick, this);
}

void MainFrame::createPropertiesGrid(wxWindow* panel)
{
    propertiesGrid = new BaseGrid(panel, ID_PROPERTIES_GRID, wxDefaultPosition,
                                  wxDefaultSize, wxWANTS_CHARS | wxVSCROLL, "grid");
    propertiesGrid->CreateGrid(0, 1, wxGrid::wxGridSelectCells);
    wxFont labelFont = propertiesGrid->GetLabelFont();
    labelFont.SetWeight(wxFONTWEIGHT_NORMAL);
    propertiesGrid->SetLabelFont(labelFont);
    // One pixel, not zero: the label row stays present but is practically invisible.
    propertiesGrid->SetColLabelSize(1);
    propertiesGrid->SetColLabelValue(0, wxEmptyString);
    propertiesGrid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    propertiesGrid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    bindPropertiesGridEvents();
}

void MainFrame::addPanes()
{
    // Every pane can be docked on any side, moved and resized, but not closed: there
    // is no command to bring a closed pane back. A window manager still closes the
    // window of a floating pane (its close box, a key): OnPaneClose docks it instead.
    const wxAuiPaneInfo sidePane = wxAuiPaneInfo()
        .Right().Layer(0).Row(0).Position(0)
        .Show().CaptionVisible().MaximizeButton().PinButton().CloseButton(false)
        .Dockable().Floatable().Movable().Resizable().PaneBorder();

    auiManager.AddPane(propertiesGrid, wxAuiPaneInfo(sidePane)
        .Name("grid").Caption(_("Input file field properties")).FloatingSize(300, 300));
    auiManager.AddPane(databaseTree, wxAuiPaneInfo(sidePane)
        .Name("dbtree").Caption(_("Database tables")).MinSize(340, 200));
    auiManager.AddPane(inputTree, wxAuiPaneInfo()
        .Name("inputtree").Caption(_("Input file structure"))
        .Centre().Layer(0).Row(0).Position(0)
        .Show().CaptionVisible().MaximizeButton().CloseButton(false).PinButton(false)
        .Floatable(false).Dockable().Movable().Resizable().PaneBorder());
    auiManager.Update();
    auiManager.Bind(wxEVT_AUI_PANE_CLOSE, &MainFrame::OnPaneClose, this);
}

void MainFrame::OnPaneClose(wxAuiManagerEvent& event)
{
    // Let through, the close would hide the pane for the rest of the session: no
    // command shows it again.
    event.Veto();
    // The toolkit's CanVeto is true only for a veto given where one may be; a forced
    // close must not be refused (the close event would assert).
    if (!event.CanVeto())
    {
        event.Veto(false);
        return;
    }
    wxAuiPaneInfo* pane = event.GetPane();
    if (pane && pane->IsFloating())
    {
        // The pane still knows the side, row and position it floated from.
        pane->Dock();
        auiManager.Update();
    }
}

NodeData* MainFrame::getNodeData(const wxTreeItemId& item) const
{
    return nodeDataOf(*inputTree, item);
}

void MainFrame::clearMapping(const wxTreeItemId& item)
{
    const wxString none;
    updateNodeMapping(item, nullptr, &none, false);
}

void MainFrame::clearColumnMappings(const wxTreeItemId& item)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = inputTree->GetFirstChild(item, cookie); child.IsOk();
         child = inputTree->GetNextChild(item, cookie))
    {
        if (!inputTree->ItemHasChildren(child))
            clearMapping(child);
    }
}

void MainFrame::clearMappingsRecursive(const wxTreeItemId& item)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = inputTree->GetFirstChild(item, cookie); child.IsOk();
         child = inputTree->GetNextChild(item, cookie))
    {
        if (inputTree->ItemHasChildren(child))
            clearMappingsRecursive(child);
        clearMapping(child);
    }
}

void MainFrame::OnInputTreeRightClick(wxContextMenuEvent& event)
{
    hitTestAndSelect(inputTree, event);
    wxMenu menu;
    createInputMenu(&menu, true);
    showPopupMenu(menu);
}

void MainFrame::OnDatabaseTreeRightClick(wxContextMenuEvent& event)
{
    hitTestAndSelect(databaseTree, event);
    wxMenu menu;
    createDatabaseMenu(&menu, true);
    showPopupMenu(menu);
}

wxTreeItemId hitTestAndSelect(wxTreeCtrl* tree, const wxContextMenuEvent& event)
{
    // A menu asked for from the keyboard has no position: it acts on the selection.
    const wxPoint position = event.GetPosition();
    if (position != wxDefaultPosition)
    {
        int flags = 0;
        wxTreeItemId item = tree->HitTest(tree->ScreenToClient(position), flags);
        const int onItem = wxTREE_HITTEST_ONITEMBUTTON | wxTREE_HITTEST_ONITEMICON
            | wxTREE_HITTEST_ONITEMINDENT | wxTREE_HITTEST_ONITEMLABEL
            | wxTREE_HITTEST_ONITEMRIGHT;
        if (item.IsOk() && (flags & onItem) != 0)
        {
            tree->SelectItem(item);
            return item;
        }
    }
    return tree->GetSelection();
}
