// The value types Date and Time: day numbers and ten-thousandths of a second, with
// their own calendar arithmetic (proleptic Gregorian) and validation.
#include "ibpp.h"

#include <string>

namespace IBPP
{
namespace
{

// Days since 1970-01-01 of a proleptic Gregorian date (civil calendar algorithm).
constexpr long daysFromCivil(long y, long m, long d)
{
    // Years start in March: January and February count with the year before, which puts the leap
    // day at a year's end. Tracing 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080,
    // and 4*146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Floor division for negative years; an era is 400 years, or 146097 days.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil: day 0 gives year 1970, month 1, day 1.
void civilFromDays(long z, int& year, int& month, int& day)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// IBPP day 0: mDate counts days from 1899-12-31, so that date stores 0 and 1900-01-01 stores 1.
constexpr long Base = daysFromCivil(1899, 12, 31);

// Year 1900 is not a leap year, because it divides by 100 but not by 400; year 2000 is.
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be between 1 and 12; SetDate checks this before it calls.
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

std::string ymd(int y, int m, int d)
{
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

} // namespace

void Date::SetDate(int year, int month, int day)
{
    // Years 1 to 9999, with the day checked against its month, so a February 29 is accepted only
    // in a leap year.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        throw LogicException("Date::SetDate", "Invalid date: " + ymd(year, month, day) + ".");
    mDate = static_cast<int>(daysFromCivil(year, month, day) - Base);
}

void Date::SetDate(int daynum)
{
    if (daynum < MinDate || daynum > MaxDate)
        throw LogicException("Date::SetDate",
                             "Day number out of range: " + std::to_string(daynum) + ".");
    // Once in range, the day number is stored as given, with no conversion.
    mDate = daynum;
}

void Date::GetDate(int& year, int& month, int& day) const
{
    civilFromDays(mDate + Base, year, month, day);
}

int Date::Year() const
{
    int y, m, d;
    GetDate(y, m, d);
    return y;
}

int Date::Month() const
{
    int y, m, d;
    GetDate(y, m, d);
    return m;
}

int Date::Day() const
{
    int y, m, d;
    GetDate(y, m, d);
    return d;
}

void Time::SetTime(int hours, int minutes, int seconds, int tenthousandths)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
        tenthousandths < 0 || tenthousandths > 9999)
        throw LogicException("Time::SetTime",
                             "Invalid time: " + std::to_string(hours) + ":" +
                                 std::to_string(minutes) + ":" + std::to_string(seconds) + "." +
                                 std::to_string(tenthousandths) + ".");
    // 23:59:59.9999 gives 863,999,999, the largest value; a whole day is 864,000,000 units of
    // 1/10000 s.
    mTime = ((hours * 60 + minutes) * 60 + seconds) * 10000 + tenthousandths;
}

void Time::SetTime(int tm)
{
    // The same range the four-part SetTime produces: 0 to 863,999,999.
    if (tm < 0 || tm >= 864000000)
        throw LogicException("Time::SetTime", "Time out of range: " + std::to_string(tm) + ".");
    mTime = tm;
}

void Time::GetTime(int& hours, int& minutes, int& seconds, int& tenthousandths) const noexcept
{
    hours = Hours();
    minutes = Minutes();
    seconds = Seconds();
    tenthousandths = SubSeconds();
}

} // namespace IBPP
