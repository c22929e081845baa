// The format-driven date and time parser, with the current year given so that the
// results do not depend on the day the tests run.
#include "TestHarness.h"
#include "model/DateTimeParser.h"

#include <wx/datetime.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
// Passed to every parse so that fields the format leaves out default to this year.
constexpr int thisYear = 2023;  // the "current year" of the cases: not a leap year

// Month counts from 0, as the cases show: "2024-02-29" gives month 1 and day 29.
struct Expected
{
    int year, month, day, hour, minute, second, millisecond;
};

// end is the index in input just past what the parse consumed; pivot is handed to the parser in
// yearPivot.
struct ParseCase
{
    wxString format;
    wxString input;
    std::optional<size_t> end;  // nothing: the parse fails
    Expected parts;
    int pivot = 20;
};

void check(const ParseCase& c)
{
    SCOPED_TRACE("format \"" + c.format.utf8_string() + "\" on \"" + c.input.utf8_string() + "\"");
    DateTimeParts parts;
    parts.yearPivot = c.pivot;
    // The parse returns the end position on success and an empty optional on failure.
    std::optional<size_t> end = parseDateTime(parts, c.input, c.format, thisYear);
    ASSERT_EQ(c.end, end);
    // The parser reads yearPivot but must leave it unchanged.
    EXPECT_EQ(c.pivot, parts.yearPivot);
    // On failure the parts are not compared, which is why failing cases carry the all-zero none.
    if (!end)
        return;
    const Expected& e = c.parts;
    EXPECT_EQ(e.year, parts.year);
    EXPECT_EQ(e.month, parts.month);
    EXPECT_EQ(e.day, parts.day);
    EXPECT_EQ(e.hour, parts.hour);
    EXPECT_EQ(e.minute, parts.minute);
    EXPECT_EQ(e.second, parts.second);
    EXPECT_EQ(e.millisecond, parts.millisecond);
}

const std::optional<size_t> fails;
const Expected none{};
} // namespace

TEST(DateTimeParser, DatesAndDayChecks)
{
    // Dates are checked against their own year: 1900 has no 29 February and 2000 does. %j counts
    // days from 1, so 60 in 2024 is 31 + 29, which is 29 February. A width in front of a specifier
    // sets how many digits it reads, so %Y on "12024" reads 1202 and stops at 4. Blanks in the
    // format match any run of blanks, tabs included, or none. %w is read and range-checked but
    // leaves the date alone.
    const ParseCase cases[] = {
        {"%Y-%m-%d", "2024-02-29", 10, {2024, 1, 29, 0, 0, 0, 0}},
        {"%Y-%m-%d", "2023-02-29", fails, none},
        {"%Y-%m-%d", "2024-02-30", fails, none},
        {"%Y-%m-%d", "2024-13-01", fails, none},
        {"%Y-%m-%d", "2024-04-31", fails, none},
        {"%Y-%m-%d", "2024-00-10", fails, none},
        {"%Y-%m-%d", "2024-05-00", fails, none},
        {"%Y-%m-%d", "1900-02-29", fails, none},
        {"%Y-%m-%d", "2000-02-29", 10, {2000, 1, 29, 0, 0, 0, 0}},
        {"%d.%m", "31.04", fails, none},            // April of the current year
        {"%d.%m", "29.02", fails, none},            // 2023 is no leap year
        {"%d", "31", 2, {thisYear, 0, 31, 0, 0, 0, 0}},
        {"%Y%m%d", "20240501", 8, {2024, 4, 1, 0, 0, 0, 0}},
        // %Y reads four digits; a shorter year is none of its years, a longer one goes on
        // into what follows.
        {"%Y-%m-%d", "24-01-05", fails, none},
        {"%Y-%m-%d", "024-01-05", fails, none},
        {"%Y-%m-%d", "0024-01-05", 10, {24, 0, 5, 0, 0, 0, 0}},
        {"%Y-%m-%d", "12024-01-05", fails, none},
        {"%Y-%m-%d", "-2024-01-05", fails, none},
        {"%d.%m.%Y", "05.01.24", fails, none},
        {"%Y", "12024", 4, {1202, 0, 1, 0, 0, 0, 0}},
        {"%5Y", "02024", 5, {2024, 0, 1, 0, 0, 0, 0}},
        {"%2Y", "24", fails, none},
        {"%2d%2m%4Y", "01052024", 8, {2024, 4, 1, 0, 0, 0, 0}},
        {"%1d", "12", 1, {thisYear, 0, 1, 0, 0, 0, 0}},
        {"%j/%Y", "366/2023", fails, none},
        {"%j/%Y", "60/2024", 7, {2024, 1, 29, 0, 0, 0, 0}},
        {"%j/%Y", "365/2023", 8, {2023, 11, 31, 0, 0, 0, 0}},
        {"%j", "1", 1, {thisYear, 0, 1, 0, 0, 0, 0}},
        {"%Y-%m-%d", "2024-05-01T10:00", 10, {2024, 4, 1, 0, 0, 0, 0}},
        {"%Y-%m-%d   ", "2024-05-01", 10, {2024, 4, 1, 0, 0, 0, 0}},
        {"%Y-%m-%d   ", "2024-05-01 \t ", 13, {2024, 4, 1, 0, 0, 0, 0}},
        {" %d", "   7", 4, {thisYear, 0, 7, 0, 0, 0, 0}},
        {"%d", " 7", fails, none},                  // no leading blank in a number
        {"%d", "+7", fails, none},                  // no sign
        {"%d/%m", "01-02", fails, none},            // literal mismatch
        {"%d/%m", "01/", fails, none},              // input ends early
        {"%%%d", "%5", 2, {thisYear, 0, 5, 0, 0, 0, 0}},
        {"%w %d", "3 9", 3, {thisYear, 0, 9, 0, 0, 0, 0}},
        {"%w", "7", fails, none},
        {"%Q", "1", fails, none},                   // no such specifier
        {"%d%", "1", fails, none},                  // no letter after %
    };
    for (const ParseCase& c : cases)
        check(c);
}

