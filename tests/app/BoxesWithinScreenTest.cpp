// The program's boxes on a small screen (1024x768), with texts far taller or wider than
// it: each box stays within the screen (as the X server places it), its OK button is on
// the screen and a real click of the mouse on it (through the X server) ends the box,
// and Ctrl+C puts the whole text on the clipboard; the record prompt's tooltip of a long
// value stays on the screen too. Each test runs in a child process on an X server of its
// own, without and with a window manager.
#include "ClipboardText.h"
#include "OwnDisplayChild.h"
#include "ibpp.h"
#include "TestHarness.h"
#include "TopFrame.h"
#include "TopLevelWindows.h"
#include "WindowManager.h"

#include "app/MessageBoxHandler.h"
#include "database/ErrorBoxes.h"
#include "engine/InputRecord.h"
#include "engine/RecordDialog.h"
#include "model/InputRefusal.h"
#include "model/NodeData.h"
#include "toolkit/MessageBox.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/utils.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

namespace
{
constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;

class FakeEngineError : public IBPP::Exception
{
public:
    explicit FakeEngineError(const std::string& text) : IBPP::Exception("", "") { mText = text; }
};

// What the box showed and what the user could do with it.
struct Reached
{
    bool came = false;
    wxRect screen;
    wxRect box;
    wxRect button;
    std::string copied;
    int result = 0;  // the box's modal result: wxID_OK when the click ended it
    std::string textOutOfReach;  // what of the box's texts cannot be brought into sight
    wxRect tip;  // the tooltip shown where the pointer rested, on the screen
};

// The window within which label is seen: the window that scrolls it, or itself.
wxWindow* viewOf(wxStaticText* label)
{
    for (wxWindow* w = label->GetParent(); w && !w->IsTopLevel(); w = w->GetParent())
        if (dynamic_cast<wxScrolledWindow*>(w))
            return w;
    return label;
}

// Whether every label of box can be read: as wide as its text, within the box, and either
// within the box or scrolled within a window that is. Every place is asked of the X
// server, the box's too (the toolkit's own idea of a dialog's place lags behind a window
// manager's placement).
std::string textOutOfReach(wxWindow* box)
{
    std::string out;
    const wxRect boxRect(box->ClientToScreen(wxPoint(0, 0)), box->GetClientSize());
    std::function<void(wxWindow*)> check = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* label = dynamic_cast<wxStaticText*>(child))
            {
                const wxRect rect = label->GetScreenRect();
                wxWindow* view = viewOf(label);
                const wxRect seen = view->GetScreenRect();
                const std::string start = label->GetLabel().Left(30).utf8_string();
                if (label->GetBestSize().x > rect.width)
                    out += "\"" + start + "\" is cut at its right; ";
                if (rect.x < boxRect.x || rect.GetRight() > boxRect.GetRight())
                    out += "\"" + start + "\" runs beyond the box's side; ";
                if (!boxRect.Contains(seen))
                    out += "\"" + start + "\" is seen beyond the box; ";
                if (view != label && view->GetVirtualSize().y < rect.height)
                    out += "\"" + start + "\" cannot be scrolled to its end; ";
            }
            check(child);
        }
    };
    check(box);
    return out;
}

// Plays the user on the first modal dialog shown: a click where clickFirst says when it
// is given, Ctrl+C, then, when hoverAt is given, the pointer rests there until a tooltip
// shows, and last a click of the left button in the middle of its OK button, all
// through the X server. inspect, when given, looks at the box before OK is clicked.
class UserOnBox : public wxModalDialogHook
{
public:
    explicit UserOnBox(std::function<wxPoint(wxDialog*)> clickFirst = nullptr,
                       std::function<void(wxDialog*)> inspect = nullptr,
                       std::function<wxPoint(wxDialog*)> hoverAt = nullptr)
        : clickFirst(std::move(clickFirst)), inspect(std::move(inspect)),
          hoverAt(std::move(hoverAt))
    {
        step.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { next(); });
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            ADD_FAILURE() << "the click on OK did not end the box";
            box->EndModal(wxID_CANCEL);
        });
    }
    ~UserOnBox() override
    {
        if (display)
            XCloseDisplay(display);
    }

    Reached reached;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (box)
            return wxID_NONE;
        box = dialog;
        reached.came = true;
        real.emplace(dialog);
        display = XOpenDisplay(nullptr);
        step.StartOnce(50);
        watchdog.StartOnce(20000);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog != box)
            return;
        reached.result = dialog->GetReturnCode();
        step.Stop();
        watchdog.Stop();
    }

