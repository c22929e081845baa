// The record prompt's grid under a real mouse, moved and clicked through the X server:
// whatever way the pointer came to where it is pressed (from the value's context menu,
// from the row labels, across a row border), a press on a cell selects the cell and a
// press on a row border resizes the row, with no toolkit assertion. And under real keys:
// Ctrl+C copies the message, or the chosen cell, and Tab leaves the grid. Each case runs
// in a child process on an X server of its own, where no other test moves the pointer.
#include "ClipboardText.h"
#include "OwnDisplayChild.h"
#include "TestHarness.h"
#include "TopLevelWindows.h"

#include "engine/InputRecord.h"
#include "engine/RecordDialog.h"
#include "model/NodeData.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/timer.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using testing_support::movePointer;
using testing_support::pressButton;
using testing_support::releaseButton;

// The prompt of a record whose last row holds a value too long for the screen.
struct ShownPrompt
{
    ShownPrompt()
    {
        id.setDbName("ID", true);
        city.setDbName("CITY", false);
        notes.setDbName("NOTES", false);
        for (int i = 0; value.length() < 9000; ++i)
            value += wxString::Format("note%d,", i);
        record.setValue(&id, "17");
        record.setValue(&city, "Rome");
        record.setValue(&notes, value);
        dialog = new RecordDialog(record, "Record cannot be imported", false, false);
    }
    ~ShownPrompt() { dialog->Destroy(); }

    wxGrid* grid() const { return dialog->getGrid(); }
    int valueRow() const { return grid()->GetNumberRows() - 1; }

    // A place on the screen: in a cell (dx from its left), on the border below a row, on
    // a row's label.
    wxPoint inCell(int row, int dx) const
    {
        const wxRect cell = grid()->CellToRect(row, 0);
        return grid()->GetGridWindow()->ClientToScreen(
            grid()->CalcScrolledPosition(cell.GetTopLeft()) + wxPoint(dx, cell.height / 2));
    }
    wxPoint onBorderBelow(int row, int dx) const
    {
        const wxRect cell = grid()->CellToRect(row, 0);
        return grid()->GetGridWindow()->ClientToScreen(
            grid()->CalcScrolledPosition(cell.GetBottomLeft()) + wxPoint(dx, 1));
    }
    wxPoint onLabel(int row, int dy) const
    {
        const wxRect cell = grid()->CellToRect(row, 0);
        return grid()->GetGridRowLabelWindow()->ClientToScreen(
            wxPoint(5, grid()->CalcScrolledPosition(cell.GetTopLeft()).y + dy));
    }

    NodeData id{"ID", false, false, "", "", "", "."};
    NodeData city{"CITY", false, false, "", "", "", "."};
    NodeData notes{"NOTES", false, false, "", "", "", "."};
    wxString value;
    InputRecord record;
    RecordDialog* dialog = nullptr;
};

// What a hand does, one step every 300 ms while the prompt runs modally; the prompt
// ends after the last.
using Step = std::function<void(Display*, ShownPrompt&)>;

void play(ShownPrompt& prompt, const std::vector<Step>& steps)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    size_t next = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (next < steps.size())
        {
            steps[next++](display, prompt);
            timer.StartOnce(300);
            return;
        }
        // A menu left open would hold the modal loop.
        if (!testing_support::shownPopup(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU").IsEmpty())
        {
            const KeyCode escape = XKeysymToKeycode(display, XStringToKeysym("Escape"));
            XTestFakeKeyEvent(display, escape, True, CurrentTime);
            XTestFakeKeyEvent(display, escape, False, CurrentTime);
            XSync(display, False);
            timer.StartOnce(300);
            return;
        }
        prompt.dialog->EndModal(wxID_OK);
    });
    timer.StartOnce(500);
    testing_support::RealModalRun real(prompt.dialog);
    prompt.dialog->ShowModal();
    XCloseDisplay(display);
}

Step moveTo(std::function<wxPoint(const ShownPrompt&)> where)
{
    return [where](Display* display, ShownPrompt& prompt) { movePointer(display, where(prompt)); };
}

Step button(int which, bool down)
{
    return [which, down](Display* display, ShownPrompt&) {
        if (down)
            pressButton(display, which);
        else
            releaseButton(display, which);
    };
}

