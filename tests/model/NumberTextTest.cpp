// The decimal reader shared by the analysis and the import.
#include "TestHarness.h"

#include "model/NumberText.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <locale.h>

namespace
{
struct DecimalCase
{
    const char* text;
    bool isNumber;
    double value;
};

// A stable description, so the listed test names are the same in every run.
void PrintTo(const DecimalCase& c, std::ostream* os)
{
    *os << "text '" << c.text << "'";
}

const DecimalCase decimalCases[] = {
    {"0", true, 0},
    {"12", true, 12},
    {"-12", true, -12},
    {"+12", true, 12},
    {"12.5", true, 12.5},
    {"1.", true, 1},
    {".5", true, 0.5},
    {"-.5", true, -0.5},
    {"1.5E3", true, 1500},
    {"1e-3", true, 0.001},
    {"2E+2", true, 200},
    {"1e-400", true, 0},  // too small for a double: reads as zero
    {"", false, 0},
    {".", false, 0},
    {"-", false, 0},
    {"+.", false, 0},
    {"e5", false, 0},
    {"1e", false, 0},
    {"1e+", false, 0},
    // Leading white space is no part of the number; anything after it is.
    {" 12", true, 12},
    {"\t\n\v\f\r -1.5", true, -1.5},
    {"12 ", false, 0},
    {" 12 ", false, 0},
    {" ", false, 0},
    {"- 1", false, 0},
    {" nan", false, 0},
    {" 0x1A", false, 0},
    {"\xc2\xa0" "12", false, 0},  // a no-break space is not white space here
    {"1 2", false, 0},
    {"1,5", false, 0},
    {"1.2.3", false, 0},
    {"--1", false, 0},
    {"nan", false, 0},
    {"inf", false, 0},
    {"-Infinity", false, 0},
    {"0x1A", false, 0},
    {"1e999", false, 0},  // beyond a double
    {"12abc", false, 0},
};

class DecimalTest : public testing::TestWithParam<DecimalCase>
{
};

TEST_P(DecimalTest, ReadsOnlyTheDecimalGrammar)
{
    const DecimalCase& c = GetParam();
    double value = -999;
    EXPECT_EQ(c.isNumber, parseDecimal(wxString::FromUTF8(c.text), value)) << c.text;
    if (c.isNumber)
        EXPECT_DOUBLE_EQ(c.value, value) << c.text;
    else
        EXPECT_EQ(-999, value) << "value must be left alone on failure: " << c.text;
    EXPECT_EQ(c.isNumber, isDecimalNumber(wxString::FromUTF8(c.text)));
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalTest, testing::ValuesIn(decimalCases));

TEST(NumberText, LongNumbersAndUserLocaleAreFine)
{
    // Longer than the reader's stack buffer.
    wxString longNumber = "1." + wxString('0', 200) + "1";
    double value = 0;
    EXPECT_TRUE(parseDecimal(longNumber, value));
    EXPECT_DOUBLE_EQ(1.0, value);

    // A locale with a decimal comma must not change what is read.
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") || setlocale(LC_NUMERIC, "de_DE"))
    {
        EXPECT_TRUE(parseDecimal("2.5", value));
        EXPECT_DOUBLE_EQ(2.5, value);
        EXPECT_FALSE(isDecimalNumber("2,5"));
    }
    setlocale(LC_NUMERIC, saved.c_str());
}

// Every text reads as the C library's nearest double, bit for bit (the sign of zero
// included), whichever way the reader takes to it: short numbers near the limits of
// exact digits and powers of ten, then many made at random.
TEST(NumberText, ReadsTheNearestDoubleOfEveryText)
{
    std::vector<std::string> texts = {
        "9007199254740992", "9007199254740993", "-9007199254740993", "18014398509481985",
        "1e22", "1e23", "9e22", "123456789e-22", "123456789e-23", "0.1", "-0", "-0.0",
        "0e5", "-0e-500", "000123.4500", "0.0000000000000000000001", "4.9e-324",
        "2.2250738585072011e-308", "1.7976931348623157e308", "+.5e+1", "12345678901234567890",
        "0.30000000000000004", "8.98846567431158e307"};
    std::mt19937 random(20261214);
    auto pick = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    for (int i = 0; i < 200000; ++i)
    {
        std::string text;
        if (pick(0, 3) == 0)
            text += pick(0, 1) ? '-' : '+';
        const int digits = pick(1, 20);
        const int point = pick(-1, digits);
        for (int d = 0; d < digits; ++d)
        {
            if (d == point)
                text += '.';
            text += char('0' + (d == 0 && pick(0, 2) ? pick(1, 9) : pick(0, 9)));
        }
        if (pick(0, 2) == 0)
            text += (pick(0, 1) ? "e" : "E-") + std::to_string(pick(0, 40));
        texts.push_back(text);
    }
    const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    int wrong = 0;
    for (const std::string& text : texts)
    {
        const double expected = strtod_l(text.c_str(), nullptr, cLocale);
        double value = 0;
        ASSERT_TRUE(parseDecimal(wxString(text), value)) << text;
        if (std::memcmp(&expected, &value, sizeof value) != 0 && ++wrong <= 10)
            ADD_FAILURE() << text << " read as " << value << ", not " << expected;
    }
    freelocale(cLocale);
    EXPECT_EQ(0, wrong);
}

TEST(NumberText, Int32ReadsWholeTextInRange)
{
    struct
    {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"42", true, 42},
        {" 42", true, 42},
        {"\t-42", true, -42},
        {"+42", true, 42},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"42 ", false, 0},
        {"42a", false, 0},
        {"", false, 0},
        {"4.2", false, 0},
        {"-", false, 0},
        {" ", false, 0},
        {"0x10", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases)
    {
        int32_t value = 7;
        EXPECT_EQ(c.ok, parseInt32(c.text, value)) << c.text;
        EXPECT_EQ(c.ok ? c.value : 7, value) << c.text;
    }

