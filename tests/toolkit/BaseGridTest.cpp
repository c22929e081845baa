// The grid every grid of the program is: without a current cell the keys and clicks
// that select from it do nothing, keys typed on the keyboard included; with one they
// select and move as the toolkit's grid does.
#include "GridGestures.h"
#include "TestHarness.h"
#include "TopLevelWindows.h"

#include "toolkit/BaseGrid.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include <unistd.h>

namespace
{
struct GridFrame
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "grid gestures", wxDefaultPosition,
                                 wxSize(400, 300));
    BaseGrid* grid = nullptr;
    ~GridFrame() { frame->Destroy(); }

    // A new grid of 3 columns, not painted yet.
    BaseGrid& fresh(int rows)
    {
        if (grid)
            grid->Destroy();
        grid = new BaseGrid(frame, wxID_ANY);
        grid->CreateGrid(rows, 3);
        return *grid;
    }
};
} // namespace

TEST(BaseGrid, SelectionKeysAndClicksWithoutACurrentCellDoNothing)
{
    GridFrame f;
    testing_support::expectGesturesDoNothing("grid", false, [&]() -> wxGrid& { return f.fresh(0); });
    testing_support::expectGesturesDoNothing("grid", true, [&]() -> wxGrid& { return f.fresh(4); });
}

TEST(BaseGrid, WithACurrentCellTheKeysAndClicksSelectAsBefore)
{
    GridFrame f;
    const auto from = [&](int row, int col) -> BaseGrid& {
        BaseGrid& grid = f.fresh(4);
        grid.SetGridCursor(row, col);
        return grid;
    };
    BaseGrid* grid = &from(1, 1);
    testing_support::playGesture(*grid, "Shift+Space");
    EXPECT_TRUE(grid->IsInSelection(1, 0) && grid->IsInSelection(1, 2)) << "the cursor's row";
    EXPECT_FALSE(grid->IsInSelection(0, 1));

    grid = &from(1, 1);
    testing_support::playGesture(*grid, "Ctrl+Space");
    EXPECT_TRUE(grid->IsInSelection(0, 1) && grid->IsInSelection(3, 1)) << "the cursor's column";
    EXPECT_FALSE(grid->IsInSelection(1, 0));

    grid = &from(1, 1);
    testing_support::playGesture(*grid, "Shift+Down");
    EXPECT_TRUE(grid->IsInSelection(1, 1) && grid->IsInSelection(2, 1));
    EXPECT_FALSE(grid->IsInSelection(3, 1));

    grid = &from(1, 1);
    testing_support::playGesture(*grid, "Ctrl+Down");
    EXPECT_EQ(3, grid->GetGridCursorRow()) << "to the last row";
    testing_support::playGesture(*grid, "Ctrl+Up");
    EXPECT_EQ(0, grid->GetGridCursorRow()) << "to the first row";
    testing_support::playGesture(*grid, "Ctrl+Left");
    EXPECT_EQ(0, grid->GetGridCursorCol());

    grid = &from(1, 1);
    testing_support::playGesture(*grid, "Shift+click on the first cell");
    EXPECT_TRUE(grid->IsInSelection(0, 0) && grid->IsInSelection(1, 1)) << "from the cursor";
    EXPECT_FALSE(grid->IsInSelection(2, 1));
}

TEST(BaseGrid, KeysTypedOnTheKeyboardWithoutACurrentCellDoNothing)
{
    GridFrame f;
    BaseGrid& grid = f.fresh(0);
    f.frame->Show();
    grid.GetGridWindow()->SetFocus();
    ASSERT_TRUE(testing_support::focusOwnWindow(f.frame)) << "the frame did not get the focus";
    int typed = 0;
    grid.GetGridWindow()->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_SHIFT && event.GetKeyCode() != WXK_CONTROL)
            ++typed;
        event.Skip();
    });
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    // Each key until the grid has seen it: on a display that other tests share, one of
    // their windows may take the focus between two keys. A key seen twice does nothing
    // twice.
    for (const char* key : {"shift+space", "ctrl+space", "ctrl+shift+space", "ctrl+Right",
                            "ctrl+shift+Down", "shift+Down"})
    {
        ASSERT_EQ("", testing_support::keyTypingProblem(display, key));
        const int before = typed;
        for (int attempt = 0; attempt < 10 && typed == before; ++attempt)
        {
            for (const auto& shown : testing_support::topLevelWindowsOf(display, getpid()))
                if (shown.title == "grid gestures")
                    testing_support::typeKeys(display, shown.id, key);
            for (int round = 0; round < 25 && typed == before; ++round)
            {
                wxYield();
                wxMilliSleep(10);
            }
        }
        EXPECT_GT(typed, before) << key << " did not reach the grid";
    }
    XCloseDisplay(display);
    EXPECT_EQ(-1, grid.GetGridCursorRow());
    EXPECT_EQ(-1, grid.GetGridCursorCol());
    EXPECT_FALSE(grid.IsSelection());
}

// A press on a border of the labels resizes, with or without Shift and a current cell:
// the drag is followed to its release, as the toolkit's own grid does.
TEST(BaseGrid, ADragOnALabelBorderResizesWithOrWithoutACurrentCell)
{
    GridFrame f;
    struct Case
    {
        const char* gesture;
        bool columns;
        int by;
    };
    const Case cases[] = {
        {"drag on each column label border", true, 30},
        {"Shift+drag on each column label border", true, 30},
        {"Shift+drag on each row label border", false, 10},
    };
    for (const int rows : {0, 4})
        for (const bool current : {false, true})
            for (const Case& c : cases)
            {
                if (rows == 0 && current)
                    continue;
                const std::string state = std::string(c.gesture) + ", " + std::to_string(rows)
                    + " rows, " + (current ? "a current cell" : "no current cell");
                BaseGrid& grid = f.fresh(rows);
                testing_support::dropCurrentCell(grid);
                if (current)
                    grid.SetGridCursor(1, 1);
                const int count = c.columns ? grid.GetNumberCols() : grid.GetNumberRows();
                std::vector<int> before;
                for (int i = 0; i < count; ++i)
                    before.push_back(c.columns ? grid.GetColSize(i) : grid.GetRowSize(i));
                testing_support::playGesture(grid, c.gesture);
                for (int i = 0; i < count; ++i)
                    EXPECT_EQ(before[size_t(i)] + c.by, c.columns ? grid.GetColSize(i) : grid.GetRowSize(i))
                        << state << ", " << i;
                EXPECT_FALSE(grid.IsSelection()) << state;
            }
}