TEST(DateTimeParser, TwoDigitYearPivot)
{
    // A two-digit year up to the pivot goes into the 2000s and one above it into the 1900s: with
    // 20, "20" gives 2020 and "21" gives 1921; with 50, "45" gives 2045. A single digit is read as
    // that year.
    const ParseCase cases[] = {
        {"%y", "20", 2, {2020, 0, 1, 0, 0, 0, 0}},
        {"%y", "21", 2, {1921, 0, 1, 0, 0, 0, 0}},
        {"%y", "05", 2, {2005, 0, 1, 0, 0, 0, 0}},
        {"%y", "99", 2, {1999, 0, 1, 0, 0, 0, 0}},
        {"%y", "45", 2, {2045, 0, 1, 0, 0, 0, 0}, 50},  // the caller's pivot
        {"%y", "5", 1, {2005, 0, 1, 0, 0, 0, 0}},
    };
    for (const ParseCase& c : cases)
        check(c);
}

TEST(DateTimeParser, TimesAndMilliseconds)
{
    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    ASSERT_FALSE(am.empty());
    ASSERT_FALSE(pm.empty());
    // A second of 60 is accepted, an hour of 24 is not. %l takes digits as written, up to three:
    // ".5" is 5 ms, not 500, and ".1234" stops after "123" at index 12. With %I, 12 AM gives hour
    // 0 and 1 PM gives 13, and the marker is matched whatever its case.
    const ParseCase cases[] = {
        {"%H:%M:%S", "23:59:60", 8, {thisYear, 0, 1, 23, 59, 60, 0}},
        {"%H:%M:%S", "24:00:00", fails, none},
        {"%H:%M:%S", "10:60:00", fails, none},
        {"%H:%M:%S", "10:20:62", fails, none},
        {"%H:%M:%S.%l", "10:20:30.000", 12, {thisYear, 0, 1, 10, 20, 30, 0}},
        {"%H:%M:%S.%l", "10:20:30.5", 10, {thisYear, 0, 1, 10, 20, 30, 5}},
        {"%H:%M:%S.%l", "10:20:30.50", 11, {thisYear, 0, 1, 10, 20, 30, 50}},
        {"%H:%M:%S.%l", "10:20:30.1234", 12, {thisYear, 0, 1, 10, 20, 30, 123}},
        {"%I:%M %p", "12:30 " + am, 6 + am.length(), {thisYear, 0, 1, 0, 30, 0, 0}},
        {"%I:%M %p", "12:30 " + pm, 6 + pm.length(), {thisYear, 0, 1, 12, 30, 0, 0}},
        {"%I:%M %p", "01:30 " + pm.Lower(), 6 + pm.length(), {thisYear, 0, 1, 13, 30, 0, 0}},
        {"%I:%M %p", "01:30 XM", fails, none},
        {"%I", "12", 2, {thisYear, 0, 1, 0, 0, 0, 0}},
        {"%I", "13", fails, none},
        {"%T", "10:20:30 rest", 8, {thisYear, 0, 1, 10, 20, 30, 0}},
        {"%T", "10:20", fails, none},
        {"%r", "01:30:15 " + pm, 9 + pm.length(), {thisYear, 0, 1, 13, 30, 15, 0}},
        {"%r", "12:00:00 " + am, 9 + am.length(), {thisYear, 0, 1, 0, 0, 0, 0}},
        {"%Y-%m-%d %H:%M:%S", "2024-05-01 08:09:10", 19, {2024, 4, 1, 8, 9, 10, 0}},
    };
    for (const ParseCase& c : cases)
        check(c);
}

