#include "model/DateTimeParser.h"

#include <wx/datetime.h>

#include <ctime>
#include <cwctype>
#include <limits>

namespace
{
// The toolkit's names of weekdays, months and the AM/PM markers in the current
// locale, asked for once: a run may parse millions of values.
struct LocaleNames
{
    wxString weekdayAbbr[7], weekdayFull[7];
    wxString monthAbbr[12], monthFull[12];
    wxString am, pm;

    LocaleNames()
    {
        for (int d = 0; d < 7; ++d)
        {
            auto day = static_cast<wxDateTime::WeekDay>(d);
            weekdayAbbr[d] = wxDateTime::GetWeekDayName(day, wxDateTime::Name_Abbr);
            weekdayFull[d] = wxDateTime::GetWeekDayName(day, wxDateTime::Name_Full);
        }
        for (int m = 0; m < 12; ++m)
        {
            auto month = static_cast<wxDateTime::Month>(m);
            monthAbbr[m] = wxDateTime::GetMonthName(month, wxDateTime::Name_Abbr);
            monthFull[m] = wxDateTime::GetMonthName(month, wxDateTime::Name_Full);
        }
        wxDateTime::GetAmPmStrings(&am, &pm);
    }
};

const LocaleNames& localeNames()
{
    static const LocaleNames names;
    return names;
}

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (month == 1 && isLeapYear(year)) ? 29 : days[month];
}

// Index of the name that equals `word` without regard to case, or -1.
int findName(const wxString* names, int count, const wxString& word)
{
    for (int i = 0; i < count; ++i)
        if (!names[i].empty() && word.CmpNoCase(names[i]) == 0)
            return i;
    return -1;
}

// The year that dates without one fall in. Asking the clock for the local date on
// every value would cost more than the rest of the reading, so it is looked up once a
// minute.
int cachedCurrentYear()
{
    static std::time_t checked = 0;
    static int year = 0;
    const std::time_t now = std::time(nullptr);
    if (year == 0 || now - checked >= 60)
    {
        year = wxDateTime::GetCurrentYear();
        checked = now;
    }
    return year;
}

class Parser
{
public:
    // fractions: seconds may go on with a decimal fraction (see readFraction).
    Parser(DateTimeParts& parts, const wchar_t* input, size_t length, size_t position,
           int currentYear, bool fractions = false)
        : parts(parts), input(input), length(length), position(position),
          currentYear(currentYear), fractions(fractions)
    {
    }

    // Matches the whole format from the current position and applies the checks
    // and defaults of the end. The position is then the end of the match.
    bool parse(const wchar_t* format) { return match(format) && finish(); }

    size_t end() const { return position; }

private:
    // Matches the format from the current position, without the checks of the end.
    // after: the format character that follows this one's end in the format that
    // contains it (the rest of "%T" is the rest of the format that names it).
    bool match(const wchar_t* format, wchar_t after = 0);
    // next: the format character after the specifier, 0 at the format's end.
    bool specifier(wchar_t letter, unsigned width, wchar_t next);
    bool readFraction();
    // fewestDigits: a number of fewer digits is not read (a year of %Y has four).
    bool readNumber(unsigned width, unsigned minimum, unsigned maximum, unsigned& value,
                    unsigned fewestDigits = 1);
    wxString readName();
    bool readDateAndTime();
    bool readWithToolkit(const wxString& format, wxDateTime& result);
    bool finish();

    DateTimeParts& parts;
    const wchar_t* input;
    size_t length;
    size_t position;
    int currentYear;
    const bool fractions;

    bool daySeen = false, monthSeen = false, yearSeen = false, dayOfYearSeen = false;
    // twelveHourClock: the hour that counts (the last one read) was read by %I, so a
    // PM marker outside %r moves it to the afternoon. Any other hour is already on the
    // 24-hour clock, and a marker outside %r must agree with it.
    bool hourSeen = false, twelveHourClock = false, amSeen = false, pmSeen = false;
    unsigned dayOfYear = 0;
    // A format that reads milliseconds takes no fraction of the seconds besides them.
    bool millisecondSeen = false, fractionRead = false;
};

bool Parser::match(const wchar_t* f, wchar_t after)
{
    while (*f)
    {
        if (std::iswspace(*f))
        {
            while (position < length && std::iswspace(input[position]))
                ++position;
            ++f;
            continue;
        }
        if (*f != L'%')
        {
            if (position >= length || input[position] != *f)
                return false;
            ++position;
            ++f;
            continue;
        }
        ++f;
        unsigned width = 0;
        while (*f >= L'0' && *f <= L'9')
        {
            if (width < 1000)
                width = width * 10 + (*f - L'0');
            ++f;
        }
        if (!*f || !specifier(*f, width, f[1] ? f[1] : after))
            return false;
        ++f;
    }
    return true;
}

