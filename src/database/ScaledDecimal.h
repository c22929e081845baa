#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

// Exact decimal numbers as NUMERIC and DECIMAL columns store them: a 64-bit integer
// and a scale (the value is the integer divided by 10^scale). A double cannot carry the
// 18 digits such a column holds, so texts are read into and written from the integer
// digit by digit; so are the texts of integer columns.

// How a number fares in a column with a scale (NUMERIC, DECIMAL), whose value is
// value * 10^scale rounded half away from zero at the scale's last digit, the way the
// engine stores a longer text.
enum class ScaledNumber
{
    exact,       // every digit is kept: only zeros, if anything, lie beyond the scale
    rounded,     // digits beyond the scale that are not all zeros are lost
    vanished,    // a number other than zero would be stored as zero
    notANumber,
    outOfRange,  // beyond the 64-bit range (or the limit given)
};

// Reads a decimal text of the program's number grammar ([+|-] digits [. digits]
// [e [+|-] digits], see NumberText.h) at scale; value is set for exact, rounded and
// vanished (to 0).
ScaledNumber readScaledDecimal(const wxString& text, int scale, int64_t& value);

// The same reading for [begin, end), already known to be a number of that grammar, as a
// sign and a magnitude (set but for outOfRange). outOfRange when the magnitude would
// exceed limit.
ScaledNumber scaleDecimal(const wxChar* begin, const wxChar* end, int scale, uint64_t limit,
                          bool& negative, uint64_t& magnitude);

// What an integer or scaled column keeps of a number with more decimals than its scale:
// the number as read (its decimal separator made ".", without the white space before
// it) and the value stored, value * 10^-scale. A run warns of it before it writes or
// compares such a value.
struct DroppedDecimals
{
    wxString number;
    int64_t stored = 0;
    int scale = 0;
};

// How a text reads as a value of an integer column (SMALLINT, INTEGER, BIGINT).
enum class WholeNumber
{
    exact,        // a whole number within the range
    decimalsCut,  // a number with decimals, whose whole part lies within the range
    notANumber,
    outOfRange,
};

// Reads [begin, end) (leading white space allowed) by the program's number grammar as
// the whole number it names, cut toward zero: "+12", "12.0", "1.2e1" and "12.7" all give
// 12, exactly however many digits they have (a double would round 9007199254740993 to
// its neighbour). The number itself must lie from low to high: "2147483647.5" is out of
// the range of an INTEGER. value is set for exact and decimalsCut.
WholeNumber readWholeNumber(const wxChar* begin, const wxChar* end, int64_t low, int64_t high,
                            int64_t& value);

// "-12.50" for (-1250, 2); "0.05" for (5, 2); "7" for (7, 0).
std::string scaledDecimalText(int64_t value, int scale);
