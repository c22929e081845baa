// Ends the program in order when the connection to its X display is lost (an X server
// that dies, a remote session that drops, a display ended with the program's process
// group), also while the toolkit is still opening it: the toolkit's own handler would
// end the process at once, with nothing rolled back and nothing said.
#pragma once

// Replaces the toolkit's handler of a lost X connection with SignalShutdown's ordered
// end for good, and keeps the toolkit from asking the display about OpenGL; call before
// the toolkit opens its display, while no other thread runs.
void endInOrderOnLostDisplay();
