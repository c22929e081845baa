#include "model/NumberText.h"

#include "model/NodeData.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace
{
bool isDigit(wxChar c)
{
    return c >= '0' && c <= '9';
}

// What one pass over a number text tells: whether the grammar reads it whole, its
// shape, and its significant digits as a whole number while a double holds them exactly.
struct NumberScan
{
    bool valid = false;
    bool negative = false;
    uint64_t digits = 0;
    bool digitsExact = true;  // digits is at most 2^53
    long intDigits = 0;
    long fracDigits = 0;
    long firstNonZero = -1;  // index among all digits of the first that is not zero
    long exponent = 0;       // capped far beyond any type's range
};

NumberScan scanNumber(const wxChar* p, const wxChar* end)
{
    constexpr uint64_t maxExact = uint64_t(1) << 53;
    NumberScan s;
    if (p != end && (*p == '+' || *p == '-'))
        s.negative = *p++ == '-';
    auto digit = [&s](wxChar c) {
        if (c != '0' && s.firstNonZero < 0)
            s.firstNonZero = s.intDigits + s.fracDigits;
        if (s.digitsExact)
        {
            // Past 2^53 the digits are no longer exact in a double.
            s.digits = s.digits * 10 + uint64_t(c - '0');
            s.digitsExact = s.digits <= maxExact;
        }
    };
    for (; p != end && isDigit(*p); ++p, ++s.intDigits)
        digit(*p);
    if (p != end && *p == '.')
        for (++p; p != end && isDigit(*p); ++p, ++s.fracDigits)
            digit(*p);
    if (s.intDigits + s.fracDigits == 0)
        return s;
    if (p != end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        const wxChar* first = p;
        for (; p != end && isDigit(*p); ++p)
            s.exponent = std::min(s.exponent * 10 + long(*p - '0'), 1000000L);
        if (p == first)
            return s;
        if (negative)
            s.exponent = -s.exponent;
    }
    s.valid = p == end;
    return s;
}

DecimalShape shapeOf(const NumberScan& s)
{
    DecimalShape shape;
    shape.places = std::max(0L, s.fracDigits - s.exponent);
    if (s.firstNonZero >= 0)
        shape.wholeDigits = std::max(0L, s.intDigits - s.firstNonZero + s.exponent);
    // The first digit is a zero unless it is the first that is not one.
    shape.leadingZeros = s.intDigits > 1 && s.firstNonZero != 0;
    return shape;
}

// The digits of a number text of the grammar (after any leading white space) that
// carry its value: the number is 0.d1 d2 ... dn times 10^lead, where d1 and dn are not
// zero; zero has no such digits. A "." may lie between first and last.
template <class Char>
struct Significand
{
    const Char* first = nullptr;
    long count = 0;
    long lead = 0;
};

template <class Char>
Significand<Char> significand(const Char* p, const Char* end)
{
    Significand<Char> s;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    long intDigits = 0, index = 0, firstIndex = 0, lastIndex = 0;
    bool afterPoint = false;
    for (; p != end && *p != 'e' && *p != 'E'; ++p)
    {
        if (*p == '.')
        {
            afterPoint = true;
            continue;
        }
        if (!afterPoint)
            ++intDigits;
        if (*p != '0')
        {
            if (!s.first)
            {
                s.first = p;
                firstIndex = index;
            }
            lastIndex = index;
        }
        ++index;
    }
    long exponent = 0;
    if (p != end)
    {
        ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        // Far beyond any type's range, and safe from overflow.
        for (; p != end; ++p)
            exponent = std::min(exponent * 10 + long(*p - '0'), 1000000L);
        if (negative)
            exponent = -exponent;
    }
    if (s.first)
    {
        s.count = lastIndex - firstIndex + 1;
        s.lead = intDigits - firstIndex + exponent;
    }
    return s;
}

// Whether two texts name the same number (their signs aside).
template <class A, class B>
bool sameMagnitude(const Significand<A>& a, const Significand<B>& b)
{
    if (a.count != b.count || a.lead != b.lead)
        return false;
    const A* p = a.first;
    const B* q = b.first;
    for (long n = 0; n < a.count;)
    {
        if (*p == '.')
            ++p;
        else if (*q == '.')
            ++q;
        else if (wxChar(*p++) != wxChar(*q++))
            return false;
        else
            ++n;
    }
    return true;
}

// digits: how many significant decimal digits every normal value of the type keeps
// (DBL_DIG, FLT_DIG): a text of no more digits comes back unchanged from its nearest
// value, so the costly writing back is spared for the usual short numbers.
template <class T>
FloatFit floatingFit(const wxChar* begin, const wxChar* end, T value, long digits)
{
    begin = skipLeadingBlanks(begin, end);
    const int kind = std::fpclassify(value);
    // A text of no more characters than that has no more digits: the usual short
    // numbers need no closer look.
    if (kind == FP_NORMAL && end - begin <= digits)
        return FloatFit::exact;
    const Significand<wxChar> text = significand(begin, end);
    if (kind == FP_ZERO)
        return text.count == 0 ? FloatFit::exact : FloatFit::underflow;
    if (kind == FP_NORMAL && text.count <= digits)
        return FloatFit::exact;
    // The fewest significant digits that read back as the value. (Without a format the
    // writer may choose all the digits of a large whole value, 2^63 say, where they are
    // fewer characters: the value would pass for exact where no short form names it.)
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                                       std::chars_format::scientific);
    if (written.ec == std::errc() && sameMagnitude(text, significand<char>(buffer, written.ptr)))
        return FloatFit::exact;
    return kind == FP_SUBNORMAL ? FloatFit::underflow : FloatFit::rounded;
}