private:
    enum class Stage { place, copy, hover, tooltip, ok };

    void next()
    {
        switch (stage)
        {
        case Stage::place:
            window = display ? testing_support::shownOwnWindow(display, box) : 0;
            if (!window)
            {
                ADD_FAILURE() << "the box was not shown";
                box->EndModal(wxID_CANCEL);
                return;
            }
            reached.screen = wxDisplay(0u).GetGeometry();
            // With its frame, where the window manager (when one runs) has placed it.
            reached.box = testing_support::placedFrame(display, window);
            if (auto* ok = dynamic_cast<wxButton*>(box->FindWindow(wxID_OK)))
                reached.button = ok->GetScreenRect();
            reached.textOutOfReach = textOutOfReach(box);
            testing_support::setClipboardText("(nothing copied)");
            stage = Stage::copy;
            if (clickFirst)
            {
                click(clickFirst(box));
                step.StartOnce(300);
                return;
            }
            next();
            return;
        case Stage::copy:
            EXPECT_TRUE(testing_support::typeKeys(display, window, "ctrl+c"));
            stage = hoverAt ? Stage::hover : Stage::ok;
            step.StartOnce(300);
            return;
        case Stage::hover:
            // Comes to rest there, in a few small moves as a hand's.
            for (int dx = 0; dx < 3; ++dx)
            {
                testing_support::movePointer(display, hoverAt(box) + wxPoint(dx, 0));
                wxMilliSleep(30);
                wxYield();
            }
            stage = Stage::tooltip;
            step.StartOnce(100);
            return;
        case Stage::tooltip:
            reached.tip = testing_support::shownPopup(display, "_NET_WM_WINDOW_TYPE_TOOLTIP");
            // The toolkit shows a tooltip after half a second of rest.
            if (reached.tip.IsEmpty() && ++tipWaits < 50)
            {
                step.StartOnce(100);
                return;
            }
            stage = Stage::ok;
            next();
            return;
        case Stage::ok:
            reached.copied = testing_support::clipboardText();
            if (inspect)
                inspect(box);
            click(wxPoint(reached.button.x + reached.button.width / 2,
                          reached.button.y + reached.button.height / 2));
            return;
        }
    }

    void click(const wxPoint& at)
    {
        XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
        XSync(display, False);
        wxMilliSleep(100);
        wxYield();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, 100);
        XSync(display, False);
    }

    std::function<wxPoint(wxDialog*)> clickFirst;
    std::function<void(wxDialog*)> inspect;
    std::function<wxPoint(wxDialog*)> hoverAt;
    wxTimer step, watchdog;
    Stage stage = Stage::place;
    int tipWaits = 0;
    wxDialog* box = nullptr;
    Display* display = nullptr;
    unsigned long window = 0;
    std::optional<testing_support::RealModalRun> real;
};

// Shows the box and checks that its user can reach all of it; gives what the user met.
Reached expectReachable(const char* what, const std::function<void()>& show,
                        const wxString& text, UserOnBox&& user = UserOnBox())
{
    SCOPED_TRACE(what);
    user.Register();
    show();
    user.Unregister();
    const Reached& r = user.reached;
    EXPECT_TRUE(r.came) << "no box came up";
    if (!r.came)
        return r;
    std::printf("%s: box %dx%d at (%d,%d), OK %dx%d at (%d,%d), screen %dx%d\n", what,
                r.box.width, r.box.height, r.box.x, r.box.y, r.button.width, r.button.height,
                r.button.x, r.button.y, r.screen.width, r.screen.height);
    EXPECT_EQ(wxSize(screenWidth, screenHeight), r.screen.GetSize());
    EXPECT_FALSE(r.box.IsEmpty()) << "the box was not placed";
    EXPECT_TRUE(r.screen.Contains(r.box)) << "the box goes beyond the screen";
    EXPECT_FALSE(r.button.IsEmpty());
    EXPECT_TRUE(r.box.Contains(r.button)) << "OK is not within the box";
    EXPECT_TRUE(r.screen.Contains(r.button)) << "OK is off the screen";
    EXPECT_EQ("", r.textOutOfReach);
    EXPECT_EQ(wxID_OK, r.result) << "a click on OK did not end the box";
    EXPECT_EQ(messageBoxText(text).utf8_string(), r.copied);
    return r;
}

