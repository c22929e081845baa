#pragma once

#include <wx/grid.h>

// The grid every grid of the program is: the toolkit's grid, except that while it has
// no current cell (it has no rows, or has rows it has not painted yet) the keys and
// clicks that select or move from that cell do nothing: Ctrl or Shift with Space or an
// arrow key, a Shift-click, and dragging with the left button, on the cells and on the
// row and column labels alike. The toolkit's own
// handling would extend a selection from a cell that is not there and assert, and on
// Ctrl+Up or Ctrl+Left assert again for ever. A gesture of the mouse is dropped whole,
// from its press to its release (the toolkit asserts on a release whose press it never
// saw), or handled whole: a press on a row or column border resizes, with or without
// Shift, and its drags follow. A press on the cells is judged by where it is, not by
// where the toolkit last saw the pointer move.
class BaseGrid : public wxGrid
{
public:
    BaseGrid(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
             const wxString& name = wxGridNameStr);
    ~BaseGrid() override;

private:
    // Whether the grid cursor stands on a cell of the grid.
    bool hasCurrentCell() const;
    // Whether a press of the left button now would resize a row or a column: the
    // toolkit says so once the pointer stands on a border.
    bool pressResizes() const;
    // Whether the toolkit is resizing a row or a column.
    bool resizing() const;

    // In the event table, so that a derived grid's own key handler comes first and
    // what it passes on (Skip) comes here before the toolkit's handler.
    void OnSelectionKey(wxKeyEvent& event);
    // Bound on the grid window and the label windows, which hand mouse events to the
    // toolkit directly.
    void OnSelectionMouse(wxMouseEvent& event);
    // Tells the toolkit that the pointer is where the press on the cells is.
    void moveToPress(const wxMouseEvent& press);

    // The press of the left button under way was dropped: its drags and its release go
    // with it.
    bool pressDropped = false;

    wxDECLARE_EVENT_TABLE();
};
