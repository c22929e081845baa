#include "app/LostDisplay.h"

#include "app/HangUpWatch.h"
#include "app/SignalShutdown.h"

#include <wx/utils.h>

#include <X11/Xlib.h>

#include <string>

namespace
{
// Xlib calls it on the thread whose call found the connection gone, which with this
// toolkit is the GUI thread (the event loop or a window's refresh); it must not return.
// That thread is in no database call, so the ordered end can be made from here.
int endInOrder(Display* display)
{
    SignalShutdown::endOnLostDisplay(DisplayString(display));
}
} // namespace

void endInOrderOnLostDisplay()
{
    XSetIOErrorHandler(endInOrder);
}

std::unique_ptr<HangUpWatch> watchForLostDisplay()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type != wxDisplayX11 || !info.dpy)
        return nullptr;
    Display* display = static_cast<Display*>(info.dpy);
    // Read here, on the GUI thread: the watch's thread makes no call of Xlib.
    const std::string name = DisplayString(display);
    return std::make_unique<HangUpWatch>(ConnectionNumber(display),
                                         [name] { SignalShutdown::noteLostDisplay(name.c_str()); });
}