// The hour read last is the one that stands. An AM/PM marker moves only an hour read by %I,
// wherever the marker comes: "%p %I" on PM 11 gives 23. A marker must agree with a 24-hour hour:
// 05 PM, 00 PM, 12 AM and 23 AM fail, while 12 PM and 00 AM pass. Inside %r the marker is applied
// to %r's own hour; another marker outside %r must agree with that hour.
TEST(DateTimeParser, TheLastHourReadWinsAndOnlyAnHourOfPercentIIsMovedByPm)
{
    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    ASSERT_FALSE(am.empty());
    ASSERT_FALSE(pm.empty());
    // The abbreviated day and month names of the current locale, used to build the %c inputs.
    const wxString mon = wxDateTime::GetWeekDayName(wxDateTime::Mon, wxDateTime::Name_Abbr);
    const wxString may = wxDateTime::GetMonthName(wxDateTime::May, wxDateTime::Name_Abbr);
    // An AM/PM marker moves an hour of %I; any other hour that counts is on the
    // 24-hour clock already, and a marker outside %r that contradicts it matches nothing.
    const ParseCase cases[] = {
        {"%I %H %p", "11 23 " + pm, 6 + pm.length(), {thisYear, 0, 1, 23, 0, 0, 0}},
        {"%H %I %p", "23 11 " + pm, 6 + pm.length(), {thisYear, 0, 1, 23, 0, 0, 0}},
        {"%p %I", pm + " 11", 3 + pm.length(), {thisYear, 0, 1, 23, 0, 0, 0}},
        {"%I %p %H", "11 " + am + " 05", 6 + am.length(), {thisYear, 0, 1, 5, 0, 0, 0}},
        {"%I %p %H", "11 " + pm + " 05", fails, none},
        {"%H %p", "05 " + pm, fails, none},
        {"%H %p", "00 " + pm, fails, none},
        {"%H %p", "12 " + am, fails, none},
        {"%H %p", "23 " + am, fails, none},
        {"%H %p", "05 " + am, 3 + am.length(), {thisYear, 0, 1, 5, 0, 0, 0}},
        {"%H %p", "00 " + am, 3 + am.length(), {thisYear, 0, 1, 0, 0, 0, 0}},
        {"%H %p", "17 " + pm, 3 + pm.length(), {thisYear, 0, 1, 17, 0, 0, 0}},
        {"%H %p", "12 " + pm, 3 + pm.length(), {thisYear, 0, 1, 12, 0, 0, 0}},
        {"%p %H", pm + " 05", fails, none},
        {"%Y %p", "2024 " + pm, 5 + pm.length(), {2024, 0, 1, 0, 0, 0, 0}},  // no hour
        {"%T %p", "01:30:00 " + pm, fails, none},
        {"%T %p", "13:30:00 " + pm, 9 + pm.length(), {thisYear, 0, 1, 13, 30, 0, 0}},
        {"%I%p%T", "12" + pm + "12:51:44", 10 + pm.length(), {thisYear, 0, 1, 12, 51, 44, 0}},
        {"%I %T %p", "11 10:00:00 " + pm, fails, none},
        {"%I %T %p", "11 22:00:00 " + pm, 12 + pm.length(), {thisYear, 0, 1, 22, 0, 0, 0}},
        {"%T %I %p", "10:00:00 11 " + pm, 12 + pm.length(), {thisYear, 0, 1, 23, 0, 0, 0}},
        {"%I %c %p", "11 " + mon + " " + may + " 06 07:08:09 2024 " + pm, fails, none},
        {"%I %c %p", "11 " + mon + " " + may + " 06 19:08:09 2024 " + pm,
         22 + mon.length() + may.length() + pm.length(), {2024, 4, 6, 19, 8, 9, 0}},
        // %r keeps its AM/PM to itself, and its hour stands unless another is read; a
        // marker outside it must agree with that hour.
        {"%r %H", "01:00:00 " + pm + " 05", 12 + pm.length(), {thisYear, 0, 1, 5, 0, 0, 0}},
        {"%r %I", "01:00:00 " + pm + " 11", 12 + pm.length(), {thisYear, 0, 1, 11, 0, 0, 0}},
        {"%r %I %p", "01:00:00 " + am + " 11 " + pm, 13 + am.length() + pm.length(),
         {thisYear, 0, 1, 23, 0, 0, 0}},
        {"%p %r", pm + " 01:00:00 " + am, fails, none},
        {"%p %r", am + " 01:00:00 " + am, 10 + 2 * am.length(), {thisYear, 0, 1, 1, 0, 0, 0}},
        {"%I %r", "11 12:00:00 " + pm, 12 + pm.length(), {thisYear, 0, 1, 12, 0, 0, 0}},
        {"%r %p", "11:00:00 " + pm + " " + am, fails, none},
        {"%r %p", "11:00:00 " + pm + " " + pm, 10 + 2 * pm.length(), {thisYear, 0, 1, 23, 0, 0, 0}},
    };
    for (const ParseCase& c : cases)
        check(c);
}

