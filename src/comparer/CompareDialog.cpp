/*
 * Builds the data comparer window: a panel fills the dialog, and an AUI manager on that panel
 * holds a notebook as its single centre pane. The stores the map collects become one ComparePanel
 * tab each when createResultPages runs. Closing tabs ends the window once the last one goes. On
 * destruction the manager is released first, then the child windows, and only then the stores they
 * show.
 */
#include "comparer/CompareDialog.h"

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "comparer/ComparePanel.h"
#include "model/NodeData.h"

CompareDialog::CompareDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Compare data"), wxDefaultPosition, wxSize(780, 550),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX, "dialog")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    sizer->Add(panel, 1, wxEXPAND);
    SetSizer(sizer);
    Layout();

    // The notebook is the manager's only pane. As the centre pane, with caption, buttons,
    // floating, moving and docking all off, it fills the panel and cannot be rearranged or closed
    // as a pane.
    auiManager.SetManagedWindow(panel);
    notebook = new wxAuiNotebook(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE
                                     | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_CLOSE_ON_ACTIVE_TAB
                                     | wxAUI_NB_MIDDLE_CLICK_CLOSE | wxAUI_NB_WINDOWLIST_BUTTON
                                     | wxNO_BORDER);
    auiManager.AddPane(notebook, wxAuiPaneInfo()
                                     .CenterPane()
                                     .Resizable()
                                     .CaptionVisible(false)
                                     .PaneBorder(false)
                                     .CloseButton(false)
                                     .MaximizeButton(false)
                                     .MinimizeButton(false)
                                     .PinButton(false)
                                     .Floatable(false)
                                     .Movable(false)
                                     .Dockable(false));
    auiManager.Update();
}

CompareDialog::~CompareDialog()
{
    // The manager must be uninitialised while the panel it manages still exists, so this comes
    // before the children are destroyed.
    auiManager.UnInit();
    // The tabs' grids empty the stores they show: they go first, then the stores.
    DestroyChildren();
    for (auto& entry : resultStores)
        delete entry.second;
}

void CompareDialog::createResultPages()
{
    for (const auto& [node, store] : resultStores)
    {
        const wxString name = node->getDbName();
        notebook->AddPage(new ComparePanel(panel, store, name), name, false);
    }
    // Bound after the pages exist, so the handler sees the full page count from the first close
    // on.
    notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CompareDialog::OnPageClose, this);
}

// The close event arrives while the closing tab is still counted, so a count of 1 means it is the
// last. Zero is covered by the same test.
void CompareDialog::OnPageClose(wxAuiNotebookEvent&)
{
    // The last tab is going: the window goes with it. The notebook still closes the tab.
    if (notebook->GetPageCount() <= 1)
        Close();
}
