#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The room a dialog has: the client size it may take so that, with the frame the window
// manager draws around it, it stays within the work area of the display it is shown on
// (its parent's, else the application's top window's, else the first display), with a
// small margin to spare: no dialog of the program grows beyond the screen.
wxSize dialogRoom(const wxTopLevelWindow* dialog);
