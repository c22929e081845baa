#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class TextMeasurer;
class wxFont;

// Word wrapping of message texts to a pixel width. A blank is any character from 1 to
// 32; a break drops the blanks at it. No line is wider than the width: a word that does
// not fit on a line of its own (a long path, a value with no blank in it) is broken
// between its characters, never before a combining mark.

// Wraps every paragraph ("\n"-separated) of text at width pixels (68 times the width of
// "x" when width < 1). Balanced, the width is first narrowed to the narrowest one at
// which no paragraph needs more lines. extent, when given, receives the result's size.
wxString wrapText(const wxString& text, const wxFont& font, int width, bool balanced,
                  wxSize* extent = nullptr);
wxString wrapText(TextMeasurer& measurer, const wxString& text, int width, bool balanced,
                  wxSize* extent = nullptr);

// The narrowest width, between width / 8 and width, at which paragraph takes no more
// lines than at width; a one-line paragraph gives its own width.
int narrowestWrapWidth(TextMeasurer& measurer, const wxString& paragraph, int width);

// Widest line and total height of paragraph wrapped at width.
wxSize measureWrappedText(TextMeasurer& measurer, const wxString& paragraph, int width);

// The lines of paragraph wrapped at width, joined by "\n".
wxString wrapParagraph(TextMeasurer& measurer, const wxString& paragraph, int width);
