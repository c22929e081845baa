/*
 * The base multiLineExtent splits text at "\n" and sums the heights from the virtual extent of
 * each line. The screen measurer keeps a wxScreenDC with its font set and passes both queries to
 * it. measureInDefaultGuiFont builds a fresh screen measurer for each call.
 */
#include "toolkit/TextMeasurer.h"

#include <wx/settings.h>
#include <wx/tokenzr.h>

#include <algorithm>

wxSize TextMeasurer::multiLineExtent(const wxString& text)
{
    wxSize total(0, 0);
    int emptyLineHeight = -1;
    // Empty tokens are kept, so "a\n\nb" counts three lines.
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens())
    {
        wxString line = lines.GetNextToken();
        if (line.empty())
        {
            // Measured lazily, once per call.
            if (emptyLineHeight < 0)
                emptyLineHeight = extent("W").y;
            total.y += emptyLineHeight;
            continue;
        }
        wxSize size = extent(line);
        total.x = std::max(total.x, size.x);
        total.y += size.y;
    }
    return total;
}

ScreenTextMeasurer::ScreenTextMeasurer(const wxFont& font)
{
    dc.SetFont(font);
}

wxSize ScreenTextMeasurer::extent(const wxString& text)
{
    return dc.GetTextExtent(text);
}

wxSize ScreenTextMeasurer::multiLineExtent(const wxString& text)
{
    return dc.GetMultiLineTextExtent(text);
}

wxFont defaultGuiFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

wxSize measureInDefaultGuiFont(const wxString& text)
{
    return ScreenTextMeasurer(defaultGuiFont()).extent(text);
}