bool Parser::readNumber(unsigned width, unsigned minimum, unsigned maximum, unsigned& value,
                        unsigned fewestDigits)
{
    // Enough digits for any accepted value; more could only overflow.
    if (width > 10)
        width = 10;
    uint64_t number = 0;
    unsigned digits = 0;
    while (digits < width && position < length && input[position] >= L'0'
           && input[position] <= L'9')
    {
        number = number * 10 + static_cast<unsigned>(input[position] - L'0');
        ++position;
        ++digits;
    }
    if (digits == 0 || digits < fewestDigits || number < minimum || number > maximum)
        return false;
    value = static_cast<unsigned>(number);
    return true;
}

wxString Parser::readName()
{
    size_t start = position;
    while (position < length && std::iswalpha(input[position]))
        ++position;
    return wxString(input + start, position - start);
}

// Digits after a "." that follows the seconds are their fraction, kept to
// ten-thousandths; a finer fraction is read only when its further digits are zeros,
// since the database keeps no more. A "." without a digit after it is left alone.
bool Parser::readFraction()
{
    if (position + 1 >= length || input[position] != L'.' || input[position + 1] < L'0'
        || input[position + 1] > L'9')
        return true;
    int32_t fraction = 0;
    int digits = 0;
    for (++position; position < length && input[position] >= L'0' && input[position] <= L'9';
         ++position, ++digits)
    {
        if (digits < 4)
            fraction = fraction * 10 + (input[position] - L'0');
        else if (input[position] != L'0')
            return false;
    }
    for (; digits < 4; ++digits)
        fraction *= 10;
    parts.fraction = fraction;
    fractionRead = true;
    return true;
}

bool Parser::readWithToolkit(const wxString& format, wxDateTime& result)
{
    wxString rest(input + position, length - position);
    wxString::const_iterator end;
    if (!result.ParseFormat(rest, format, wxDefaultDateTime, &end) || !result.IsValid())
        return false;
    position += static_cast<size_t>(end - rest.begin());
    return true;
}

bool Parser::readDateAndTime()
{
    DateTimeParts own;
    own.yearPivot = parts.yearPivot;
    Parser layout(own, input, length, position, currentYear);
    if (layout.parse(L"%a %b %d %H:%M:%S %Y"))
    {
        position = layout.end();
    }
    else
    {
        wxDateTime value;
        if (!readWithToolkit("%x %X", value) && !readWithToolkit("%X %x", value))
            return false;
        wxDateTime::Tm tm = value.GetTm();
        own.hour = tm.hour;
        own.minute = tm.min;
        own.second = tm.sec;
        own.day = tm.mday;
        own.month = tm.mon;
        own.year = tm.year;
    }
    parts.hour = own.hour;
    parts.minute = own.minute;
    parts.second = own.second;
    parts.day = own.day;
    parts.month = own.month;
    parts.year = own.year;
    daySeen = monthSeen = yearSeen = hourSeen = true;
    twelveHourClock = false;
    return true;
}

bool Parser::specifier(wchar_t letter, unsigned width, wchar_t next)
{
    auto number = [&](unsigned defaultWidth, unsigned minimum, unsigned maximum, unsigned& value,
                      unsigned fewestDigits = 1) {
        return readNumber(width ? width : defaultWidth, minimum, maximum, value, fewestDigits);
    };
    const LocaleNames& names = localeNames();
    unsigned n = 0;
    switch (letter)
    {
    case L'%':
        if (position >= length || input[position] != L'%')
            return false;
        ++position;
        return true;
    case L'a':
        return findName(names.weekdayAbbr, 7, readName()) >= 0;
    case L'A':
        return findName(names.weekdayFull, 7, readName()) >= 0;
    case L'b':
    case L'B':
    {
        int month = findName(letter == L'b' ? names.monthAbbr : names.monthFull, 12, readName());
        if (month < 0)
            return false;
        parts.month = month;
        monthSeen = true;
        return true;
    }
    case L'c':
        return readDateAndTime();
    case L'd':
        if (!number(2, 1, 31, n))
            return false;
        parts.day = static_cast<uint16_t>(n);
        daySeen = true;
        return true;
    case L'H':
        if (!number(2, 0, 23, n))
            return false;
        parts.hour = static_cast<uint16_t>(n);
        hourSeen = true;
        twelveHourClock = false;
        return true;
    case L'I':
        if (!number(2, 1, 12, n))
            return false;
        parts.hour = static_cast<uint16_t>(n % 12);
        hourSeen = twelveHourClock = true;
        return true;
    case L'j':
        if (!number(3, 1, 366, dayOfYear))
            return false;
        dayOfYearSeen = true;
        return true;
    case L'l':
        if (!number(3, 0, 999, n))
            return false;
        parts.millisecond = static_cast<int32_t>(n);
        millisecondSeen = true;
        return true;
    case L'm':
        if (!number(2, 1, 12, n))
            return false;
        parts.month = static_cast<int32_t>(n) - 1;
        monthSeen = true;
        return true;
    case L'M':
        if (!number(2, 0, 59, n))
            return false;
        parts.minute = static_cast<uint16_t>(n);
        return true;
    case L'p':
    {
        if (names.am.empty() && names.pm.empty())
            return false;
        wxString word = readName();
        if (!names.pm.empty() && word.CmpNoCase(names.pm) == 0)
            pmSeen = true;
        else if (!names.am.empty() && word.CmpNoCase(names.am) == 0)
            amSeen = true;
        else
            return false;
        return true;
    }
    case L'r':
    {
        // The toolkit's layouts of these two, read here rather than by the toolkit:
        // it would make a local time of today of them, which moves a time that the
        // clocks skip today by an hour. The AM/PM of %r belongs to its own hour, which
        // is final at once; a marker elsewhere in the format does not move it, and
        // refuses the value where it says otherwise.
        const bool amOutside = amSeen, pmOutside = pmSeen;
        amSeen = pmSeen = false;
        if (!match(L"%I:%M:%S %p", next))
            return false;
        if (pmSeen)
            parts.hour = static_cast<uint16_t>(parts.hour + 12);
        amSeen = amOutside;
        pmSeen = pmOutside;
        twelveHourClock = false;
        return true;
    }
    case L'T':
        return match(L"%H:%M:%S", next);
    case L'S':
        if (!number(2, 0, 61, n))
            return false;
        parts.second = static_cast<uint16_t>(n);
        parts.fraction = 0;
        // Seconds may go on with their fraction wherever they end, unless the format
        // itself reads the "." next ("%S.%l" keeps its milliseconds).
        return !fractions || next == L'.' || readFraction();
    case L'w':
        return number(1, 0, 6, n);
    case L'y':
        if (!number(2, 0, 99, n))
            return false;
        parts.year = static_cast<int32_t>(n) + (static_cast<int32_t>(n) <= parts.yearPivot ? 2000 : 1900);
        yearSeen = true;
        return true;
    case L'Y':
        // Four digits at least: "24" is no year of this notation, and reading it as the
        // year 24 would store a date two thousand years off.
        if (!number(4, 0, std::numeric_limits<int32_t>::max(), n, 4))
            return false;
        parts.year = static_cast<int32_t>(n);
        yearSeen = true;
        return true;
    default:
        return false;
    }
}

