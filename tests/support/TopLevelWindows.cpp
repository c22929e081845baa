/*
 * Helpers for tests that find, focus, drive and capture real X11 windows of this process. Windows
 * are matched through their _NET_WM_PID and _NET_WM_NAME properties; when a window manager runs,
 * its stacking client list is read, and otherwise the root's children are used. Focus and typing
 * are checked by asking the server back, and typing keeps the server grabbed so that other tests
 * on the same display cannot take the focus in between. Most requests run with the X error handler
 * swapped for ignoreErrors and then put back, so a window that vanishes yields an empty answer
 * instead of ending the program.
 */
#include "TopLevelWindows.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <map>
#include <sstream>

#include <unistd.h>

namespace
{
// A window may be gone or not yet viewable by the time a request about it arrives:
// that is an answer here, not a reason to end the test program.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The names "alt", "ctrl" and "shift" stand for the left-hand modifier keys; any other name goes
// to XStringToKeysym unchanged, and an unknown one gives NoSymbol.
KeySym keysymNamed(const std::string& name)
{
    static const std::map<std::string, std::string> modifiers = {
        {"alt", "Alt_L"}, {"ctrl", "Control_L"}, {"shift", "Shift_L"}};
    const auto modifier = modifiers.find(name);
    return XStringToKeysym(modifier != modifiers.end() ? modifier->second.c_str() : name.c_str());
}

// Empty parts are dropped, so "ctrl+a  Tab" gives "ctrl+a" and "Tab", and a doubled separator
// makes no empty key name.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}
// A window property of 32-bit items (windows, cardinals), as Xlib hands them over.
std::vector<unsigned long> longsOf(Display* display, Window window, const char* name, Atom type)
{
    std::vector<unsigned long> values;
    // With only_if_exists set, an atom that was never interned means no window can carry the
    // property, so nothing is read.
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return values;
    Atom actualType;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                           &items, &after, &data) == Success && data)
    {
        // Xlib hands format-32 items as longs, which is why the data is read as unsigned long; any
        // other format is left out.
        if (format == 32)
        {
            const unsigned long* first = reinterpret_cast<unsigned long*>(data);
            values.assign(first, first + items);
        }
        XFree(data);
    }
    return values;
}

// The windows that a window manager keeps on the display, in stacking order (lowest
// first); none when no window manager runs. It puts each window into a frame of its own,
// so that the windows themselves are no longer children of the root.
std::vector<Window> managedWindows(Display* display)
{
    // Windows named in the properties may already be gone, so errors are ignored until the handler
    // is put back.
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    std::vector<Window> windows;
    const std::vector<unsigned long> check =
        longsOf(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // The manager's own window names itself: one left behind by a manager that has
    // ended names none.
    if (!check.empty()
        && !longsOf(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty())
    {
        for (unsigned long w :
             longsOf(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
            windows.push_back(w);
    }
    XSetErrorHandler(previous);
    return windows;
}

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes)
        && attributes.map_state == IsViewable;
}

// The child of the root that holds window: the manager's frame, or the window itself.
Window topOf(Display* display, Window window)
{
    for (Window w = window;;)
    {
        Window root, parent;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        // A manager reparents a client into its frame, so the walk climbs parents until the next
        // one is the root; None means a query failed, e.g. the window is gone.
        if (parent == root)
            return w;
        w = parent;
    }
}

// The window with its frame as far as it is placed; empty until it is.
wxRect framedPlace(Display* display, Window window)
{
    // An unmapped window gives an empty rectangle, which placedFrame reads as not yet placed.
    if (!viewable(display, window))
        return wxRect();
    const wxRect client = testing_support::windowOnScreen(display, window);
    // Without a manager there is no frame, and the window's own rectangle is the answer.
    if (managedWindows(display).empty())
        return client;
    const Window top = topOf(display, window);
    const std::vector<unsigned long> frame =
        longsOf(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // A window that is not yet reparented, has an unmapped frame or has no four frame extents
    // gives an empty rectangle, so the caller keeps waiting.
    if (top == window || top == None || !viewable(display, top) || frame.size() != 4)
        return wxRect();
    // The extents come as left, right, top, bottom: a client at (100,80) sized 300x200 with
    // extents 2,2,24,2 gives (98,56) sized 304x226.
    const int left = int(frame[0]), right = int(frame[1]), above = int(frame[2]),
              below = int(frame[3]);
    return wxRect(client.x - left, client.y - above, client.width + left + right,
                  client.height + above + below);
}
} // namespace

namespace testing_support
{
std::vector<TopLevelWindow> topLevelWindowsOf(Display* display, pid_t pid)
{
    std::vector<TopLevelWindow> result;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", True);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", True);
    if (pidAtom == None)
        return result;
    // The manager's list holds the client windows themselves, which carry _NET_WM_PID; without a
    // manager the root's children are those windows.
    std::vector<Window> children = managedWindows(display);
    if (children.empty())
    {
        Window rootReturn, parent;
        Window* list = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &list, &count))
            return result;
        children.assign(list, list + count);
        XFree(list);
    }
    for (size_t i = 0; i < children.size(); ++i)
    {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) != Success || !data)
            continue;
        // A property with no items counts as owner 0 and so never matches a real process.
        const long owner = items ? *reinterpret_cast<long*>(data) : 0;
        XFree(data);
        if (owner != pid)
            continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes)
            || attributes.map_state != IsViewable)
            continue;
        std::string title;
        data = nullptr;
        // The title is read as UTF8_STRING, up to 1024 32-bit units; it stays empty when the
        // window has none.
        if (nameAtom != None
            && XGetWindowProperty(display, children[i], nameAtom, 0, 1024, False, utf8, &type,
                                  &format, &items, &after, &data) == Success && data)
        {
            title.assign(reinterpret_cast<char*>(data), items);
            XFree(data);
        }
        result.push_back({children[i], title});
    }
    return result;
}