    // A zero character ends a C string but not the text: what follows it counts.
    int32_t value = 7;
    EXPECT_FALSE(parseInt32(wxString(L"55\0x", 4), value));
    EXPECT_FALSE(parseInt32(wxString(L"55\0", 3), value));
    EXPECT_EQ(7, value);
}

TEST(NumberText, DecimalSeparatorReplacesFirstOccurrenceOnly)
{
    struct
    {
        const char* text;
        const char* separator;
        const char* expected;  // null: no number
    } cases[] = {
        {"3,25", ",", "3.25"},
        {"1,234,5", ",", "1.234,5"},
        {"3,25", ".", "3,25"},
        {"3,25", "", "3,25"},  // no separator: nothing to replace
        {"12dec5", "dec", "12.5"},
        {"12", ",", "12"},
        {"1.5", ".", "1.5"},
        {"1.5", "", "1.5"},
        // The separator is the only decimal point: "1.234" may mean 1234.
        {"1.234", ",", nullptr},
        {"1,234.5", ",", nullptr},
        {"1.234,5", ",", nullptr},
        {".5", ",", nullptr},
        {"1..5", "..", "1.5"},
        {"1...5", "..", nullptr},
    };
    for (const auto& c : cases)
    {
        const wxString text = c.text;
        wxString buffer;
        const wxChar* begin = text.wx_str();
        const wxChar* end = begin + text.length();
        const bool number = applyDecimalSeparator(begin, end, c.separator, buffer);
        EXPECT_EQ(c.expected != nullptr, number) << c.text << " / " << c.separator;
        if (number && c.expected)
        {
            EXPECT_EQ(wxString(c.expected), wxString(begin, size_t(end - begin)))
                << c.text << " / " << c.separator;
        }
    }
}
}  // namespace

// What a double or a float column keeps of a number: every digit, the nearest value of
// its precision, or nothing but a zero or a subnormal that lost digits (underflow).
TEST(NumberText, WhatAFloatingColumnKeepsOfANumber)
{
    const char* const exact = "exact";
    const char* const rounded = "rounded";
    const char* const underflow = "underflow";
    struct Case
    {
        const char* text;
        const char* asDouble;
        const char* asFloat;
    };
    const Case cases[] = {
        {"0", exact, exact},
        {"-0.000e-500", exact, exact},
        {" 12.5", exact, exact},
        {"6.02e23", exact, exact},
        {"1e19", exact, exact},
        {"10000000000000000000", exact, exact},
        {"1.5e300", exact, "overflow"},
        {"0.30000000000000004", exact, rounded},
        {"0.1", exact, exact},
        {"123456789012345678.0", rounded, rounded},
        {"0.1234567890123456789", rounded, rounded},
        {"123456789012345.6789", rounded, rounded},
        {"9223372036854775808", rounded, rounded},
        {"16777217", exact, rounded},
        {"1e-400", underflow, underflow},
        {"-1e-400", underflow, underflow},
        {"1e-320", exact, underflow},
        {"4.9e-324", underflow, underflow},
        {"2.2250738585072014e-308", exact, underflow},
        {"1e-50", exact, underflow},
        {"1e-40", exact, exact},
        {"1.234567e-40", exact, underflow},
        {"1.17549435e-38", exact, rounded},
    };
    auto name = [](FloatFit fit) {
        return fit == FloatFit::exact ? "exact" : fit == FloatFit::rounded ? "rounded" : "underflow";
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const wxString text(c.text);
        const wxChar* begin = text.wx_str();
        const wxChar* end = begin + text.length();
        double value = 0;
        ASSERT_TRUE(parseDecimal(begin, end, value));
        EXPECT_STREQ(c.asDouble, name(doubleFit(begin, end, value)));
        if (std::fabs(value) <= FLT_MAX)
        {
            EXPECT_STREQ(c.asFloat, name(floatFit(begin, end, float(value))));
        }
    }
}

TEST(NumberText, DigitsBeforeThePointAndPlacesAfterIt)
{
    // Leading zeros: more than one digit before the point, the first of them 0.
    struct Case
    {
        const char* text;
        long wholeDigits;
        long places;
        bool leadingZeros;
    };
    const Case cases[] = {
        {"12.50", 2, 2, false},   {"0.05", 0, 2, false},   {"-0.05", 0, 2, false},
        {"1.5E3", 4, 0, false},   {"1.5e-10", 0, 11, false}, {"1e-3", 0, 3, false},
        {"00012", 2, 0, true},    {"0", 0, 0, false},      {" 95", 2, 0, false},
        {".5", 0, 1, false},      {"1.", 1, 0, false},     {"9.223372036854775807e18", 19, 0, false},
        {"1e19", 20, 0, false},   {"0.0e3", 0, 0, false},  {"120e-1", 2, 1, false},
        {"1234567890123456789.5", 19, 1, false},           {"01234", 4, 0, true},
        {"00.5", 0, 1, true},     {"-012", 2, 0, true},    {"+01e2", 3, 0, true},
        {" 00", 0, 0, true},      {"0e5", 0, 0, false},    {"10", 2, 0, false},
    };
    for (const Case& c : cases)
    {
        const wxString text(c.text);
        const DecimalShape shape = decimalShape(text.wx_str(), text.wx_str() + text.length());
        EXPECT_EQ(c.wholeDigits, shape.wholeDigits) << c.text;
        EXPECT_EQ(c.places, shape.places) << c.text;
        EXPECT_EQ(c.leadingZeros, shape.leadingZeros) << c.text;
    }
}
