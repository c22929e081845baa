/*
 * Plays keyboard and mouse gestures on a wxGrid by sending synthetic events straight to its grid
 * window or label windows, and checks that none of them leaves a current cell, a selection or a
 * toolkit assert behind. selectionGestures builds the list once. expectGesturesDoNothing plays
 * each gesture on a grid that prepare gives afresh. Meanwhile the toolkit's assert handler is
 * swapped for one that counts into the shared g_asserts and throws after ten, so that an endless
 * assert loop cannot hang the test. playGesture replays one gesture by name; dropCurrentCell
 * brings a grid back to no current cell.
 */
#include "GridGestures.h"

#include <gtest/gtest.h>

#include <wx/grid.h>

namespace
{
using testing_support::GridGesture;

// The asserts of the gesture being played. The toolkit's block moves with Ctrl assert
// in a loop that never ends: after a few the gesture is cut short.
struct GestureAsserts
{
    // count holds how many asserts came during the gesture; first holds the first of them as
    // "file(line) func: condition message".
    int count = 0;
    std::string first;
};
// Set only while a gesture plays; countAssert dereferences it, so the handler is only installed
// while this points at live counts.
GestureAsserts* g_asserts = nullptr;
// Thrown only by countAssert and caught only around gesture.play, carrying nothing but the fact of
// the cut.
struct EndlessAsserts
{
};
const int assertLimit = 10;

// On the tenth assert this throws, and the exception unwinds through the toolkit's event code back
// to expectGesturesDoNothing; asserts two to nine are only counted.
void countAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                 const wxString& msg)
{
    if (++g_asserts->count == 1)
        g_asserts->first = (file + wxString::Format("(%d) ", line) + func + ": " + cond + " "
                            + msg).utf8_string();
    if (g_asserts->count >= assertLimit)
        throw EndlessAsserts();
}

// Builds a key-down event with the shift and control flags taken from the modifier bits, and has
// the grid window's handler process it synchronously, without a real key press.
void key(wxGrid& grid, int code, int modifiers)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.SetEventObject(grid.GetGridWindow());
    grid.GetGridWindow()->GetEventHandler()->ProcessEvent(event);
}

