#include "database/ScaledDecimal.h"

#include <algorithm>
#include <limits>

#include "model/NumberText.h"

bool readScaledDecimal(const wxString& text, int scale, int64_t& value)
{
    if (!isDecimalNumber(text))
        return false;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        ++i;
    // The significant digits without the point, and how many of them are decimals.
    std::string digits;
    long decimals = 0;
    bool afterPoint = false;
    for (; i < text.length() && text[i] != 'e' && text[i] != 'E'; ++i)
    {
        if (text[i] == '.')
            afterPoint = true;
        else
        {
            digits += char(text[i]);
            if (afterPoint)
                ++decimals;
        }
    }
    long exponent = 0;
    if (i < text.length())
    {
        bool negativeExponent = false;
        ++i;
        if (text[i] == '-' || text[i] == '+')
            negativeExponent = text[i++] == '-';
        for (; i < text.length(); ++i)
            exponent = std::min(exponent * 10 + long(text[i] - '0'), 100000L);
        if (negativeExponent)
            exponent = -exponent;
    }
    // The value is digits * 10^shift once scaled.
    const long shift = exponent - decimals + scale;
    const long kept = long(digits.size()) + std::min(shift, 0L);
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    uint64_t magnitude = 0;
    for (long d = 0; d < kept; ++d)
    {
        const unsigned digit = unsigned(digits[size_t(d)] - '0');
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    for (long s = 0; s < shift && magnitude != 0; ++s)
    {
        if (magnitude > limit / 10)
            return false;
        magnitude *= 10;
    }
    if (kept >= 0 && kept < long(digits.size()) && digits[size_t(kept)] >= '5')
    {
        if (magnitude == limit)
            return false;
        ++magnitude;
    }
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