TEST(DateTimeParser, LocaleNames)
{
    wxString may = wxDateTime::GetMonthName(wxDateTime::May, wxDateTime::Name_Abbr);
    wxString mayFull = wxDateTime::GetMonthName(wxDateTime::May, wxDateTime::Name_Full);
    wxString mon = wxDateTime::GetWeekDayName(wxDateTime::Mon, wxDateTime::Name_Abbr);
    wxString monday = wxDateTime::GetWeekDayName(wxDateTime::Mon, wxDateTime::Name_Full);
    // A locale whose short and full day names coincided would make the row expecting %a to reject
    // the full name meaningless.
    ASSERT_NE(mon, monday);
    // Names match whatever their case, and %a and %A are read without changing the date. The %c
    // input is the day name, a blank, the month name and " 06 10:20:30 2024": 17 characters plus
    // that blank, hence the + 18.
    const ParseCase cases[] = {
        {"%b %d", may.Lower() + " 3", may.length() + 2, {thisYear, 4, 3, 0, 0, 0, 0}},
        {"%B %d, %Y", mayFull.Upper() + " 3, 2024", mayFull.length() + 8, {2024, 4, 3, 0, 0, 0, 0}},
        {"%a", mon, mon.length(), {thisYear, 0, 1, 0, 0, 0, 0}},
        {"%a", monday, fails, none},  // a full name is no abbreviated one
        {"%A", monday, monday.length(), {thisYear, 0, 1, 0, 0, 0, 0}},
        {"%b", "", fails, none},
        {"%c", mon + " " + may + " 06 10:20:30 2024", mon.length() + may.length() + 18,
         {2024, 4, 6, 10, 20, 30, 0}},
        {"%c", mon + " " + may + " 32 10:20:30 2024", fails, none},
    };
    for (const ParseCase& c : cases)
        check(c);

    // The locale's own date and time layout, as the toolkit writes it.
    wxString local = wxDateTime(3, wxDateTime::May, 2024, 10, 11, 12).Format("%x %X");
    check({"%c!", local + "!", local.length() + 1, {2024, 4, 3, 10, 11, 12, 0}});
}

