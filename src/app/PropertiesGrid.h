#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxGrid;
class wxGridCellEditor;

// The properties grid's layout and editors, shared by the grid's fill, its handlers
// and the changes applied from it.

// Background of the table and column choice rows.
inline wxColour choiceRowColour()
{
    return wxColour(255, 255, 197);
}

// Row labels as wide as the longest label plus "WW"; the value column takes the rest
// of width, never less than nothing.
void autoSizeGridColumns(wxGrid* grid, const wxSize& size);

// A cell editor obtained from the grid, released when it goes out of scope: the grid
// hands out a reference that must be given back.
class GridEditorRef
{
public:
    GridEditorRef(wxGrid* grid, int row, int col);
    ~GridEditorRef();
    GridEditorRef(const GridEditorRef&) = delete;
    GridEditorRef& operator=(const GridEditorRef&) = delete;

    wxGridCellEditor* get() const { return editor; }
    wxGridCellEditor* operator->() const { return editor; }

private:
    wxGridCellEditor* editor;
};
