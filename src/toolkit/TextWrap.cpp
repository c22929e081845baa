#include "toolkit/TextWrap.h"

#include "toolkit/TextMeasurer.h"

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <vector>

namespace
{
// Space, tab and the control characters; every other character belongs to a word.
bool isBlank(wchar_t c)
{
    return c >= 1 && c <= 32;
}

struct Line
{
    size_t start;
    size_t end;
};

// Breaks a paragraph into lines of at most width pixels where the words allow it.
// The growing line is measured once per word; after a break the word that did not fit
// is measured only together with the word after it (alone only when it is the last).
std::vector<Line> breakParagraph(TextMeasurer& measurer, const wxString& paragraph,
                                 int width)
{
    std::vector<Line> lines;
    // Positions are indexes into a copy held as wide characters, so that stepping and
    // cutting are constant time whatever the string's internal encoding.
    const std::wstring text = paragraph.ToStdWstring();
    const size_t length = text.length();
    auto blank = [&text](size_t i) { return isBlank(text[i]); };

    size_t scan = 0;
    size_t lineStart = 0;
    const size_t none = wxString::npos;
    size_t lastFit = none;
    while (lineStart < length)
    {
        while (scan < length && !blank(scan))
            ++scan;
        int lineWidth =
            measurer.extent(wxString(text.substr(lineStart, scan - lineStart))).x;
        bool endLine = true;
        if (lineWidth <= width)
        {
            lastFit = scan;
            endLine = (scan == length);
        }

        if (endLine)
        {
            if (lastFit == none)
            {
                lines.push_back({lineStart, length});  // nothing fits: the rest
                break;
            }
            lines.push_back({lineStart, lastFit});
            size_t next = lastFit;
            while (next < length && blank(next))
                ++next;
            if (next <= lineStart)
            {
                // Cannot happen (a fit at the line start is followed by blanks), but
                // never loop on it.
                lines.back().end = length;
                break;
            }
            lineStart = next;
            lastFit = none;
        }
        while (scan < length && blank(scan))
            ++scan;
    }
    return lines;
}

wxString textOf(const wxString& paragraph, const std::vector<Line>& lines)
{
    const std::wstring text = paragraph.ToStdWstring();
    std::wstring result;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            result += L'\n';
        result.append(text, lines[i].start, lines[i].end - lines[i].start);
    }
    return wxString(result);
}
}  // namespace

wxSize measureWrappedText(TextMeasurer& measurer, const wxString& paragraph, int width)
{
    const std::wstring text = paragraph.ToStdWstring();
    wxSize total(0, 0);
    for (const Line& line : breakParagraph(measurer, paragraph, width))
    {
        wxSize size = measurer.extent(wxString(text.substr(line.start, line.end - line.start)));
        total.x = std::max(total.x, size.x);
        total.y += size.y;
    }
    return total;
}

wxString wrapParagraph(TextMeasurer& measurer, const wxString& paragraph, int width)
{
    return textOf(paragraph, breakParagraph(measurer, paragraph, width));
}

int narrowestWrapWidth(TextMeasurer& measurer, const wxString& paragraph, int width)
{
    wxSize full = measureWrappedText(measurer, paragraph, width);
    if (full.y == measurer.extent("x").y)
        return full.x;  // one line: never narrowed
    int lo = width / 8;
    int hi = width;
    while (lo < hi)
    {
        int mid = (lo + hi) / 2;
        if (measureWrappedText(measurer, paragraph, mid).y > full.y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return hi;
}

wxString wrapText(TextMeasurer& measurer, const wxString& text, int width, bool balanced,
                  wxSize* extent)
{
    wxArrayString paragraphs = wxSplit(text, '\n', '\0');
    while (!paragraphs.empty() && paragraphs.back().empty())
        paragraphs.pop_back();
    for (wxString& paragraph : paragraphs)
        paragraph.Trim(true);

    if (width < 1)
        width = 68 * measurer.extent("x").x;
    if (balanced)
    {
        int widest = 0;
        for (const wxString& paragraph : paragraphs)
        {
            if (!paragraph.empty())
                widest = std::max(widest, narrowestWrapWidth(measurer, paragraph, width));
        }
        if (widest != 0)
            width = widest;
    }

    wxString result;
    for (const wxString& paragraph : paragraphs)
    {
        if (!result.empty())
            result += "\n";
        if (!paragraph.empty())
            result += wrapParagraph(measurer, paragraph, width);
    }
    if (extent)
        *extent = measurer.multiLineExtent(result);
    return result;
}

wxString wrapText(const wxString& text, const wxFont& font, int width, bool balanced,
                  wxSize* extent)
{
    ScreenTextMeasurer measurer(font);
    return wrapText(measurer, text, width, balanced, extent);
}
