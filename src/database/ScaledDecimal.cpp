#include "database/ScaledDecimal.h"

#include <algorithm>
#include <limits>

#include "model/NumberText.h"

bool scaleDecimal(const wxChar* begin, const wxChar* end, int scale, uint64_t limit,
                  bool& negative, uint64_t& magnitude)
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
    const long kept = digitCount + std::min(shift, 0L);  // digits before the rounding digit
    magnitude = 0;
    long index = 0;
    bool roundUp = false;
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
        else if (index == kept)
            roundUp = digit >= 5;
        ++index;
    }
    for (long s = 0; s < shift && magnitude != 0; ++s)
    {
        if (magnitude > limit / 10)
            return false;
        magnitude *= 10;
    }
    if (roundUp)
    {
        if (magnitude == limit)
            return false;
        ++magnitude;
    }
    return true;
}

bool readScaledDecimal(const wxString& text, int scale, int64_t& value)
{
    if (!isDecimalNumber(text))
        return false;
    const uint64_t highest = uint64_t(std::numeric_limits<int64_t>::max());
    bool negative;
    uint64_t magnitude;
    if (!scaleDecimal(text.wx_str(), text.wx_str() + text.length(), scale, highest + 1, negative,
                      magnitude)
        || (!negative && magnitude > highest))
        return false;
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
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