unsigned long focusedTopLevelWindow(Display* display)
{
    // With a manager its _NET_ACTIVE_WINDOW is the answer, 0 when it names none.
    if (!managedWindows(display).empty())
    {
        const std::vector<unsigned long> active =
            longsOf(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active.empty() ? 0 : active[0];
    }
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    // The focused window or one of its parents may vanish during the walk up to the root's child.
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    // Up to the child of the root that holds it.
    for (Window w = focus; w != None && w != PointerRoot;)
    {
        Window root, parent;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        if (parent == root)
        {
            focus = w;
            break;
        }
        w = parent;
    }
    XSetErrorHandler(previous);
    // PointerRoot (focus follows the pointer) and None both give 0.
    return focus == PointerRoot ? 0 : focus;
}

bool giveInputFocus(Display* display, unsigned long window)
{
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    bool held = false;
    // Up to 25 attempts 20 ms apart, about half a second. Each raises, sets the focus and syncs so
    // that the read-back sees the server's current state.
    for (int attempt = 0; attempt < 25 && !held; ++attempt)
    {
        if (attempt > 0)
            usleep(20 * 1000);
        XRaiseWindow(display, window);
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        Window focus = None;
        int revertTo = 0;
        XGetInputFocus(display, &focus, &revertTo);
        // The focus counts as held only when the server names exactly this window.
        held = focus == window;
    }
    XSetErrorHandler(previous);
    return held;
}

std::vector<unsigned long> shownPixels(Display* display, unsigned long window)
{
    if (!display)
        return {};
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    std::vector<unsigned long> pixels;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
    {
        // Raised first so that no other window covers the area read; the wait lets the uncovered
        // parts repaint.
        XRaiseWindow(display, window);
        XSync(display, False);
        usleep(200 * 1000);  // the exposed parts repainted
        if (XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                                      unsigned(attributes.height), AllPlanes, ZPixmap))
        {
            pixels.reserve(size_t(image->width) * size_t(image->height));
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                    pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFul);
            XDestroyImage(image);
        }
    }
    XSetErrorHandler(previous);
    return pixels;
}

// Empty when XTEST is there and every key of every chord maps to a keycode; it splits keys as
// typeKeys does, so typeKeys gets no zero keycode after this passes.
std::string keyTypingProblem(Display* display, const std::string& keys)
{
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return "the X server has no XTEST extension, which types the keys \"" + keys + "\"";
    for (const std::string& chord : split(keys, ' '))
        for (const std::string& name : split(chord, '+'))
        {
            const KeySym key = keysymNamed(name);
            if (key == NoSymbol || XKeysymToKeycode(display, key) == 0)
                return "no key \"" + name + "\" on this display (in \"" + keys + "\")";
        }
    return {};
}

bool typeKeys(Display* display, unsigned long window, const std::string& keys)
{
    // The first focus is given with retries outside the grab, so the server is not held for the
    // whole half second of retries.
    if (!display || !giveInputFocus(display, window))
        return false;
    // Other tests share the display and give their own windows the focus: between the
    // focus given and the keys typed, one of them may take it, and the keys go to its
    // window. While the server is grabbed no other client is heard, so the focus is
    // given once more and the keys typed at once, where it is; the window's program
    // needs no request of its own to receive them.
    XGrabServer(display);
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    XSetErrorHandler(previous);
    // The grab is released before giving up; a server left grabbed would hear no other client.
    if (focus != window)
    {
        XUngrabServer(display);
        XSync(display, False);
        return false;
    }
    // Within a chord the keys are pressed in order and released in reverse, so "ctrl+shift+Left"
    // presses Control, Shift, Left and releases Left, Shift, Control.
    for (const std::string& chord : split(keys, ' '))
    {
        std::vector<KeyCode> codes;
        for (const std::string& name : split(chord, '+'))
            codes.push_back(XKeysymToKeycode(display, keysymNamed(name)));
        for (KeyCode code : codes)
            XTestFakeKeyEvent(display, code, True, CurrentTime);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            XTestFakeKeyEvent(display, *code, False, CurrentTime);
    }
    XUngrabServer(display);
    XSync(display, False);
    return true;
}

