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

// Characters that belong to the character before them: a line never starts with one
// (combining marks, the zero-width joiner, variation selectors, emoji skin tones).
bool joinsPrevious(wchar_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF)
        || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF)
        || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D
        || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Where a word that is wider than width on a line of its own is broken: after the
// most characters from start (at least one) that fit. The search starts from guess
// characters and gallops from there, so that a long word broken into many lines is
// measured a few times per line and never whole.
size_t wordBreak(TextMeasurer& measurer, const std::wstring& text, size_t start,
                 size_t wordEnd, int width, size_t guess)
{
    auto fits = [&](size_t count) {
        return measurer.extent(wxString(text.substr(start, count))).x <= width;
    };
    const size_t longest = wordEnd - start;  // known not to fit
    size_t fitting = 1;  // a character wider than the line still takes a line
    size_t tooLong = longest;
    guess = std::min(std::max(guess, size_t(2)), longest);
    if (guess < longest && fits(guess))
    {
        fitting = guess;
        for (size_t step = 1; fitting + step < longest; step *= 2)
        {
            if (!fits(fitting + step))
            {
                tooLong = fitting + step;
                break;
            }
            fitting += step;
        }
    }
    else
    {
        tooLong = guess;
        for (size_t step = 1; tooLong > step + 1; step *= 2)
        {
            if (fits(tooLong - step))
            {
                fitting = tooLong - step;
                break;
            }
            tooLong -= step;
        }
    }
    while (tooLong - fitting > 1)
    {
        const size_t mid = fitting + (tooLong - fitting) / 2;
        if (fits(mid))
            fitting = mid;
        else
            tooLong = mid;
    }
    size_t end = start + fitting;
    while (end > start + 1 && joinsPrevious(text[end]))
        --end;
    while (end < wordEnd && joinsPrevious(text[end]))
        ++end;
    return end;
}

// Breaks a paragraph into lines of at most width pixels: each line takes the words
// that fit (the growing line is measured once per word), and a word that does not fit
// on a line of its own is broken between its characters.
std::vector<Line> breakParagraph(TextMeasurer& measurer, const wxString& paragraph,
                                 int width)
{
    std::vector<Line> lines;
    // Positions are indexes into a copy held as wide characters, so that stepping and
    // cutting are constant time whatever the string's internal encoding.
    const std::wstring text = paragraph.ToStdWstring();
    const size_t length = text.length();
    auto blank = [&text](size_t i) { return isBlank(text[i]); };

    size_t lineStart = 0;
    size_t lastBreak = 0;  // the characters of the last broken line: the next one's guess
    while (lineStart < length)
    {
        // Leading blanks of the paragraph stay at the start of its first line.
        size_t lineEnd = lineStart;
        size_t scan = lineStart;
        auto lineFits = [&](size_t end) {
            return measurer.extent(wxString(text.substr(lineStart, end - lineStart))).x <= width;
        };
        while (scan < length)
        {
            size_t wordEnd = scan;
            while (wordEnd < length && !blank(wordEnd))
                ++wordEnd;
            // A word far longer than the line is measured only as far as a line can
            // reach (every character is a pixel wide at least), not whole on every line.
            const size_t reach = std::min(wordEnd, scan + size_t(std::max(width, 0)) + 1);
            bool fits = lineFits(reach);
            if (fits && reach < wordEnd)
                fits = lineFits(wordEnd);
            if (!fits)
            {
                if (lineEnd == lineStart)
                {
                    if (lastBreak == 0)
                    {
                        // A first guess from the width of the word's first characters.
                        const size_t sample = std::min(wordEnd - lineStart, size_t(16));
                        const int sampleWidth = measurer.extent(
                            wxString(text.substr(lineStart, sample))).x;
                        lastBreak = sampleWidth > 0 ? size_t(width) * sample / size_t(sampleWidth)
                                                    : sample;
                    }
                    lineEnd = wordBreak(measurer, text, lineStart, wordEnd, width, lastBreak);
                    lastBreak = lineEnd - lineStart;
                }
                break;
            }
            lineEnd = wordEnd;
            scan = wordEnd;
            while (scan < length && blank(scan))
                ++scan;
        }
        lines.push_back({lineStart, lineEnd});
        lineStart = lineEnd;
        while (lineStart < length && blank(lineStart))
            ++lineStart;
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
