#include "WindowPixels.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>

void settleWindows()
{
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    for (int i = 0; i < 10; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(20);
    }
}

namespace
{
// The child of the root window whose _NET_WM_NAME is title; 0 when there is none.
Window windowTitled(Display* display, const std::string& title)
{
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", True);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", True);
    if (nameAtom == None || utf8 == None)
        return 0;
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], nameAtom, 0, 1024, False, utf8, &type,
                               &format, &items, &after, &data) == Success
            && data)
        {
            if (title == reinterpret_cast<const char*>(data))
                found = children[i];
            XFree(data);
        }
    }
    XFree(children);
    return found;
}

int channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask & 1))
    {
        mask >>= 1;
        ++shift;
    }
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
    if (shown
        && XTranslateCoordinates(display, DefaultRootWindow(display), shown, onScreen.x,
                                 onScreen.y, &x, &y, &child))
    {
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
