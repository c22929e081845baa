// What the toolkit logs (a file it could not open, a failure of its own) goes to the
// error output, one line each, never into a box of the toolkit's own: what the program
// has to tell its user it shows in its own boxes, and the toolkit's log box would show
// beside them, over them or after them, and shows its text in a label that a click and
// a key can crash.
#pragma once

// Makes the error output the toolkit's log, in place of the one it makes on first use.
void sendLogToErrorOutput();
