// The message wrap: the break rule (words that fit, a word wider than the line broken
// between its characters), paragraphs and empty lines, and balancing.
#include "TestHarness.h"

#include "toolkit/TextMeasurer.h"
#include "toolkit/TextWrap.h"

#include <wx/settings.h>
#include <wx/tokenzr.h>

namespace
{
// Every character one pixel wide, every line one pixel high: widths count characters.
class CharMeasurer : public TextMeasurer
{
public:
    wxSize extent(const wxString& text) override
    {
        ++calls;
        return wxSize(static_cast<int>(text.length()), 1);
    }
    int calls = 0;
};

wxArrayString words(const wxString& text)
{
    return wxStringTokenize(text, " \n", wxTOKEN_STRTOK);
}
}  // namespace

TEST(TextWrap, BreaksParagraphsLikeTheMessageBoxRule)
{
    struct Case { const char* paragraph; int width; const char* wrapped; };
    const Case cases[] = {
        {"aaa bbb ccc", 7, "aaa bbb\nccc"},
        {"aaaa bbbb cccc dddd", 9, "aaaa bbbb\ncccc dddd"},
        // No line is wider than the width, after a break as before it.
        {"aaaa bbbb cccc dddd", 8, "aaaa\nbbbb\ncccc\ndddd"},
        // A word wider than the line is broken between its characters.
        {"abcdefghij ab cd", 5, "abcde\nfghij\nab cd"},
        {"ab abcdefghijk", 4, "ab\nabcd\nefgh\nijk"},
        {"aaaa bbbbbbbb", 6, "aaaa\nbbbbbb\nbb"},
        {"one two three four five six", 20, "one two three four\nfive six"},
        {"one two three four five six", 13, "one two three\nfour five six"},
        // Blanks inside a line stay; blanks at a break go; tabs are blanks.
        {"a  b\tc    d", 6, "a  b\tc\nd"},
        {"  lead in", 20, "  lead in"},
        {"fits exactly", 12, "fits exactly"},
        {"single", 3, "sin\ngle"},
        {"x", 0, "x"},  // a character wider than the line still takes one
    };
    for (const Case& c : cases)
    {
        CharMeasurer m;
        EXPECT_EQ(wxString(c.wrapped), wrapParagraph(m, c.paragraph, c.width))
            << c.paragraph << " @" << c.width;
    }
}

TEST(TextWrap, MeasuresWidestLineAndTotalHeight)
{
    CharMeasurer m;
    EXPECT_EQ(wxSize(18, 2), measureWrappedText(m, "one two three four five six", 20));
    EXPECT_EQ(wxSize(5, 3), measureWrappedText(m, "abcdefghij ab cd", 5));
}

TEST(TextWrap, BalancingFindsTheNarrowestWidthWithoutMoreLines)
{
    CharMeasurer m;
    EXPECT_EQ(13, narrowestWrapWidth(m, "one two three four five six", 20));
    // A one-line paragraph is never narrowed: its own width, not the search's.
    EXPECT_EQ(9, narrowestWrapWidth(m, "short one", 68));
    EXPECT_EQ(wxString("one two three\nfour five six"),
              wrapText(m, "one two three four five six", 20, true));
    EXPECT_EQ(wxString("one two three four\nfive six"),
              wrapText(m, "one two three four five six", 20, false));
}

TEST(TextWrap, ParagraphsAndEmptyLines)
{
    struct Case { const char* text; const char* wrapped; };
    const Case cases[] = {
        {"\n\nfirst\n\nsecond\n\n", "first\n\nsecond"},
        {"first\nsecond", "first\nsecond"},
        {"trailing   \nblanks\t", "trailing\nblanks"},
        {"a\n\n\nb", "a\n\n\nb"},
        {"", ""},
        {"\n\n", ""},
    };
    for (const Case& c : cases)
    {
        CharMeasurer m;
        wxSize extent;
        EXPECT_EQ(wxString(c.wrapped), wrapText(m, c.text, 40, false, &extent)) << c.text;
    }
}

