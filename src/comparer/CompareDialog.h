#pragma once

#include <wx/aui/aui.h>
#include <wx/dialog.h>

#include "database/GridRowStore.h"

class wxPanel;

// The data comparer window of one comparison: a tab per compared table showing its
// row store in a ComparePanel. The run fills the stores through getResultStores, then
// asks for the pages and shows the window modally. Closing the last tab closes the
// window. The window owns the stores left in its map and frees them after its tabs.
class CompareDialog : public wxDialog
{
public:
    explicit CompareDialog(wxWindow* parent);
    ~CompareDialog() override;

    // The map from record node to its row store; empty when the window is made.
    ResultStoreMap& getResultStores() { return resultStores; }
    // One tab per store, in the map's order, titled with the node's table name.
    void createResultPages();

    wxAuiNotebook* getNotebook() const { return notebook; }

    void OnPageClose(wxAuiNotebookEvent& event);

private:
    ResultStoreMap resultStores;
    wxPanel* panel = nullptr;
    wxAuiManager auiManager;
    wxAuiNotebook* notebook = nullptr;
};