// leftDown marks the button as held, which is what tells a motion event with it set apart from a
// plain move.
void mouse(wxWindow* window, wxEventType type, const wxPoint& at, int modifiers, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.m_leftDown = leftDown;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void mouse(wxGrid& grid, wxEventType type, const wxPoint& at, int modifiers, bool leftDown)
{
    mouse(grid.GetGridWindow(), type, at, modifiers, leftDown);
}

// Inside the first cell, or where it would be in a grid without rows.
wxPoint firstCell(const wxGrid& grid)
{
    // Three pixels inside the top-left cell; a grid without rows or columns has no cell rectangle,
    // so the same offset from the window's corner stands in.
    if (grid.GetNumberRows() > 0 && grid.GetNumberCols() > 0)
        return grid.CellToRect(0, 0).GetPosition() + wxPoint(3, 3);
    return wxPoint(3, 3);
}

// In the grid window, below the last row.
wxPoint belowTheRows(const wxGrid& grid)
{
    // Twenty pixels under the last row's bottom edge, e.g. a last row at y 50 with height 25 has
    // bottom 74 and gives y 94; without rows, y is 20.
    const int rows = grid.GetNumberRows();
    const int bottom = rows > 0 && grid.GetNumberCols() > 0
                           ? grid.CellToRect(rows - 1, 0).GetBottom() : 0;
    return wxPoint(firstCell(grid).x, bottom + 20);
}

void click(wxGrid& grid, const wxPoint& at, int modifiers)
{
    mouse(grid, wxEVT_LEFT_DOWN, at, modifiers, true);
    mouse(grid, wxEVT_LEFT_UP, at, modifiers, false);
}

// From below the rows into the first cell, the left button held.
void drag(wxGrid& grid, int modifiers)
{
    // The pointer passes the midpoint on its way, so the grid sees a movement, not a jump from
    // press to release.
    const wxPoint from = belowTheRows(grid), to = firstCell(grid);
    mouse(grid, wxEVT_LEFT_DOWN, from, modifiers, true);
    mouse(grid, wxEVT_MOTION, (from + to) / 2, modifiers, true);
    mouse(grid, wxEVT_MOTION, to, modifiers, true);
    mouse(grid, wxEVT_LEFT_UP, to, modifiers, false);
}

// The labels of the rows or of the columns: from the first label to where the third
// would be, the left button held, or a click on the first.
enum class Labels
{
    rows,
    columns
};

// Rows go down 20 pixels a label and columns go right 60, e.g. index 2 is (5, 45) on the row
// labels and (125, 5) on the column labels.
wxPoint onLabel(Labels labels, int index)
{
    const int step = 20;  // within a default row or column, wherever it starts
    return labels == Labels::rows ? wxPoint(5, 5 + step * index) : wxPoint(5 + 3 * step * index, 5);
}

wxWindow* labelWindow(const wxGrid& grid, Labels labels)
{
    return labels == Labels::rows ? grid.GetGridRowLabelWindow() : grid.GetGridColLabelWindow();
}

void clickLabel(wxGrid& grid, Labels labels, int modifiers)
{
    wxWindow* window = labelWindow(grid, labels);
    mouse(window, wxEVT_LEFT_DOWN, onLabel(labels, 0), modifiers, true);
    mouse(window, wxEVT_LEFT_UP, onLabel(labels, 0), modifiers, false);
}

void dragOverLabels(wxGrid& grid, Labels labels, int modifiers)
{
    wxWindow* window = labelWindow(grid, labels);
    mouse(window, wxEVT_LEFT_DOWN, onLabel(labels, 0), modifiers, true);
    mouse(window, wxEVT_MOTION, onLabel(labels, 1), modifiers, true);
    mouse(window, wxEVT_MOTION, onLabel(labels, 2), modifiers, true);
    mouse(window, wxEVT_LEFT_UP, onLabel(labels, 2), modifiers, false);
}

// The border that ends row or column label index, where a press resizes.
wxPoint labelBorder(const wxGrid& grid, Labels labels, int index)
{
    // Sums the sizes of labels 0 to index, e.g. columns of 80 and 100 put the border of column 1
    // at x 180; this assumes the labels start at 0.
    int end = 0;
    for (int i = 0; i <= index; ++i)
        end += labels == Labels::rows ? grid.GetRowSize(i) : grid.GetColSize(i);
    return labels == Labels::rows ? wxPoint(5, end) : wxPoint(end, 5);
}

// On each border in turn (none for the rows of a grid without rows): the pointer comes
// to it, where the toolkit makes ready to resize, presses, moves by moveBy with the
// button held, and releases.
void pressOnBorders(wxGrid& grid, Labels labels, int modifiers, const wxPoint& moveBy)
{
    // A resize takes the mouse, which only a window on the screen can.
    wxGetTopLevelParent(&grid)->Show();
    wxWindow* window = labelWindow(grid, labels);
    const int count = labels == Labels::rows ? grid.GetNumberRows() : grid.GetNumberCols();
    for (int index = 0; index < count; ++index)
    {
        const wxPoint border = labelBorder(grid, labels, index);
        // The move comes without modifiers or a held button, and before the press, as a pointer
        // arriving at the border would.
        mouse(window, wxEVT_MOTION, border, 0, false);
        mouse(window, wxEVT_LEFT_DOWN, border, modifiers, true);
        // With a zero move the gesture is a plain press and release on the border.
        if (moveBy != wxPoint())
        {
            mouse(window, wxEVT_MOTION, border + moveBy / 2, modifiers, true);
            mouse(window, wxEVT_MOTION, border + moveBy, modifiers, true);
        }
        mouse(window, wxEVT_LEFT_UP, border + moveBy, modifiers, false);
    }
}

// No key gesture is expected to select everything.
GridGesture keyGesture(const std::string& name, int code, int modifiers)
{
    return {name, [=](wxGrid& grid) { key(grid, code, modifiers); }, false};
}
} // namespace