TEST(TextWrap, DefaultWidthIsSixtyEightLetters)
{
    CharMeasurer m;
    wxString words;
    for (int i = 0; i < 30; ++i)
        words += "abcd ";  // 150 characters
    wxString wrapped = wrapText(m, words, 0, false);
    wxArrayString lines = wxSplit(wrapped, '\n', '\0');
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(64u, lines[0].length());  // 13 words fit in 68, 14 do not
    for (const wxString& line : lines)
        EXPECT_LE(line.length(), 68u);
}

TEST(TextWrap, ExtentOfTheResult)
{
    CharMeasurer m;
    wxSize extent;
    wrapText(m, "aaa bbb ccc\n\nd", 7, false, &extent);
    EXPECT_EQ(wxSize(7, 4), extent);  // "aaa bbb", "ccc", "", "d"
}

TEST(TextWrap, MeasurementGrowsWithWordsNotWithTheirSquare)
{
    // Each wrap measures the growing line once per word: a long balanced message stays
    // a bounded number of measurements per word.
    wxString text;
    for (int i = 0; i < 2000; ++i)
        text += "word ";
    CharMeasurer m;
    wrapText(m, text, 200, true);
    EXPECT_LT(m.calls, 2000 * 40);
}

TEST(TextWrap, RealFontLinesFitTheWidth)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    ScreenTextMeasurer m(font);
    const wxString text =
        "The file could not be read completely because a record ends in the middle of "
        "a quoted field. Check the quote character and the field separator.\n\n"
        "Rows read so far are kept.";
    const int width = 40 * m.extent("x").x;
    wxSize extent;
    wxString wrapped = wrapText(text, font, width, false, &extent);
    wxArrayString lines = wxSplit(wrapped, '\n', '\0');
    EXPECT_GE(lines.size(), 4u);
    for (const wxString& line : lines)
        EXPECT_LE(m.extent(line).x, width) << line;
    EXPECT_LE(extent.x, width);
    // Nothing but blanks at the breaks is lost.
    EXPECT_EQ(words(text), words(wrapped));

    // Balanced: no more lines, and no wider.
    wxSize balancedExtent;
    wxString balanced = wrapText(text, font, width, true, &balancedExtent);
    EXPECT_LE(wxSplit(balanced, '\n', '\0').size(), lines.size());
    EXPECT_LE(balancedExtent.x, extent.x);
}

// A path or a value with no blank in it, thousands of characters long: every line fits
// the width, nothing is lost, and the word is measured a few times per line, never whole
// on every line.
TEST(TextWrap, AWordWiderThanTheLineIsBrokenBetweenItsCharacters)
{
    wxString path = "Cannot read input file\n\nThe input file \"";
    for (int i = 0; path.length() < 4000; ++i)
        path += wxString::Format("/folder%d", i);
    path += "/people.csv\" cannot be read: No such file or directory.";

    CharMeasurer counted;
    const wxString byCharacters = wrapText(counted, path, 68, true);
    wxArrayString lines = wxSplit(byCharacters, '\n', '\0');
    EXPECT_GT(lines.size(), 55u);
    for (const wxString& line : lines)
        EXPECT_LE(line.length(), 68u) << line;
    EXPECT_LT(counted.calls, 20000) << "measured about once per character or worse";

    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    ScreenTextMeasurer m(font);
    const int width = 68 * m.extent("x").x;
    wxSize extent;
    const wxString wrapped = wrapText(path, font, 0, true, &extent);
    EXPECT_LE(extent.x, width);
    for (const wxString& line : wxSplit(wrapped, '\n', '\0'))
        EXPECT_LE(m.extent(line).x, width) << line;
    // Only line breaks were added (and blanks at breaks dropped).
    wxString joined = wrapped, original = path;
    joined.Replace("\n", "");
    joined.Replace(" ", "");
    original.Replace("\n", "");
    original.Replace(" ", "");
    EXPECT_EQ(original, joined);
}

// A combining mark stays with the character it marks.
TEST(TextWrap, ALongWordIsNeverBrokenBeforeACombiningMark)
{
    CharMeasurer m;
    const wxString e = wxString::FromUTF8("e\xcc\x81");  // e and a combining acute accent
    EXPECT_EQ(e + "\n" + e + "\n" + e, wrapParagraph(m, e + e + e, 3));
    EXPECT_EQ("a\n" + e + "\nb\n" + e, wrapParagraph(m, "a" + e + "b" + e, 2));
}
