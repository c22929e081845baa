/*
 * Wraps the text to the smaller of 68 widths of "x" and room's width, then counts its lines and
 * cuts it before the first line that does not fit.
 */
#include "toolkit/CellTip.h"

#include "toolkit/TextMeasurer.h"
#include "toolkit/TextWrap.h"

#include <algorithm>
#include <string>

wxString cellTip(const wxString& text, const wxFont& font, const wxSize& room)
{
    ScreenTextMeasurer measurer(font);
    const int width = std::min(68 * measurer.extent("x").x, room.x);
    const wxString wrapped = wrapText(measurer, text, std::max(width, 1), false);
    const size_t fitting = size_t(std::max(room.y / std::max(measurer.extent("Wy").y, 1) - 1, 1));
    const std::wstring lines = wrapped.ToStdWstring();
    size_t count = 1;
    for (size_t i = 0; i < lines.length(); ++i)
    {
        if (lines[i] == L'\n' && ++count > fitting)
            return wxString(lines.substr(0, i)) + wxString::FromUTF8("\xe2\x80\xa6");
    }
    return wrapped;
}