// parseWholeDateTime succeeds only when the whole format matched and nothing but blanks, tabs, CR
// or LF is left, a zero character included in the rest. Right after the seconds' digits it also
// takes a point and one to four further digits into fraction, as ten-thousandths of a second:
// ".789" gives 7890 and ".0001" gives 1. Zeros past the fourth digit are allowed; a fifth nonzero
// digit fails. With %l in the format, no fraction is taken at all.
TEST(DateTimeParser, AWholeValueEndsWithItsFormatAndItsSecondsMayHaveAFraction)
{
    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    struct Case
    {
        wxString format;
        wxString input;
        bool whole;
        // fraction is in ten-thousandths of a second, and millisecond stays 0 when a fraction was
        // read.
        int second, millisecond, fraction;  // when whole
    };
    const Case cases[] = {
        {"%Y-%m-%d", "2024-01-05", true, 0, 0, 0},
        {"%Y-%m-%d", "2024-01-05 \t\r\n", true, 0, 0, 0},
        {"%Y-%m-%d", "2024-01-05xyz", false, 0, 0, 0},
        {"%Y-%m-%d", "2024-01-051", false, 0, 0, 0},
        {"%Y-%m-%d", "2024-01-05T10:00", false, 0, 0, 0},
        {"%Y-%m-%d   ", "2024-01-05", true, 0, 0, 0},
        {"%d.%m.%y", "29.02.2024", false, 0, 0, 0},  // %y reads "20", "24" is left
        {"%Y-%m-%d %H:%M", "2024-03-01 12:00:45", false, 0, 0, 0},
        {"%Y-%m-%d %H:%M:%S", "2024-03-01 12:00:00+02:00", false, 0, 0, 0},
        {"%H:%M:%S", "01:30:00 " + pm, false, 0, 0, 0},
        {"%H:%M:%S", "12:34:56.789", true, 56, 0, 7890},
        {"%H:%M:%S", "12:34:56.5", true, 56, 0, 5000},
        {"%H:%M:%S", "12:34:56.0001", true, 56, 0, 1},
        {"%H:%M:%S", "12:34:56.12340000 ", true, 56, 0, 1234},
        {"%H:%M:%S", "12:34:56.12345", false, 0, 0, 0},   // finer than ten-thousandths
        {"%H:%M:%S", "12:34:56.", false, 0, 0, 0},
        {"%H:%M:%S", "12:34:56..5", false, 0, 0, 0},
        {"%H:%M:%S", "12:34:56.5.5", false, 0, 0, 0},
        {"%H:%M:%S", "12:34:56 .5", false, 0, 0, 0},
        {"%H:%M:%S", "12:34:56.-5", false, 0, 0, 0},
        {"%H:%M:%S   ", "12:34:56.25", true, 56, 0, 2500},
        {"%H:%M:%S   ", "12:34:56 .25", false, 0, 0, 0},  // the format's blanks come before it
        {"%T", "12:34:56.25", true, 56, 0, 2500},
        {"%Y-%m-%dT%H:%M:%S", "2024-03-01T12:00:00.5", true, 0, 0, 5000},
        // Wherever the seconds end, also where the format goes on.
        {"%S %H", "56.5 12", true, 56, 0, 5000},
        {"%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.123Z", true, 0, 0, 1230},
        {"%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00Z", true, 0, 0, 0},
        {"%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.5Z", true, 0, 0, 5000},
        {"%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.12345Z", false, 0, 0, 0},
        {"%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.Z", false, 0, 0, 0},
        {"%Y-%m-%dT%H:%M:%S+01:00", "2024-01-05T10:00:00.25+01:00", true, 0, 0, 2500},
        {"%Y-%m-%dT%TZ", "2024-01-05T10:00:07.75Z", true, 7, 0, 7500},
        {"%Y-%m-%d %I:%M:%S %p", "2024-01-05 10:00:09.5 " + pm, true, 9, 0, 5000},
        {"%r", "01:30:15.5 " + pm, true, 15, 0, 5000},
        {"%T.%l", "10:20:30.5", true, 30, 5, 0},  // the format reads the "." itself
        {"%H:%M", "12:34.5", false, 0, 0, 0},  // no seconds to go on
        {"%H:%M:%S.%l", "10:20:30.250", true, 30, 250, 0},
        {"%H:%M:%S.%l", "10:20:30.2505", false, 0, 0, 0},
        {"%H:%M:%S.%l", "10:20:30.250.5", false, 0, 0, 0},
        {"%l %S", "250 30.5", false, 0, 0, 0},  // milliseconds and a fraction: no value
        {"%S %l", "30.5 250", false, 0, 0, 0},
        {"%r", "01:30:15 " + pm + ".5", false, 0, 0, 0},
        {"%H:%M:%S", wxString("12:34:56") + wxUniChar(0), false, 0, 0, 0},
        {"%Y-%m-%d", "2024-02-30", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("format \"" + c.format.utf8_string() + "\" on \"" + c.input.utf8_string() + "\"");
        DateTimeParts parts;
        ASSERT_EQ(c.whole, parseWholeDateTime(parts, c.input, c.format, thisYear));
        if (!c.whole)
            continue;
        EXPECT_EQ(c.second, parts.second);
        EXPECT_EQ(c.millisecond, parts.millisecond);
        EXPECT_EQ(c.fraction, parts.fraction);
    }

    // The fraction is no leftover of an earlier call.
    DateTimeParts parts;
    // The same parts object is reused to show that a later parse without a fraction sets fraction
    // back to 0.
    ASSERT_TRUE(parseWholeDateTime(parts, "10:00:00.5", "%H:%M:%S", thisYear));
    ASSERT_TRUE(parseWholeDateTime(parts, "10:00:00", "%H:%M:%S", thisYear));
    EXPECT_EQ(0, parts.fraction);
}

TEST(DateTimeParser, EmptyFormatMatchesNothing)
{
    // An empty format used to "match" any text as 1 January of the current year.
    for (const char* format : {"", " ", " \t "})
        for (const char* input : {"2024-05-01", "", "abc"})
        {
            // Empty or blank-only formats must fail for every input, the empty input included.
            SCOPED_TRACE(std::string("format \"") + format + "\" on \"" + input + "\"");
            DateTimeParts parts;
            EXPECT_FALSE(parseDateTime(parts, input, format, thisYear));
        }
}

TEST(DateTimeParser, EveryCallStartsFromTheDefaults)
{
    DateTimeParts parts;
    ASSERT_TRUE(parseDateTime(parts, "1999-12-31 23:58:57.456", "%Y-%m-%d %H:%M:%S.%l", thisYear));
    // The parts still hold every field of the first parse; a format of %H alone must give this
    // year, month 0, day 1 and zero for the rest.
    ASSERT_TRUE(parseDateTime(parts, "05", "%H", thisYear));
    EXPECT_EQ(thisYear, parts.year);
    EXPECT_EQ(0, parts.month);
    EXPECT_EQ(1, parts.day);
    EXPECT_EQ(5, parts.hour);
    EXPECT_EQ(0, parts.minute);
    EXPECT_EQ(0, parts.second);
    EXPECT_EQ(0, parts.millisecond);
}

TEST(DateTimeParser, WithoutAGivenYearTheClockGivesIt)
{
    // Reading the year both before and after the parse allows for the year changing during the
    // call.
    int before = wxDateTime::GetCurrentYear();
    DateTimeParts parts;
    ASSERT_TRUE(parseDateTime(parts, "12:00", "%H:%M"));
    int after = wxDateTime::GetCurrentYear();
    EXPECT_TRUE(parts.year == before || parts.year == after);
}

TEST(DateTimeParser, TimesOfPercentTAndPercentRAreNotMovedByTheLocalClock)
{
    // A time zone whose clocks go from 02:00 to 03:00 today. The toolkit's parser makes a
    // local time of today of every time it reads, so it would read 02:30:00 as 03:30;
    // %T and %r read the numbers as written.
    const char* const saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // A POSIX TZ string: standard time at offset 0, summer time from day tm_yday (zero-based, like
    // tm_yday) at 02:00 until 23:00 of the same day, so today's local clock skips from 02:00 to
    // 03:00. With offset 0, the UTC day used here is also the local day.
    const std::string zone = "XST0XDT," + std::to_string(utc.tm_yday) + "/2,"
                             + std::to_string(utc.tm_yday) + "/23";
    setenv("TZ", zone.c_str(), 1);
    // tzset makes the C library read the new TZ before anything converts local times.
    tzset();

    wxDateTime toolkit;
    wxString::const_iterator end;
    const wxString skipped = "02:30:00";
    // The toolkit's own parser serves as a control; toolkitHour is -1 if it could not read the
    // text.
    const bool read = toolkit.ParseFormat(skipped, "%H:%M:%S", wxDefaultDateTime, &end);
    const int toolkitHour = read ? toolkit.GetTm().hour : -1;

    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    const ParseCase cases[] = {
        {"%T", "02:30:00", 8, {thisYear, 0, 1, 2, 30, 0, 0}},
        {"%r", "02:30:00 " + am, 9 + am.length(), {thisYear, 0, 1, 2, 30, 0, 0}},
    };
    for (const ParseCase& c : cases)
        check(c);

    // TZ is restored before the last expectation; the toolkit's hour was saved above, so nothing
    // that follows depends on the test zone.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // Shows that the zone above does skip that hour here.
    EXPECT_EQ(3, toolkitHour);
}
