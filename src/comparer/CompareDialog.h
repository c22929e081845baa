#pragma once

#include <wx/dialog.h>

#include "database/GridRowStore.h"

class wxNotebook;

// The data comparer window of one comparison: a page per compared table showing its
// row store. The run fills the stores through getResultStores, then asks for the pages
// and shows the window. The window owns the stores in its map.
class CompareDialog : public wxDialog
{
public:
    explicit CompareDialog(wxWindow* parent);
    ~CompareDialog() override;

    // The map from record node to its row store; empty when the window is made.
    ResultStoreMap& getResultStores() { return resultStores; }
    // One page per store, in the map's order, titled with the node's table name.
    void createResultPages();

    wxNotebook* getNotebook() const { return notebook; }

private:
    ResultStoreMap resultStores;
    wxNotebook* notebook = nullptr;
};
