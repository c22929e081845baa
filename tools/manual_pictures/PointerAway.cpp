// Moves the mouse pointer of the X server the pictures are taken on to the screen's
// bottom right corner, where no photographed window ever stands. Under the pointer a
// check box, button or tab lights up as hovered; where the pointer rests decided
// whether a window showed that, so the same picture came out different from one
// X server to the next. Kept apart from the toolkit's headers: Xlib's macros (None,
// Status, Bool) clash with them.
#include "PointerAway.h"

#include <X11/Xlib.h>

bool movePointerAway()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Screen* screen = DefaultScreenOfDisplay(display);
    XWarpPointer(display, None, RootWindowOfScreen(screen), 0, 0, 0, 0,
                 WidthOfScreen(screen) - 1, HeightOfScreen(screen) - 1);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
