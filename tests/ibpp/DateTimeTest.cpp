// Date and Time value types: day numbers, calendar rules, validation, the cleared value.
#include "TestHarness.h"
#include "ibpp.h"

#include <tuple>
#include <vector>

// Day 0 is 1899-12-31, so 1900-03-01 is 31 + 28 + 1 = 60. Each case is checked both ways: from the
// date to its number and from the number back to its parts.
TEST(DateTime, DayNumbersMatchTheCalendar)
{
    struct Case { int y, m, d, daynum; };
    const std::vector<Case> cases = {
        {1899, 12, 31, 0},     {1900, 1, 1, 1},       {1900, 3, 1, 60},  // 1900 is no leap year
        {2000, 2, 29, 36584},  {2000, 3, 1, 36585},   {1, 1, 1, IBPP::Date::MinDate},
        {9999, 12, 31, IBPP::Date::MaxDate},          {1858, 11, 17, -15019},
        {2024, 12, 31, 45656},
    };
    for (const Case& c : cases)
    {
        IBPP::Date d(c.y, c.m, c.d);
        EXPECT_EQ(d.GetDate(), c.daynum) << c.y << "-" << c.m << "-" << c.d;
        IBPP::Date back(c.daynum);
        int y, m, dd;
        back.GetDate(y, m, dd);
        EXPECT_EQ(std::make_tuple(y, m, dd), std::make_tuple(c.y, c.m, c.d)) << c.daynum;
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.m);
        EXPECT_EQ(back.Day(), c.d);
    }
}

TEST(DateTime, EveryDayOfTheRangeRoundTrips)
{
    // Walks the whole valid range once: each day number maps to a valid date and back,
    // and consecutive numbers are consecutive days.
    int py = 0, pm = 12, pd = 31;
    for (int n = IBPP::Date::MinDate; n <= IBPP::Date::MaxDate; ++n)
    {
        IBPP::Date d(n);
        int y, m, dd;
        d.GetDate(y, m, dd);
        const bool nextDay = (y == py && m == pm && dd == pd + 1) ||
                             (y == py && m == pm + 1 && dd == 1) ||
                             (y == py + 1 && m == 1 && dd == 1 && pm == 12 && pd == 31);
        // ASSERT stops at the first break, which matters because the loop covers millions of days.
        ASSERT_TRUE(nextDay) << n << ": " << y << "-" << m << "-" << dd;
        ASSERT_EQ(IBPP::Date(y, m, dd).GetDate(), n);
        py = y; pm = m; pd = dd;
    }
    EXPECT_EQ(py, 9999);
}

TEST(DateTime, InvalidDatesAndTimesRaise)
{
    // 2023 and 1900 are no leap years, since 1900 is a century not divisible by 400; 2024 is,
    // which is why its 29 February is accepted below.
    const std::vector<std::tuple<int, int, int>> badDates = {
        {2023, 2, 30}, {2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
        {2024, 0, 1},  {2024, 1, 0},  {0, 12, 31},   {10000, 1, 1}, {-5, 1, 1},
    };
    for (const auto& [y, m, d] : badDates)
    {
        EXPECT_THROW(IBPP::Date(y, m, d), IBPP::LogicException) << y << "-" << m << "-" << d;
        IBPP::Date date(2020, 1, 1);
        EXPECT_THROW(date.SetDate(y, m, d), IBPP::LogicException);
        EXPECT_EQ(date.GetDate(), IBPP::Date(2020, 1, 1).GetDate()) << "unchanged after refusal";
    }
    EXPECT_NO_THROW(IBPP::Date(2024, 2, 29));
    EXPECT_THROW(IBPP::Date(IBPP::Date::MinDate - 1), IBPP::LogicException);
    EXPECT_THROW(IBPP::Date(IBPP::Date::MaxDate + 1), IBPP::LogicException);

    // Sub-seconds run from 0 to 9999, so 10000 is the first refused value.
    const std::vector<std::tuple<int, int, int, int>> badTimes = {
        {24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 10000}, {0, 0, 0, -1},
    };
    for (const auto& [h, m, s, t] : badTimes)
        EXPECT_THROW(IBPP::Time(h, m, s, t), IBPP::LogicException) << h << ":" << m << ":" << s;
    // 864000000 is 24 × 3600 × 10000, one whole day in ten-thousandths of a second, and so the
    // first value past the last valid time.
    EXPECT_THROW(IBPP::Time().SetTime(864000000), IBPP::LogicException);
}

TEST(DateTime, TimeAndTimestampParts)
{
    IBPP::Time t(23, 59, 58, 9999);
    // (23 × 3600 + 59 × 60 + 58) × 10000 + 9999 = 86398 × 10000 + 9999 = 863989999.
    EXPECT_EQ(t.GetTime(), 863989999);
    int h, m, s, f;
    t.GetTime(h, m, s, f);
    EXPECT_EQ(std::make_tuple(h, m, s, f), std::make_tuple(23, 59, 58, 9999));
    EXPECT_EQ(t.Hours(), 23);
    EXPECT_EQ(t.Minutes(), 59);
    EXPECT_EQ(t.Seconds(), 58);
    EXPECT_EQ(t.SubSeconds(), 9999);

    IBPP::Timestamp ts(2024, 5, 1, 10, 20, 30, 2500);
    EXPECT_EQ(ts.Year(), 2024);
    EXPECT_EQ(ts.Day(), 1);
    EXPECT_EQ(ts.Minutes(), 20);
    EXPECT_EQ(ts.SubSeconds(), 2500);
    // The two timestamps differ by a single sub-second unit.
    EXPECT_TRUE(IBPP::Timestamp(2024, 5, 1, 10, 20, 30, 2499) < ts);
}

TEST(DateTime, ClearedValues)
{
    IBPP::Date d(2024, 1, 1);
    d.Clear();
    // Going back from day 0, 0001-01-01 is MinDate at -693594, so a cleared date is the day before
    // it, a value the constructor refuses.
    EXPECT_EQ(d.GetDate(), -693595);
    EXPECT_EQ(IBPP::Date().GetDate(), -693595);
    IBPP::Timestamp ts(2024, 1, 1, 1, 1, 1);
    ts.Clear();
    // The qualified calls pick the Date and the Time getters of the timestamp.
    EXPECT_EQ(ts.Date::GetDate(), -693595);
    EXPECT_EQ(ts.Time::GetTime(), 0);
}
