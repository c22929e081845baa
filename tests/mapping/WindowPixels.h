// Reads back what a shown window looks like on the X display, to see whether a change
// was repainted.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// Lets the toolkit handle its pending events and repaints for a short while; the tests
// run without a main loop, so an event loop is made active meanwhile.
void settleWindows();

// The colour on the display at clientPoint of window, read from its top-level X window
// (found by its title, which must be unique): under Xvfb without a window manager the
// root window keeps showing a dialog as it was first drawn. An invalid colour when the
// window cannot be found or read.
wxColour shownColourAt(wxWindow* window, const wxPoint& clientPoint);