void clickOnScreen(Display* display, const wxPoint& point)
{
    // Screen -1 means the screen the pointer is on; the click is button 1 pressed and released at
    // once.
    XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// Sends WM_DELETE_WINDOW the way a manager's close button does; the window's program decides what
// to do, and XFlush only sends without waiting.
void requestClose(Display* display, unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

wxImage shownClientArea(wxWindow* window)
{
    Display* display = wxGetX11Display();
    // The area is read from the root at the client's screen place, so anything covering the window
    // shows up in the image.
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    if (!display || size.x <= 0 || size.y <= 0)
        return wxImage();
    // Pending paints are done first so that the read sees the current content.
    window->Update();
    // The toolkit's drawing requests reach the server before the request that reads.
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    XImage* shown = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y,
                              unsigned(size.x), unsigned(size.y), AllPlanes, ZPixmap);
    XSetErrorHandler(previous);
    if (!shown)
        return wxImage();
    wxImage image(size.x, size.y, false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x, rgb += 3)
        {
            const unsigned long pixel = XGetPixel(shown, x, y);
            // The shifts take red, green and blue from bits 16, 8 and 0 of each pixel.
            rgb[0] = (pixel >> 16) & 0xFF;
            rgb[1] = (pixel >> 8) & 0xFF;
            rgb[2] = pixel & 0xFF;
        }
    XDestroyImage(shown);
    return image;
}

bool focusOwnWindow(wxTopLevelWindow* window)
{
    // A connection of its own, closed before returning, so the toolkit's connection is not used.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const std::string title = window->GetTitle().utf8_string();
    bool seen = false;
    // Up to 250 rounds of 20 ms, about 5 s; success is judged by the toolkit's active window,
    // whose top-level parent must be this window.
    for (int round = 0; round < 250 && !seen; ++round)
    {
        wxYield();
        seen = wxGetActiveWindow() && wxGetTopLevelParent(wxGetActiveWindow()) == window;
        if (seen)
            break;
        // Shown by the toolkit only once the X server has mapped it; and the focus
        // given once may have been taken by another test's window meanwhile.
        for (const TopLevelWindow& shown : topLevelWindowsOf(display, getpid()))
            if (shown.title == title)
                giveInputFocus(display, shown.id);
        wxMilliSleep(20);
    }
    XCloseDisplay(display);
    return seen;
}
unsigned long shownOwnWindow(Display* display, const wxTopLevelWindow* window)
{
    const std::string title = window->GetTitle().utf8_string();
    // Waits up to 250 rounds of 20 ms for a mapped window of this process with the title and gives
    // the first one found; 0 when none comes up.
    for (int round = 0; round < 250; ++round)
    {
        wxYield();
        for (const TopLevelWindow& shown : topLevelWindowsOf(display, getpid()))
            if (shown.title == title)
                return shown.id;
        wxMilliSleep(20);
    }
    return 0;
}
} // namespace testing_support

namespace testing_support
{
// The window's origin translated to root coordinates, with its size excluding the border; empty
// when the window is gone.
wxRect windowOnScreen(Display* display, unsigned long window)
{
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child;
    const bool known =
        XGetWindowAttributes(display, window, &attributes)
        && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XSetErrorHandler(previous);
    return known ? wxRect(x, y, attributes.width, attributes.height) : wxRect();
}

// Polls up to 200 times 50 ms apart, about 10 s; the place counts once four readings in a row are
// equal and non-empty, as same reaches 3 on the fourth. Otherwise the result is empty.
wxRect placedFrame(Display* display, unsigned long window)
{
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    wxRect last, placed;
    int same = 0;
    for (int round = 0; round < 200 && placed.IsEmpty(); ++round)
    {
        const wxRect now = framedPlace(display, window);
        // An empty or changed reading starts the count again.
        same = !now.IsEmpty() && now == last ? same + 1 : 0;
        if (same == 3)
            placed = now;
        else
            usleep(50 * 1000);
        last = now;
    }
    XSetErrorHandler(previous);
    return placed;
}

// Override-redirect windows such as menus are not managed, so the root's children are searched;
// XQueryTree lists them lowest first, so the topmost match wins, and an empty rectangle means none
// is shown.
wxRect shownPopup(Display* display, const char* type)
{
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    // With only_if_exists False the atom is created if needed; a type no window uses then simply
    // matches nothing.
    const Atom wanted = XInternAtom(display, type, False);
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    wxRect found;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes)
                || attributes.map_state != IsViewable || !attributes.override_redirect)
                continue;
            for (unsigned long t : longsOf(display, children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM))
                if (t == wanted)
                    found = windowOnScreen(display, children[i]);
        }
        if (children)
            XFree(children);
    }
    XSetErrorHandler(previous);
    return found;
}

void movePointer(Display* display, const wxPoint& at)
{
    // Each step syncs, so the server has handled the event before the test goes on.
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    XSync(display, False);
}

void pressButton(Display* display, int button)
{
    // Buttons are numbered as in X, 1 being the left button.
    XTestFakeButtonEvent(display, unsigned(button), True, CurrentTime);
    XSync(display, False);
}

void releaseButton(Display* display, int button)
{
    XTestFakeButtonEvent(display, unsigned(button), False, CurrentTime);
    XSync(display, False);
}
} // namespace testing_support