// The record prompt for a value of 9,000 characters, and the copy of the value's cell.
void expectRecordPromptReachable()
{
    TopFrame top(wxSize(800, 600));
    NodeData id("ID", false, false, "", "", "", ".");
    id.setDbName("ID", true);
    NodeData notes("NOTES", false, false, "", "", "", ".");
    notes.setDbName("NOTES", false);
    wxString value;
    for (int i = 0; value.length() < 9000; ++i)
        value += wxString::Format("note%d,", i);
    value.Truncate(9000);
    InputRecord record;
    record.setValue(&id, "17");
    record.setValue(&notes, value);

    // Copied from the value's cell, clicked first; its tooltip shown where the pointer
    // rests on it.
    auto valueCell = [](wxDialog* dialog) {
        wxGrid* grid = static_cast<RecordDialog*>(dialog)->getGrid();
        const int row = grid->GetRowLabelValue(0) == "NOTES" ? 0 : 1;
        const wxRect cell = grid->CellToRect(row, 0);
        return grid->GetGridWindow()->ClientToScreen(
            grid->CalcScrolledPosition(cell.GetTopLeft()) + wxPoint(20, cell.height / 2));
    };
    wxString tip;
    int columnWidth = 0;
    auto inspect = [&](wxDialog* dialog) {
        wxGrid* grid = static_cast<RecordDialog*>(dialog)->getGrid();
        tip = grid->GetGridWindow()->GetToolTipText();
        columnWidth = grid->GetColSize(0);
    };
    const Reached r = expectReachable("the record prompt", [&] {
        showRecordDialog(record, "Record cannot be imported\n\nColumn #2\nstring right "
                         "truncation\nexpected length 8191, actual 9000", false, false);
    }, value, UserOnBox(valueCell, inspect, valueCell));
    EXPECT_LT(columnWidth, screenWidth);
    // The tooltip as the X server shows it: wholly on the screen, its last line (which
    // ends with the ellipsis) too.
    std::printf("the record prompt's tooltip: %dx%d at (%d,%d)\n", r.tip.width, r.tip.height,
                r.tip.x, r.tip.y);
    EXPECT_FALSE(r.tip.IsEmpty()) << "no tooltip came up";
    EXPECT_TRUE(r.screen.Contains(r.tip))
        << "the tooltip " << r.tip.width << "x" << r.tip.height << " at (" << r.tip.x << ","
        << r.tip.y << ") goes beyond the screen";
    // The tooltip shows the value from its start, as far as the screen has room for.
    tip.Replace("\n", "");
    ASSERT_GT(tip.length(), 100u);
    EXPECT_TRUE(value.StartsWith(tip.Left(tip.length() - 1))) << tip;
    EXPECT_EQ(wxString::FromUTF8("\xe2\x80\xa6"), tip.Right(1));
}

// The boxes of the four kinds of text that were found too large for such a screen.
void expectEveryBoxReachable()
{
    TopFrame top(wxSize(800, 600));

    // A stored project whose 500 nodes the file no longer has.
    wxString missing;
    for (int i = 1; i <= 500; ++i)
        missing += wxString::Format("CUSTOMER_ADDRESS_LINE_%03d\r\n", i);
    const wxString structure = "The following nodes have not been found in input:\r\n\r\n" + missing;
    expectReachable("Input structure changed", [&] {
        MessageBoxHandler().show(MessageHandler::Severity::warning, "Input structure changed",
                                 structure, top.frame);
    }, structure);

    // The engine's call stack of a procedure that failed deep down: 128 lines, as the
    // SQL window shows it.
    std::string stack = "Engine Code    : 335544517\nEngine Message :\nexception 1\nDEEP\n"
                        "too deep\nAt procedure 'P' line: 1, col: 90";
    for (int depth = 0; depth < 123; ++depth)
        stack += "\nAt procedure 'P' line: 1, col: 57";
    const FakeEngineError deep(stack);
    expectReachable("an engine message of 128 lines", [&] { showEngineError(deep); },
                    engineErrorText(deep));

    // An input file whose path is 4,000 characters long.
    std::string path = "/nowhere";
    while (path.size() < 3980)
        path += "/folder_of_the_monthly_exports_" + std::to_string(path.size());
    path += "/customers.csv";
    const wxString unreadable =
        "Cannot read input file\n\n" + unreadableInputReason(wxString::FromUTF8(path));
    expectReachable("File error", [&] {
        MessageBoxHandler().show(MessageHandler::Severity::error, "File error", unreadable,
                                 top.frame);
    }, unreadable);

    // An engine message that holds a word of 2,000 characters.
    const std::string word(2000, 'A');
    const std::string message = "Engine Code    : 335544334\nEngine Message :\n"
                                "conversion error from string \"" + word + "\"";
    const FakeEngineError refusal(message);
    expectReachable("a word of 2,000 characters", [&] { showEngineError(refusal); },
                    engineErrorText(refusal));
}
} // namespace

TEST(BoxesWithinScreen, WithoutAWindowManager)
{
    if (ranInAChildOnOwnDisplay(screenWidth, screenHeight))
        return;
    expectEveryBoxReachable();
    expectRecordPromptReachable();
}

TEST(BoxesWithinScreen, TheRecordPromptOfALongValue)
{
    if (ranInAChildOnOwnDisplay(screenWidth, screenHeight))
        return;
    expectRecordPromptReachable();
}

TEST(BoxesWithinScreen, UnderAWindowManager)
{
    if (ranInAChildOnOwnDisplay(screenWidth, screenHeight))
        return;
    WindowManager manager(std::getenv("DISPLAY"));
    ASSERT_TRUE(manager.ok()) << manager.output();
    expectEveryBoxReachable();
    expectRecordPromptReachable();
}
