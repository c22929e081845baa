// Quoting, wide/narrow conversion and the connection character set.
#include "TestHarness.h"

#include "database/ConnectionCharset.h"
#include "database/FRError.h"
#include "database/TextConversion.h"

#include <wx/strconv.h>

namespace
{
// Sets the global quote-names setting for the life of one case and puts back the value it found,
// so each case runs under the setting it names and later tests see the setting unchanged.
struct QuoteOn
{
    QuoteOn(bool on) : was(getQuoteNames()) { setQuoteNames(on); }
    ~QuoteOn() { setQuoteNames(was); }
    bool was;
};
} // namespace

TEST(QuoteName, WrapsAndDoublesInnerQuotesWhenOnOrForAReservedWord)
{
    struct Case { bool on; const char* name; const char* expected; };
    const Case cases[] = {
        {true, "CUSTOMER", "\"CUSTOMER\""},
        {true, "Mixed Case", "\"Mixed Case\""},
        {true, "a\"b", "\"a\"\"b\""},
        {true, "x\"; drop table t; --", "\"x\"\"; drop table t; --\""},
        {false, "a\"b", "a\"b"},
        {false, "Mixed Case", "Mixed Case"},
        // A word the engine reserves is quoted whatever the setting, as it is written.
        {false, "ORDER", "\"ORDER\""},
        {false, "Date", "\"Date\""},
        {false, "current_timestamp", "\"current_timestamp\""},
        {false, "RDB$DB_KEY", "\"RDB$DB_KEY\""},
        {true, "VALUE", "\"VALUE\""},
        // Keywords the engine does not reserve, and near misses, stay bare.
        {false, "NAME", "NAME"},
        {false, "ORDERS", "ORDERS"},
        {false, "ORDER_DATE", "ORDER_DATE"},
        {false, "KEY", "KEY"},
        {false, "TYPE", "TYPE"},
        {false, "\xC3\x96RDER", "\xC3\x96RDER"},
    };
    // A new QuoteOn is made and destroyed on every pass, so a case never inherits the previous
    // case's setting.
    for (const Case& c : cases)
    {
        QuoteOn q(c.on);
        // Both sides go through FromUTF8, so the non-ASCII near miss is compared as decoded text,
        // not as raw bytes.
        EXPECT_EQ(wxString::FromUTF8(c.expected), quoteName(wxString::FromUTF8(c.name)))
            << c.name << " on=" << c.on;
    }
}

TEST(MapFirebirdCharset, Rules)
{
    // The cases show that the name is trimmed and matched regardless of case, that an empty or
    // blank name gives NONE, that both UTF8 and UNICODE_FSS give UTF-8, and that koi8r comes back
    // only upper-cased.
    const std::pair<const char*, const char*> cases[] = {
        {"", "NONE"},          {"   ", "NONE"},         {"win1250", "CP1250"},
        {"WIN1252", "CP1252"}, {" ISO8859_15 ", "ISO-8859-15"}, {"ISO8859_1", "ISO-8859-1"},
        {"utf8", "UTF-8"},     {"UNICODE_FSS", "UTF-8"}, {"koi8r", "KOI8R"},
        {"NONE", "NONE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.second), mapFirebirdCharset(c.first)) << "'" << c.first << "'";
}

TEST(ConnectionCharset, ConverterFollowsTheName)
{
    // A fresh charset has no converter of its own; getConverter falls back to the object
    // wxConvCurrent points to, checked by address.
    ConnectionCharset cs;
    EXPECT_FALSE(cs.hasOwnConverter());
    EXPECT_EQ(wxConvCurrent, &cs.getConverter());

    setConnectionCharset(cs, "ISO8859_1");
    ASSERT_TRUE(cs.hasOwnConverter());
    // The address is kept to prove that setting the same name again reuses this converter rather
    // than building a new one.
    const wxMBConv* latin = &cs.getConverter();
    std::string bytes = toStdString(wxString::FromUTF8("\xC3\xA9"), latin);  // é
    EXPECT_EQ(std::string("\xE9"), bytes);

    setConnectionCharset(cs, "ISO8859_1");  // the same name keeps the converter
    EXPECT_EQ(latin, &cs.getConverter());

    setConnectionCharset(cs, "iso8859_1");  // compared case-sensitively: a new one
    EXPECT_TRUE(cs.hasOwnConverter());
    EXPECT_EQ(wxString("iso8859_1"), cs.getName());

    // NONE drops the own converter and falls back to the current one again.
    setConnectionCharset(cs, "NONE");
    EXPECT_FALSE(cs.hasOwnConverter());
    EXPECT_EQ(wxConvCurrent, &cs.getConverter());

    setConnectionCharset(cs, "UTF8");
    EXPECT_TRUE(cs.hasOwnConverter());
    EXPECT_EQ(std::string("\xC3\xA9"), toStdString(wxString::FromUTF8("\xC3\xA9"), &cs.getConverter()));
}

TEST(TextConversion, UnconvertibleTextIsEmptyForDisplayButReportedForValues)
{
    wxCSConv latin1(wxFONTENCODING_ISO8859_1);
    const wxString greek = wxString::FromUTF8("\xCE\xB1\xCE\xB2");  // αβ

    // On failure toStdString gives an empty string, indistinguishable from converting empty text.
    EXPECT_EQ("", toStdString(greek, &latin1));

    // Prefilled so the check below proves a failed conversion clears the output instead of leaving
    // old text.
    std::string out = "stale";
    EXPECT_FALSE(convertToStdString(greek, &latin1, out));
    EXPECT_TRUE(out.empty());

    // Empty input counts as success, which is how a value caller tells it apart from a failure.
    EXPECT_TRUE(convertToStdString("", &latin1, out));
    EXPECT_EQ("", out);
    EXPECT_TRUE(convertToStdString("plain", &latin1, out));
    EXPECT_EQ("plain", out);
}

TEST(TextConversion, NarrowToWide)
{
    wxCSConv latin1(wxFONTENCODING_ISO8859_1);
    EXPECT_EQ(wxString(), toWxString(std::string(), &latin1));
    // Each Latin-1 byte becomes the character of the same code, so 0xE9 comes back as é.
    EXPECT_EQ(wxString::FromUTF8("\xC3\xA9t\xC3\xA9"), toWxString(std::string("\xE9t\xE9"), &latin1));
    // Only up to the first zero byte.
    EXPECT_EQ(wxString("ab"), toWxString(std::string("ab\0cd", 5), &latin1));
    // Invalid UTF-8 is rejected as a whole.
    wxMBConvUTF8 utf8;
    EXPECT_EQ(wxString(), toWxString(std::string("a\xFF"), &utf8));
}

TEST(FRError, CarriesItsMessage)
{
    try
    {
        // Thrown as FRError but caught as std::exception: what() must carry the message through
        // the base class.
        throw FRError("Setting not found: case");
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ("Setting not found: case", e.what());
    }
    EXPECT_STREQ("", FRError(wxString()).what());
}
