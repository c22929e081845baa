// A failed assertion in the program (the toolkit's or one of ours) is told on the error
// output as one line, and the program goes on: the toolkit's own handler offers to end
// the process at once (SIGTRAP), whatever the session holds open.
#pragma once

#include <string>

#include <wx/string.h>

// Writes "quarnello: assertion failed: file(line): assert "cond" failed in func(): msg"
// as one line of the error output; the parts the toolkit leaves empty are left out.
void writeAssertionLine(const wxString& file, int line, const wxString& func,
                        const wxString& cond, const wxString& msg);

// Makes writeAssertionLine the toolkit's assertion handler.
void sendAssertionsToErrorOutput();

// True when the text holds a line that writeAssertionLine wrote: a test that runs the
// built program fails on it.
bool holdsAssertionLine(const std::string& text);