// 2^128 - 2^103, halfway between the largest float and the next power of two: a
// number of this magnitude or more rounds to an infinite float (ties go to the even
// 2^128). Exact in a double; its decimal digits follow.
const double floatOverflowPoint = 340282356779733661637539395458142568448.0;
const char* const floatOverflowDigits = "340282356779733661637539395458142568448";

// Whether the number of a text lies below, in magnitude, the whole number of the
// given digits (no leading zero).
bool belowInMagnitude(const Significand<wxChar>& text, const char* digits)
{
    const long length = long(std::char_traits<char>::length(digits));
    if (text.lead != length)
        return text.lead < length;
    const wxChar* p = text.first;
    for (long n = 0; n < text.count; ++p)
    {
        if (*p == '.')
            continue;
        if (n == length)
            return false;  // more digits, the last of them not zero
        if (wxChar(digits[n]) != *p)
            return *p < wxChar(digits[n]);
        ++n;
    }
    // Equal so far: below when the given number has more digits (one not zero at least).
    for (long n = text.count; n < length; ++n)
        if (digits[n] != '0')
            return true;
    return false;
}

// The C library's reader, but with the C locale's decimal point whatever the user's
// locale says.
double readInCLocale(const char* text, char** stop)
{
#ifdef _WIN32
    static _locale_t cLocale = _create_locale(LC_NUMERIC, "C");
    return _strtod_l(text, stop, cLocale);
#else
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    return strtod_l(text, stop, cLocale);
#endif
}

// Most numbers of a file have a few digits and a small exponent: their value is the
// whole number of their significant digits, exact in a double up to 2^53, times or
// divided by a power of ten up to 10^22, which is exact too; one rounding of the
// multiplication or division then gives the nearest double, as the C library's reader
// would, at a fraction of its cost. False (value untouched) for any other number.
bool readExactly(const NumberScan& s, double& value)
{
#if FLT_EVAL_METHOD == 0
    static const double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr long maxPower = 22;
    if (!s.digitsExact)
        return false;
    double number = double(s.digits);
    if (s.digits != 0)
    {
        const long scale = s.exponent - s.fracDigits;
        if (scale > maxPower || scale < -maxPower)
            return false;
        number = scale >= 0 ? number * powersOfTen[scale] : number / powersOfTen[-scale];
    }
    value = s.negative ? -number : number;
    return true;
#else
    (void)s;
    (void)value;
    return false;
#endif
}
}  // namespace

const wxChar* skipLeadingBlanks(const wxChar* begin, const wxChar* end)
{
    while (begin != end && isBlankChar(*begin))
        ++begin;
    return begin;
}

