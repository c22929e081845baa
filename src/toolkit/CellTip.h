#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxFont;

// The tooltip of a grid cell whose text the grid cuts: the text wrapped in font as a
// box's message is (a word too long for a line broken), and no taller than room: a text
// with more lines than fit ends with an ellipsis after the lines that do (Copy gives the
// cell's text whole).
wxString cellTip(const wxString& text, const wxFont& font, const wxSize& room);