// Copy, the only item of the context menu that is open.
Step chooseCopy()
{
    return [](Display* display, ShownPrompt&) {
        const wxRect menu = testing_support::shownPopup(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
        ASSERT_FALSE(menu.IsEmpty()) << "no context menu came up";
        movePointer(display, wxPoint(menu.x + menu.width / 2, menu.y + menu.height / 2));
        pressButton(display, 1);
        releaseButton(display, 1);
    };
}

// Keys typed into the prompt (as typeKeys takes them), once it has the input focus.
Step type(const std::string& keys)
{
    return [keys](Display* display, ShownPrompt& prompt) {
        const unsigned long window = testing_support::shownOwnWindow(display, prompt.dialog);
        ASSERT_TRUE(testing_support::typeKeys(display, window, keys)) << keys;
    };
}

// Over the row labels, then onto the cells on the border below the first row.
std::vector<Step> fromTheLabelsOntoABorder()
{
    return {moveTo([](const ShownPrompt& p) { return p.onLabel(1, 4); }),
            moveTo([](const ShownPrompt& p) { return p.onLabel(1, 10); }),
            moveTo([](const ShownPrompt& p) { return p.onBorderBelow(0, 120); })};
}
} // namespace

// The pointer comes to a cell across a row border, and a press there selects it: after
// Copy from the value's context menu, and after a move from the row labels.
TEST(RecordPromptPointer, APressOnACellSelectsItWhereverThePointerCameFrom)
{
    if (ranInAChildOnOwnDisplay(1024, 768))
        return;
    const std::vector<std::pair<std::string, std::vector<Step>>> ways = {
        {"after Copy from the value's menu",
         {moveTo([](const ShownPrompt& p) { return p.inCell(p.valueRow(), 120); }),
          button(3, true), button(3, false), chooseCopy(),
          moveTo([](const ShownPrompt& p) { return p.onBorderBelow(0, 120); })}},
        {"after a move from the row labels", fromTheLabelsOntoABorder()},
    };
    for (const auto& [name, path] : ways)
    {
        SCOPED_TRACE(name);
        ShownPrompt prompt;
        testing_support::setClipboardText("(nothing copied)");
        std::vector<Step> steps = path;
        steps.push_back(moveTo([](const ShownPrompt& p) { return p.inCell(1, 500); }));
        steps.push_back(button(1, true));
        steps.push_back(button(1, false));
        play(prompt, steps);
        EXPECT_EQ(1, prompt.grid()->GetGridCursorRow());
        EXPECT_EQ(0, prompt.grid()->GetGridCursorCol());
        if (name == ways[0].first)
        {
            EXPECT_EQ(prompt.value.utf8_string(), testing_support::clipboardText());
        }
    }
}

// The pointer comes to a row border from a cell, and a press there resizes the row.
TEST(RecordPromptPointer, APressOnARowBorderResizesTheRow)
{
    if (ranInAChildOnOwnDisplay(1024, 768))
        return;
    ShownPrompt prompt;
    const int before = prompt.grid()->GetRowSize(0);
    std::vector<Step> steps = fromTheLabelsOntoABorder();
    steps.insert(steps.end() - 1, moveTo([](const ShownPrompt& p) { return p.inCell(1, 500); }));
    steps.push_back(button(1, true));
    steps.push_back(moveTo([](const ShownPrompt& p) { return p.onBorderBelow(0, 120) + wxPoint(0, 15); }));
    steps.push_back(button(1, false));
    play(prompt, steps);
    // As far as the drag went, give or take the line below the row.
    EXPECT_NEAR(before + 15, prompt.grid()->GetRowSize(0), 1);
}

// Ctrl+C copies the message, as in every box, until a cell of the grid is chosen and the
// grid has the focus: then the cell's text. Tab takes the focus out of the grid, to the
// check box and the buttons, and Ctrl+C copies the message again.
TEST(RecordPromptPointer, KeysCopyTheMessageOrTheChosenCellAndTabLeavesTheGrid)
{
    if (ranInAChildOnOwnDisplay(1024, 768))
        return;
    ShownPrompt prompt;
    testing_support::setClipboardText("(nothing copied)");
    std::vector<std::string> copied;
    bool focusOnTheCheckBox = false;
    const Step noteCopy = [&](Display*, ShownPrompt&) {
        copied.push_back(testing_support::clipboardText());
    };
    play(prompt, {type("ctrl+c"), noteCopy,
                  moveTo([](const ShownPrompt& p) { return p.inCell(1, 50); }), button(1, true),
                  button(1, false), type("ctrl+c"), noteCopy, type("Tab"),
                  [&](Display*, ShownPrompt&) {
                      focusOnTheCheckBox = dynamic_cast<wxCheckBox*>(wxWindow::FindFocus());
                  },
                  type("ctrl+c"), noteCopy});
    EXPECT_EQ((std::vector<std::string>{"Record cannot be imported", "Rome",
                                        "Record cannot be imported"}),
              copied);
    EXPECT_TRUE(focusOnTheCheckBox);
}