bool parseDecimal(const wxChar* begin, const wxChar* end, double& value, DecimalShape& shape)
{
    begin = skipLeadingBlanks(begin, end);
    const NumberScan scan = scanNumber(begin, end);
    if (!scan.valid)
        return false;
    shape = shapeOf(scan);
    if (readExactly(scan, value))
        return true;

    // The grammar admits ASCII only, so a plain narrowing copy is exact. Values are
    // short; the stack buffer spares an allocation per value on the hot path.
    const size_t length = size_t(end - begin);
    char small[64];
    std::string large;
    char* narrow = small;
    if (length >= sizeof(small))
    {
        large.resize(length + 1);
        narrow = &large[0];
    }
    for (size_t i = 0; i < length; ++i)
        narrow[i] = char(begin[i]);
    narrow[length] = '\0';

    char* stop = nullptr;
    double number = readInCLocale(narrow, &stop);
    if (stop != narrow + length || std::isinf(number))
        return false;
    value = number;
    return true;
}

bool parseDecimal(const wxChar* begin, const wxChar* end, double& value)
{
    DecimalShape ignored;
    return parseDecimal(begin, end, value, ignored);
}

bool parseDecimal(const wxString& text, double& value)
{
    const wxChar* begin = text.wx_str();
    return parseDecimal(begin, begin + text.length(), value);
}

bool isDecimalNumber(const wxString& text)
{
    double ignored;
    return parseDecimal(text, ignored);
}

bool parseInt32(const wxString& text, int32_t& number)
{
    // Read by hand: the C library stops at a zero character and would take "55" of a
    // text that goes on after it.
    const wxChar* end = text.wx_str() + text.length();
    const wxChar* p = skipLeadingBlanks(text.wx_str(), end);
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end)
        return false;
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    for (; p != end; ++p)
    {
        if (!isDigit(*p))
            return false;
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit)
            return false;
    }
    number = int32_t(negative ? -magnitude : magnitude);
    return true;
}

bool applyDecimalSeparator(const wxChar*& begin, const wxChar*& end, const wxString& separator,
                           wxString& buffer)
{
    // (Compared by character: a narrow literal would go through the locale's converter.)
    const wxChar* sep = separator.wx_str();
    const size_t length = separator.length();
    if (length == 0 || (length == 1 && sep[0] == '.'))
        return true;
    const wxChar* found = std::search(begin, end, sep, sep + length);
    const wxChar* rest = found == end ? end : found + length;
    if (std::find(begin, found, wxChar('.')) != found || std::find(rest, end, wxChar('.')) != end)
        return false;
    if (found == end)
        return true;
    buffer.assign(begin, size_t(found - begin));
    buffer += '.';
    buffer.append(rest, size_t(end - rest));
    begin = buffer.wx_str();
    end = begin + buffer.length();
    return true;
}

DecimalShape decimalShape(const wxChar* begin, const wxChar* end)
{
    return shapeOf(scanNumber(skipLeadingBlanks(begin, end), end));
}

FloatFit doubleFit(const wxChar* begin, const wxChar* end, double value)
{
    return floatingFit(begin, end, value, DBL_DIG);
}

FloatFit floatFit(const wxChar* begin, const wxChar* end, float value)
{
    return floatingFit(begin, end, value, FLT_DIG);
}

bool readDoubleColumnValue(const wxChar* begin, const wxChar* end, double& value)
{
    double number;
    if (!parseDecimal(begin, end, number) || doubleFit(begin, end, number) == FloatFit::underflow)
        return false;
    value = number;
    return true;
}

bool readFloatColumnValue(const wxChar* begin, const wxChar* end, float& value)
{
    double number;
    if (!parseDecimal(begin, end, number))
        return false;
    // A text is in range when its nearest float is finite: below the point halfway
    // between the largest float and 2^128, where rounding goes to infinity. The text
    // "3.4028235e38", as a float is written, lies beyond the largest float itself. The
    // double nearest the text may round onto that point itself; the text decides then.
    const double magnitude = std::fabs(number);
    if (magnitude > floatOverflowPoint
        || (magnitude == floatOverflowPoint
            && !belowInMagnitude(significand(skipLeadingBlanks(begin, end), end),
                                 floatOverflowDigits)))
        return false;
    // (A double beyond the largest float has no float to be converted to.)
    const float narrowed = magnitude < double(FLT_MAX) ? float(number)
                           : number < 0                ? -FLT_MAX
                                                       : FLT_MAX;
    if (floatFit(begin, end, narrowed) == FloatFit::underflow)
        return false;
    value = narrowed;
    return true;
}
