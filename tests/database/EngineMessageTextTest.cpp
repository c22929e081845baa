// The text an engine error box shows, and the texts of failures: every character of the
// message is kept, and bytes that are not UTF-8 (the engine quotes a token by its first
// byte) show as U+FFFD instead of emptying the whole text.
#include "TempDatabase.h"
#include "TestHarness.h"

#include "database/ErrorBoxes.h"
#include "database/FRError.h"
#include "database/TextConversion.h"
#include "ibpp.h"

namespace
{
class EngineText : public IBPP::Exception
{
public:
    explicit EngineText(const std::string& text) : IBPP::Exception("", "") { mText = text; }
};

// Byte sequences within a message, and the characters they show as.
struct ByteCase
{
    const char* name;
    std::string bytes;
    const wchar_t* shown;
};

const std::vector<ByteCase>& byteCases()
{
    static const std::vector<ByteCase> cases = {
        {"plain", "abc", L"abc"},
        {"valid two bytes", "\xC3\xA9", L"\u00E9"},
        {"valid three bytes", "\xE4\xB8\xAD", L"\u4E2D"},
        {"valid four bytes", "\xF0\x9F\x98\x80", L"\U0001F600"},
        {"two-byte lead at the end", "-\xC3", L"-\uFFFD"},
        {"two-byte lead before a blank", "\xC3 x", L"\uFFFD x"},
        {"three bytes cut after two", "\xE4\xB8x", L"\uFFFDx"},
        {"four bytes cut after three", "\xF0\x9F\x98", L"\uFFFD"},
        {"cut sequence before a valid one", "\xE4\xC3\xA9", L"\uFFFD\u00E9"},
        {"lone continuation", "a\x80z", L"a\uFFFDz"},
        {"two continuations", "\xBF\x80", L"\uFFFD\uFFFD"},
        {"overlong slash in two bytes", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"overlong in three bytes", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"no lead byte at all", "\xFE\xFF", L"\uFFFD\uFFFD"},
        {"Latin-1", "M\xFCller", L"M\uFFFDller"},
    };
    return cases;
}
} // namespace

// The box text of an engine error holding each sequence: the text around it is kept
// whole.
TEST(EngineMessageText, BytesThatAreNotUtf8ShowAsAReplacementAndTheRestIsKept)
{
    for (const ByteCase& c : byteCases())
    {
        const EngineText e("*** IBPP::SQLException ***\nEngine Message :\nToken unknown - line 1, "
                           "column 28\n" + c.bytes + " end");
        EXPECT_EQ((wxString(L"Engine Message :\nToken unknown - line 1, column 28\n") + c.shown
                   + " end").utf8_string(),
                  engineErrorText(e).utf8_string())
            << c.name;
        EXPECT_EQ(wxString(c.shown).utf8_string(), diagnosticText(c.bytes).utf8_string()) << c.name;
    }
    // Read up to its first zero byte, as the text a C string gives.
    EXPECT_EQ("ab", diagnosticText(std::string("ab\0\xC3", 4)));
    EXPECT_EQ(wxString(L"ab\uFFFD"), diagnosticText(std::string("ab\xC3\0z", 5)));
}

// The engine's own message for a statement with a character after its end, or in a
// name it does not know: it quotes the character's first byte.
TEST(EngineMessageText, TheEnginesTokenUnknownKeepsItsLineAndColumn)
{
    struct Case
    {
        const char* sql;
        const char* where;
    };
    const Case cases[] = {
        {"select 1 from rdb$database \xC3\xA9", "Token unknown - line 1, column 28\n\uFFFD"},
        {"select * from Kunden_\xC3\x9C" "bersicht", "Token unknown - line 1, column 22\n\uFFFD"},
    };
    testing_support::TempDatabase tdb;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql);
        try
        {
            tdb.run({c.sql});
            ADD_FAILURE() << "the statement ran";
        }
        catch (const IBPP::Exception& e)
        {
            const wxString text = engineErrorText(e);
            EXPECT_TRUE(text.StartsWith("Engine Message :")) << text.utf8_string();
            EXPECT_TRUE(text.Contains(wxString::FromUTF8(c.where))) << text.utf8_string();
            EXPECT_TRUE(engineErrorText(e, true).StartsWith("*** IBPP::SQLException")) << e.what();
        }
    }
}

// A failure of the program's own keeps its text as it was said, whatever it holds.
TEST(EngineMessageText, AFailureKeepsItsWholeText)
{
    const wxString texts[] = {
        L"Kunden_\u00DCbersicht: \u4E2D \U0001F600",
        wxString(L"a") + wxUniChar(0xD800) + L"b",
    };
    const wxString shown[] = {texts[0], L"a\uFFFDb"};
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(shown[i].utf8_string(), diagnosticText(FRError(texts[i]).what()).utf8_string()) << i;
}