bool Parser::finish()
{
    if (millisecondSeen && fractionRead)
        return false;
    if (!yearSeen)
        parts.year = currentYear;
    if (daySeen && monthSeen)
    {
        if (parts.day > daysInMonth(parts.month, parts.year))
            return false;
    }
    else if (dayOfYearSeen)
    {
        int days = static_cast<int>(dayOfYear);
        if (days > (isLeapYear(parts.year) ? 366 : 365))
            return false;
        int month = 0;
        while (days > daysInMonth(month, parts.year))
            days -= daysInMonth(month++, parts.year);
        parts.month = month;
        parts.day = static_cast<uint16_t>(days);
    }
    if (hourSeen && twelveHourClock && pmSeen)
        parts.hour = static_cast<uint16_t>(parts.hour + 12);
    // "01:30 PM" read by %H: the value says two different hours, and neither is known
    // to be the one meant.
    else if (hourSeen && !twelveHourClock
             && ((pmSeen && parts.hour < 12) || (amSeen && parts.hour >= 12)))
        return false;
    return true;
}

// Resets parts to their defaults and matches the whole format from the start of the
// parser's input; false when the input does not match.
bool runParser(Parser& parser, DateTimeParts& parts, const wxString& format)
{
    DateTimeParts fresh;
    fresh.yearPivot = parts.yearPivot;
    parts = fresh;

    bool readsSomething = false;
    for (wxUniChar c : format)
        if (!std::iswspace(static_cast<wint_t>(c.GetValue())))
            readsSomething = true;
    return readsSomething && parser.parse(format.wc_str());
}
} // namespace

std::optional<size_t> parseDateTime(DateTimeParts& parts, const wxString& input,
                                    const wxString& format, int currentYear)
{
    Parser parser(parts, input.wc_str(), input.length(), 0, currentYear);
    if (!runParser(parser, parts, format))
        return std::nullopt;
    return parser.end();
}

bool parseWholeDateTime(DateTimeParts& parts, const wxString& input, const wxString& format,
                        int currentYear)
{
    const wchar_t* text = input.wc_str();
    const size_t length = input.length();
    Parser parser(parts, text, length, 0, currentYear, true);
    if (!runParser(parser, parts, format))
        return false;
    size_t p = parser.end();
    while (p < length && std::iswspace(text[p]))
        ++p;
    return p == length;
}

bool readDateTimeValue(DateTimeParts& parts, const wxString& input, const wxString& format,
                       DateTimeKind kind)
{
    parts.yearPivot = 20;
    if (!parseWholeDateTime(parts, input, format, cachedCurrentYear()))
        return false;
    if (kind != DateTimeKind::time
        && (parts.year < 1 || parts.year > 9999 || parts.month < 0 || parts.month > 11
            || parts.day < 1 || parts.day > daysInMonth(parts.month, parts.year)))
        return false;
    return kind == DateTimeKind::date
        || (parts.hour <= 23 && parts.minute <= 59 && parts.second <= 59
            && parts.millisecond * 10 + parts.fraction <= 9999);
}

std::optional<size_t> parseDateTime(DateTimeParts& parts, const wxString& input,
                                    const wxString& format)
{
    return parseDateTime(parts, input, format, wxDateTime::GetCurrentYear());
}
