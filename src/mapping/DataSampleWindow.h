#pragma once

#include <wx/dialog.h>

#include <vector>

class NodeData;
class wxCloseEvent;
class wxGrid;

// A modeless window that shows what the input analysis kept of a table node's value
// columns: one grid column per column node, its sample values row by row. It is
// destroyed when the user closes it.
class DataSampleWindow : public wxDialog
{
public:
    // columns are the table node's value columns in tree order; their samples are
    // read now and not followed afterwards.
    DataSampleWindow(wxWindow* parent, const wxString& title,
                     const std::vector<const NodeData*>& columns);
    ~DataSampleWindow() override;

    // Shown the first time, the window takes the size fitted to the empty grid.
    bool Show(bool show = true) override;

    wxGrid* getGrid() const { return grid; }

    static constexpr int sampleRows = 20;

private:
    void fill(const std::vector<const NodeData*>& columns);
    void OnClose(wxCloseEvent& event);

    wxGrid* grid = nullptr;
    wxSize firstSize;  // fitted to the 20-by-9 grid of default cells; until first shown
};
