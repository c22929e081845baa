#pragma once

#include <wx/dcscreen.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// Pixel extents of text, so that layout arithmetic (dialog units, word wrapping) can
// run on the screen or, in tests, on a measurer with known letter widths.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;

    // Width and height of one line of text.
    virtual wxSize extent(const wxString& text) = 0;
    // Widest line and total height of text whose lines are separated by "\n";
    // an empty line is as tall as a line holding "W".
    virtual wxSize multiLineExtent(const wxString& text);
};

// Measures text as drawn on the screen's device context in a given font.
class ScreenTextMeasurer : public TextMeasurer
{
public:
    explicit ScreenTextMeasurer(const wxFont& font);

    wxSize extent(const wxString& text) override;
    wxSize multiLineExtent(const wxString& text) override;

private:
    wxScreenDC dc;
};

// The system's default GUI font, which the program's dialogs are measured in.
wxFont defaultGuiFont();

// The extent of one line of text drawn on the screen in the default GUI font.
wxSize measureInDefaultGuiFont(const wxString& text);
