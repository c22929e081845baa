// The top-level windows on the test's X display, found and handled as a user and a
// window manager would: by the process that shows them and their title, given the
// input focus, typed into. The tests' Xvfb runs no window manager, so nothing else
// gives a window the focus (a test may start a window manager on a display of its own);
// keys go through the X server's test extension (XTEST), so no outside tool is needed.
#pragma once

#include <wx/gdicmn.h>

#include <string>
#include <vector>

#include <sys/types.h>

struct _XDisplay;  // Xlib's Display, kept out of the toolkit's headers
class wxImage;
class wxPoint;
class wxTopLevelWindow;
class wxWindow;

namespace testing_support
{
struct TopLevelWindow
{
    unsigned long id;  // the X window
    std::string title;
};

// The viewable top-level windows of process pid, in stacking order (lowest first); under
// a window manager, in the order it keeps (each window then lies in a frame of the
// manager's, which is what is stacked).
std::vector<TopLevelWindow> topLevelWindowsOf(_XDisplay* display, pid_t pid);

// The top-level window that has the input focus (the active window of a window manager
// when one runs); 0 when none has.
unsigned long focusedTopLevelWindow(_XDisplay* display);

// Raises window and gives it the input focus, as a window manager does on a click, and
// waits a little until the X server reports that it holds it; false when it does not
// (gone meanwhile, not yet shown, or another client took the focus). When the window
// goes away, the focus goes back to the window under the pointer.
bool giveInputFocus(_XDisplay* display, unsigned long window);

// Why keys cannot be typed on display, or empty when they can: keys are chords
// separated by blanks, each of X key names joined by "+", the modifiers by the short
// names "alt", "ctrl" and "shift" (e.g. "alt+k" for a button labelled "S&kip").
std::string keyTypingProblem(_XDisplay* display, const std::string& keys);

// Gives window the focus and types keys into it (keys as above, checked beforehand
// with keyTypingProblem); false when the window did not get the focus (or there is no
// display), nothing typed.
bool typeKeys(_XDisplay* display, unsigned long window, const std::string& keys);

// Clicks the left button at point (in screen coordinates) as the user's mouse does: the
// pointer moves there, then the button goes down and up.
void clickOnScreen(_XDisplay* display, const wxPoint& point);

// Asks window to close as a window manager does when the user clicks its close box
// (a WM_DELETE_WINDOW message).
void requestClose(_XDisplay* display, unsigned long window);

// The colours (0xRRGGBB) of window's pixels as the X server shows them, row by row,
// after raising it above the windows of other tests that share the display; empty
// when it cannot be read (gone meanwhile, not viewable).
std::vector<unsigned long> shownPixels(_XDisplay* display, unsigned long window);

// What the X server shows in the client area of window, a shown window of this process,
// once the toolkit has painted what it has to paint there and the server has done the
// drawing: read from the screen, so it is what the user sees only where nothing lies
// over the window (a display of the test's own). An empty image when it cannot be read.
wxImage shownClientArea(wxWindow* window);

// Gives window, a shown window of this process, the input focus, and lets the toolkit
// handle its events until it sees that focus (wxGetActiveWindow answers inside the
// window); false when that did not happen within a few seconds.
bool focusOwnWindow(wxTopLevelWindow* window);

// The X window of window, a top-level window of this process titled as none of its
// other shown ones, once the X server shows it (the toolkit handling its events
// meanwhile); 0 when that did not happen within a few seconds.
unsigned long shownOwnWindow(_XDisplay* display, const wxTopLevelWindow* window);

// Where windows are, as the X server has them. A window manager places a window after
// the toolkit has shown it, and the toolkit learns the place later still (tens of ms under
// load; the place before the placement until then): a test that judges a window's place
// asks the X server, once the window manager has placed the window.

// The rectangle of window on the screen (its position relative to the root, through
// XTranslateCoordinates, and its size); empty when the X server has no such window.
wxRect windowOnScreen(_XDisplay* display, unsigned long window);

// The rectangle on the screen of window, a top-level window, with the frame that a
// window manager draws around it (_NET_FRAME_EXTENTS), once it is placed: viewable and,
// when a window manager runs on the display, in the manager's frame and that frame
// viewable, and at one place for a few reads in a row (a manager may still move a
// window it has just framed). Waits up to 10 s; empty when that did not happen.
wxRect placedFrame(_XDisplay* display, unsigned long window);

// The rectangle on the screen of the shown popup window (one that no window manager
// places, such as a tooltip or a menu) whose window type is type (e.g.
// "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_POPUP_MENU"); empty when none is
// shown; the last one in stacking order when several are.
wxRect shownPopup(_XDisplay* display, const char* type);

// The mouse, moved and clicked through the X server's test extension as a user's is.
// Moves the pointer to a place on the screen.
void movePointer(_XDisplay* display, const wxPoint& at);
// Presses or releases a mouse button (1 the left one, 3 the right one).
void pressButton(_XDisplay* display, int button);
void releaseButton(_XDisplay* display, int button);
} // namespace testing_support
