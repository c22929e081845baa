/*
 * Reads one pixel of a shown window straight from the X server. settleWindows pumps the toolkit's
 * events so repaints reach the display. shownColourAt then finds the window's top-level X window
 * by title among this process's windows, maps the screen point from root coordinates into it,
 * fetches a 1×1 image and scales each colour channel to 0–255. Each call opens and closes its own
 * display connection.
 */
#include "WindowPixels.h"

#include "TopLevelWindows.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include <unistd.h>

void settleWindows()
{
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    // Ten rounds of yield, idle handling and a 20 ms sleep, about 200 ms in all.
    for (int i = 0; i < 10; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(20);
    }
}

namespace
{
// This process's shown top-level window titled title; 0 when there is none.
Window windowTitled(Display* display, const std::string& title)
{
    for (const testing_support::TopLevelWindow& shown :
         testing_support::topLevelWindowsOf(display, getpid()))
        if (shown.title == title)
            return shown.id;
    return 0;
}

int channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask would loop forever below and divide by zero, so it gives 0.
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask & 1))
    {
        mask >>= 1;
        ++shift;
    }
    // For a 16-bit red mask 0xF800, the shift is 11 and the mask becomes 0x1F. A channel value of
    // 16 then scales to 16*255/31 = 131, and 31 scales to 255.
    return int(((pixel >> shift) & mask) * 255 / mask);
}
} // namespace

wxColour shownColourAt(wxWindow* window, const wxPoint& clientPoint)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return wxColour();
    wxColour colour;
    const wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    const Window shown = top ? windowTitled(display, top->GetTitle().utf8_string()) : 0;
    const wxPoint onScreen = window->ClientToScreen(clientPoint);
    int x = 0, y = 0;
    Window child;
    // Without a found window, or when the point cannot be translated, colour stays invalid.
    if (shown
        && XTranslateCoordinates(display, DefaultRootWindow(display), shown, onScreen.x,
                                 onScreen.y, &x, &y, &child))
    {
        // A failed read returns null and likewise leaves colour invalid.
        if (XImage* image = XGetImage(display, shown, x, y, 1, 1, AllPlanes, ZPixmap))
        {
            const unsigned long pixel = XGetPixel(image, 0, 0);
            colour.Set(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                       channel(pixel, image->blue_mask));
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return colour;
}
