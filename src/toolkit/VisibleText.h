#pragma once

#include <wx/string.h>

// Text from an input file as a window shows it. A zero character ends a text on the
// screen, so "Br<zero>ian" would show as "Br", and a whole sample holding one may show
// nothing: each is shown as the symbol for null, U+2400, one character for one, so
// column positions stay as they were.
wxString visibleText(wxString text);
