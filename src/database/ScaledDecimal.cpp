#include "database/ScaledDecimal.h"

#include <algorithm>
#include <limits>

#include "model/NumberText.h"

namespace
{
// The digits of [begin, end), a number of the grammar, cut at the scale's last digit:
// the digits kept (value * 10^scale cut toward zero) as a magnitude, the first digit
// cut off, and whether any digit cut off is not zero. False when the magnitude would
// exceed limit.
bool cutDecimal(const wxChar* begin, const wxChar* end, int scale, uint64_t limit,
                bool& negative, uint64_t& magnitude, unsigned& firstCut, bool& cutNotZero)
{
    const wxChar* p = skipLeadingBlanks(begin, end);
    negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The significant digits, and how many of them are decimals.
    const wxChar* digitsBegin = p;
    long decimals = 0;
    long digitCount = 0;
    bool afterPoint = false;
    for (; p != end && *p != 'e' && *p != 'E'; ++p)
    {
        if (*p == '.')
            afterPoint = true;
        else
        {
            ++digitCount;
            if (afterPoint)
                ++decimals;
        }
    }
    const wxChar* digitsEnd = p;
    long exponent = 0;
    if (p != end)  // an exponent: e, sign, digits
    {
        ++p;
        bool negativeExponent = false;
        if (*p == '+' || *p == '-')
            negativeExponent = *p++ == '-';
        for (; p != end; ++p)
            exponent = std::min(exponent * 10 + long(*p - '0'), 1000000L);
        if (negativeExponent)
            exponent = -exponent;
    }
    // The value is digits * 10^shift once scaled.
    const long shift = exponent - decimals + scale;
    const long kept = digitCount + std::min(shift, 0L);  // digits before the first one cut
    magnitude = 0;
    firstCut = 0;
    cutNotZero = false;
    long index = 0;
    for (const wxChar* q = digitsBegin; q != digitsEnd; ++q)
    {
        if (*q == '.')
            continue;
        const unsigned digit = unsigned(*q - '0');
        if (index < kept)
        {
            if (magnitude > (limit - digit) / 10)
                return false;
            magnitude = magnitude * 10 + digit;
        }
        else
        {
            if (index == kept)
                firstCut = digit;
            cutNotZero = cutNotZero || digit != 0;
        }
        ++index;
    }
    for (long s = 0; s < shift && magnitude != 0; ++s)
    {
        if (magnitude > limit / 10)
            return false;
        magnitude *= 10;
    }
    return true;
}

bool isDigit(wxChar c)
{
    return c >= '0' && c <= '9';
}
}  // namespace

ScaledNumber scaleDecimal(const wxChar* begin, const wxChar* end, int scale, uint64_t limit,
                          bool& negative, uint64_t& magnitude)
{
    unsigned firstCut;
    bool cutNotZero;
    if (!cutDecimal(begin, end, scale, limit, negative, magnitude, firstCut, cutNotZero))
        return ScaledNumber::outOfRange;
    if (firstCut >= 5)
    {
        if (magnitude == limit)
            return ScaledNumber::outOfRange;
        ++magnitude;
    }
    if (!cutNotZero)
        return ScaledNumber::exact;
    return magnitude == 0 ? ScaledNumber::vanished : ScaledNumber::rounded;
}

WholeNumber readWholeNumber(const wxChar* begin, const wxChar* end, int64_t low, int64_t high,
                            int64_t& value)
{
    begin = skipLeadingBlanks(begin, end);
    // The magnitude of the smallest 64-bit value, which fits no int64_t.
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + 1;
    bool negative = false;
    uint64_t magnitude = 0;

    // [sign] digits, the usual text of an integer column, read at once.
    const wxChar* p = begin;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const wxChar* digits = p;
    bool overflow = false;
    for (; p != end && isDigit(*p); ++p)
    {
        const unsigned digit = unsigned(*p - '0');
        if (magnitude > (limit - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    bool cut = false;
    if (p != end || p == digits)
    {
        // Any other number: its whole part, exactly, however many digits it has.
        double ignored;
        if (!parseDecimal(begin, end, ignored))
            return WholeNumber::notANumber;
        unsigned firstCut;
        overflow = !cutDecimal(begin, end, 0, limit, negative, magnitude, firstCut, cut);
    }
    if (overflow || (!negative && magnitude == limit))
        return WholeNumber::outOfRange;
    const int64_t whole = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    // The number itself must lie within the range: at its bound the decimals cut off
    // would take it beyond.
    if (whole < low || whole > high || (cut && whole == (negative ? low : high)))
        return WholeNumber::outOfRange;
    value = whole;
    return cut ? WholeNumber::decimalsCut : WholeNumber::exact;
}

ScaledNumber readScaledDecimal(const wxString& text, int scale, int64_t& value)
{
    if (!isDecimalNumber(text))
        return ScaledNumber::notANumber;
    const uint64_t highest = uint64_t(std::numeric_limits<int64_t>::max());
    bool negative;
    uint64_t magnitude;
    const ScaledNumber read = scaleDecimal(text.wx_str(), text.wx_str() + text.length(), scale,
                                           highest + 1, negative, magnitude);
    if (read == ScaledNumber::outOfRange || (!negative && magnitude > highest))
        return ScaledNumber::outOfRange;
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return read;
}

std::string scaledDecimalText(int64_t value, int scale)
{
    const bool negative = value < 0;
    // The magnitude of the smallest value does not fit int64_t.
    const uint64_t magnitude = negative ? 0 - uint64_t(value) : uint64_t(value);
    std::string digits = std::to_string(magnitude);
    if (scale > 0)
    {
        if (digits.size() <= size_t(scale))
            digits.insert(0, size_t(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - size_t(scale), 1, '.');
    }
    return negative ? "-" + digits : digits;
}
