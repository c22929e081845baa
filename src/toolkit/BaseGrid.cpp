#include "toolkit/BaseGrid.h"

namespace
{
bool selectsFromCurrentCell(const wxKeyEvent& event)
{
    if (!event.ControlDown() && !event.ShiftDown())
        return false;
    switch (event.GetKeyCode())
    {
    case WXK_SPACE:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_LEFT:
    case WXK_RIGHT:
        return true;
    default:
        return false;
    }
}
} // namespace

wxBEGIN_EVENT_TABLE(BaseGrid, wxGrid)
    EVT_KEY_DOWN(BaseGrid::OnSelectionKey)
wxEND_EVENT_TABLE()

BaseGrid::BaseGrid(wxWindow* parent, wxWindowID id, const wxPoint& position,
                   const wxSize& size, long style, const wxString& name)
    : wxGrid(parent, id, position, size, style, name)
{
    // A Shift-click or a drag on the row and column labels extends the selection from
    // the current cell as well.
    for (wxWindow* window : {GetGridWindow(), GetGridRowLabelWindow(), GetGridColLabelWindow()})
    {
        window->Bind(wxEVT_LEFT_DOWN, &BaseGrid::OnSelectionMouse, this);
        window->Bind(wxEVT_MOTION, &BaseGrid::OnSelectionMouse, this);
        window->Bind(wxEVT_LEFT_UP, &BaseGrid::OnSelectionMouse, this);
    }
}

BaseGrid::~BaseGrid() = default;

bool BaseGrid::hasCurrentCell() const
{
    const int row = GetGridCursorRow(), col = GetGridCursorCol();
    return row >= 0 && col >= 0 && row < GetNumberRows() && col < GetNumberCols();
}

void BaseGrid::OnSelectionKey(wxKeyEvent& event)
{
    if (!hasCurrentCell() && selectsFromCurrentCell(event))
        return;
    event.Skip();
}

bool BaseGrid::pressResizes() const
{
    return m_cursorMode == WXGRID_CURSOR_RESIZE_ROW || m_cursorMode == WXGRID_CURSOR_RESIZE_COL;
}

bool BaseGrid::resizing() const
{
    return pressResizes() && m_dragRowOrCol != -1;
}

void BaseGrid::moveToPress(const wxMouseEvent& press)
{
    // The toolkit decides on a press on the cells whether it resizes a row or a column
    // by the last motion it was handed, and GTK hands the grid window its motions as
    // hints: one, then none until the toolkit has handled it, those in between dropped.
    // After a jump of the pointer (a popup menu that took it, a move from a label) that
    // motion may be from a border the pointer has left: the press then resizes a row
    // that is not there, and asserts. A motion to the press's own place comes first.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(press.GetPosition());
    static_cast<wxKeyboardState&>(motion) = press;  // the same keys held, no button
    motion.SetEventObject(GetGridWindow());
    GetGridWindow()->GetEventHandler()->ProcessEvent(motion);
}

void BaseGrid::OnSelectionMouse(wxMouseEvent& event)
{
    if (event.LeftDown() && event.GetEventObject() == GetGridWindow())
        moveToPress(event);
    if (event.LeftDown())
        pressDropped = event.ShiftDown() && !hasCurrentCell() && !pressResizes();
    else if (event.LeftUp())
    {
        const bool dropped = pressDropped;
        pressDropped = false;
        if (!dropped)
            event.Skip();
        return;
    }
    else if (!event.LeftIsDown())
        pressDropped = false;  // released where none of the grid's windows saw it
    if (pressDropped)
        return;
    // A drag without a current cell would select from it, unless it resizes.
    if (event.Dragging() && event.LeftIsDown() && !hasCurrentCell() && !resizing())
        return;
    event.Skip();
}
