#include "app/LostDisplay.h"

#include "app/SignalShutdown.h"

#include <X11/Xlib.h>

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
