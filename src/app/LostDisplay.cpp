#include "app/LostDisplay.h"

#include "app/HangUpWatch.h"
#include "app/SignalShutdown.h"

#include <wx/utils.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include <dlfcn.h>

namespace
{
// Xlib calls it on the thread whose call found the connection gone, which with this
// toolkit is the GUI thread (the event loop, a window's refresh, or the toolkit's own
// start); it must not return. That thread is in no database call, so the ordered end
// can be made from here.
int endInOrder(Display* display)
{
    SignalShutdown::endOnLostDisplay(DisplayString(display));
}

// The toolkit puts its own handler in place as its X display class is first made, just
// after it has connected and before the many requests with which it sets the display
// up: made now, the class leaves ours in place from the first request on. Looked up
// rather than linked, as the toolkit's X11 backend is a part of it that the program
// does not otherwise use.
void letTheToolkitInstallItsHandlersNow()
{
    using TypeOf = unsigned long (*)();
    using ClassRef = void* (*)(unsigned long);
    const auto displayType = reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, "gdk_x11_display_get_type"));
    const auto classRef = reinterpret_cast<ClassRef>(dlsym(RTLD_DEFAULT, "g_type_class_ref"));
    if (displayType && classRef)
        classRef(displayType());
}
} // namespace

void endInOrderOnLostDisplay()
{
    // The toolkit asks the display about OpenGL as it opens it, through a library that
    // crashes when the connection is lost during that exchange; the program draws
    // nothing with OpenGL.
    setenv("GDK_GL", "disable", 1);
    letTheToolkitInstallItsHandlersNow();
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