namespace testing_support
{
// Built once, at the first call; the lambdas copy the modifier values. Only Ctrl+A may leave a
// selection behind.
const std::vector<GridGesture>& selectionGestures()
{
    const int shift = wxMOD_SHIFT, ctrl = wxMOD_CONTROL, both = wxMOD_SHIFT | wxMOD_CONTROL;
    static const std::vector<GridGesture> gestures = {
        keyGesture("Shift+Space", WXK_SPACE, shift),
        keyGesture("Ctrl+Space", WXK_SPACE, ctrl),
        keyGesture("Ctrl+Shift+Space", WXK_SPACE, both),
        keyGesture("Shift+Up", WXK_UP, shift),
        keyGesture("Shift+Down", WXK_DOWN, shift),
        keyGesture("Shift+Left", WXK_LEFT, shift),
        keyGesture("Shift+Right", WXK_RIGHT, shift),
        keyGesture("Ctrl+Down", WXK_DOWN, ctrl),
        keyGesture("Ctrl+Right", WXK_RIGHT, ctrl),
        keyGesture("Ctrl+Shift+Down", WXK_DOWN, both),
        keyGesture("Ctrl+Shift+Right", WXK_RIGHT, both),
        keyGesture("Home", WXK_HOME, 0),
        keyGesture("End", WXK_END, 0),
        keyGesture("Shift+Home", WXK_HOME, shift),
        keyGesture("Shift+End", WXK_END, shift),
        keyGesture("Ctrl+Home", WXK_HOME, ctrl),
        keyGesture("Ctrl+Shift+End", WXK_END, both),
        keyGesture("Page Up", WXK_PAGEUP, 0),
        keyGesture("Page Down", WXK_PAGEDOWN, 0),
        keyGesture("Shift+Page Up", WXK_PAGEUP, shift),
        keyGesture("Shift+Page Down", WXK_PAGEDOWN, shift),
        {"Ctrl+A", [=](wxGrid& grid) { key(grid, 'A', ctrl); }, true},
        {"click below the rows", [](wxGrid& grid) { click(grid, belowTheRows(grid), 0); }, false},
        {"Shift+click on the first cell",
         [=](wxGrid& grid) { click(grid, firstCell(grid), shift); }, false},
        {"Shift+click below the rows",
         [=](wxGrid& grid) { click(grid, belowTheRows(grid), shift); }, false},
        {"drag from below the rows into the first cell", [](wxGrid& grid) { drag(grid, 0); },
         false},
        {"Shift+drag from below the rows into the first cell",
         [=](wxGrid& grid) { drag(grid, shift); }, false},
        {"Shift+click on the first row label",
         [=](wxGrid& grid) { clickLabel(grid, Labels::rows, shift); }, false},
        {"Shift+click on the first column label",
         [=](wxGrid& grid) { clickLabel(grid, Labels::columns, shift); }, false},
        {"Shift+drag over the row labels",
         [=](wxGrid& grid) { dragOverLabels(grid, Labels::rows, shift); }, false},
        {"Shift+drag over the column labels",
         [=](wxGrid& grid) { dragOverLabels(grid, Labels::columns, shift); }, false},
        {"click on each column label border",
         [](wxGrid& grid) { pressOnBorders(grid, Labels::columns, 0, wxPoint()); }, false},
        {"Shift+click on each column label border",
         [=](wxGrid& grid) { pressOnBorders(grid, Labels::columns, shift, wxPoint()); }, false},
        {"Shift+click on each row label border",
         [=](wxGrid& grid) { pressOnBorders(grid, Labels::rows, shift, wxPoint()); }, false},
        {"drag on each column label border",
         [](wxGrid& grid) { pressOnBorders(grid, Labels::columns, 0, wxPoint(30, 0)); }, false},
        {"Shift+drag on each column label border",
         [=](wxGrid& grid) { pressOnBorders(grid, Labels::columns, shift, wxPoint(30, 0)); },
         false},
        {"Shift+drag on each row label border",
         [=](wxGrid& grid) { pressOnBorders(grid, Labels::rows, shift, wxPoint(0, 10)); }, false},
        keyGesture("Ctrl+Up", WXK_UP, ctrl),
        keyGesture("Ctrl+Left", WXK_LEFT, ctrl),
        keyGesture("Ctrl+Shift+Up", WXK_UP, both),
        keyGesture("Ctrl+Shift+Left", WXK_LEFT, both),
    };
    return gestures;
}

void expectGesturesDoNothing(const std::string& gridName, bool withRows,
                             const std::function<wxGrid&()>& prepare)
{
    const std::string state = gridName + (withRows ? " with rows" : " without rows");
    for (const GridGesture& gesture : selectionGestures())
    {
        // Each gesture gets the grid from prepare, which must start it without a current cell; an
        // ASSERT here ends the whole run, as later gestures would start from the same wrong state.
        wxGrid& grid = prepare();
        ASSERT_EQ(withRows, grid.GetNumberRows() > 0) << state;
        ASSERT_EQ(-1, grid.GetGridCursorRow()) << state << ": a current cell before "
                                               << gesture.name;
        GestureAsserts asserts;
        g_asserts = &asserts;
        // The previous handler goes back before the expectations, so that an assert raised while
        // they are checked is handled as usual.
        const wxAssertHandler_t previous = wxSetAssertHandler(countAssert);
        try
        {
            gesture.play(grid);
        }
        catch (const EndlessAsserts&)
        {
        }
        wxSetAssertHandler(previous);
        g_asserts = nullptr;
        // A count at the limit means the gesture was cut short by the throw.
        EXPECT_EQ(0, asserts.count) << state << ", " << gesture.name << ": wx asserts"
                                    << (asserts.count >= assertLimit ? " without end" : "")
                                    << ", the first " << asserts.first;
        EXPECT_EQ(-1, grid.GetGridCursorRow()) << state << ", " << gesture.name;
        EXPECT_EQ(-1, grid.GetGridCursorCol()) << state << ", " << gesture.name;
        if (!gesture.selectsAll)
        {
            EXPECT_FALSE(grid.IsSelection()) << state << ", " << gesture.name;
        }
    }
}

// Plays the first gesture with that name; an unknown name fails the test and plays nothing.
void playGesture(wxGrid& grid, const std::string& name)
{
    for (const GridGesture& gesture : selectionGestures())
        if (gesture.name == name)
            return gesture.play(grid);
    ADD_FAILURE() << "no gesture " << name;
}

// Leaves the grid in the state expectGesturesDoNothing expects before a gesture: no selection and
// no current cell.
void dropCurrentCell(wxGrid& grid)
{
    grid.ClearSelection();
    grid.SetGridCursor(-1, -1);
}
} // namespace testing_support
