// Ends the program in order when the connection to its X display is lost (an X server
// that dies, a remote session that drops, a display ended with the program's process
// group), also while the toolkit is still opening it: the toolkit's own handler would
// end the process at once, with nothing rolled back and nothing said.
#pragma once

#include <memory>

class HangUpWatch;

// Replaces the toolkit's handler of a lost X connection with SignalShutdown's ordered
// end for good, and keeps the toolkit from asking the display about OpenGL; call before
// the toolkit opens its display, while no other thread runs.
void endInOrderOnLostDisplay();

// Notices the loss of the toolkit's X display as it happens, whatever the GUI thread is
// doing (the toolkit notices it only once that thread talks to the display again, which
// a database call may put off for long), and has SignalShutdown act on it as on a
// signal (SignalShutdown::noteLostDisplay) for as long as the watch lives. Nothing
// when the toolkit's display is not an X display.
std::unique_ptr<HangUpWatch> watchForLostDisplay();
