#pragma once

#include <wx/string.h>

#include <cstdint>

// The one reader of decimal numbers in input values. The analysis uses it to suggest
// numeric column types and the import uses it to convert values, so that a column
// suggested as numeric is also imported as numeric.
//
// The grammar, read the same under every user locale, after any leading white space
// (space, tab, LF, VT, FF, CR):
//     [+|-] digits [ "." [digits] ] [ (e|E) [+|-] digits ]
//     [+|-] "." digits [ (e|E) [+|-] digits ]
// so " 12", "1." and ".5" are numbers, "." and "" are not. Nothing else is accepted:
// nothing after the number (a trailing blank is cut only by a node that trims its
// values), no "nan" or "inf", no hexadecimal, no thousands separators. A value beyond
// the range of a double is not a number; one too small for it reads as (nearly) zero.

// Reads the whole range [begin, end) as a decimal number; value is set only on success.
bool parseDecimal(const wxChar* begin, const wxChar* end, double& value);

// Reads the whole text as a decimal number; value is set only on success.
bool parseDecimal(const wxString& text, double& value);

bool isDecimalNumber(const wxString& text);

// The shape of a number text that parseDecimal reads (leading white space allowed),
// counted on the value it names: "12.50" has 2 whole digits and 2 places, "0.05" none
// and 2, "1.5E3" 4 and none, "1.5e-10" none and 11. Places are the digits written
// after the point less the exponent, trailing zeros included; whole digits count from
// the first digit that is not zero. Counts are capped far beyond any column's reach.
// A text has leading zeros when it is written with more than one digit before its point
// and the first of them is 0 ("01234", "00.5"; not "0", "0.5" or "-0.25"): a number type
// would not keep them.
struct DecimalShape
{
    long wholeDigits = 0;
    long places = 0;
    bool leadingZeros = false;
};
DecimalShape decimalShape(const wxChar* begin, const wxChar* end);

// parseDecimal that also gives the number's shape, from the same reading.
bool parseDecimal(const wxChar* begin, const wxChar* end, double& value, DecimalShape& shape);

// How a number fares in a binary floating-point column (DOUBLE PRECISION or FLOAT).
enum class FloatFit
{
    exact,     // the value, written back in its shortest form, is the text's number
    rounded,   // the nearest value of the type's precision, but digits of the text are lost
    underflow  // a number other than zero became zero, or a subnormal value that lost digits
};

// How the number text [begin, end) (leading white space allowed), read by parseDecimal
// as value, fares as a double, or as the float value it is narrowed to. A column of the
// type must not take an underflow: the text's magnitude would be gone without a word.
FloatFit doubleFit(const wxChar* begin, const wxChar* end, double value);
FloatFit floatFit(const wxChar* begin, const wxChar* end, float value);

// The value a DOUBLE PRECISION or FLOAT column takes from the number text [begin, end)
// (leading white space allowed): false, value untouched, for a text that is no number,
// lies beyond the type's range or underflows in it. The import and the comparison read
// floating values through these alike.
bool readDoubleColumnValue(const wxChar* begin, const wxChar* end, double& value);
bool readFloatColumnValue(const wxChar* begin, const wxChar* end, float& value);

// The first character of [begin, end) that is not leading white space.
const wxChar* skipLeadingBlanks(const wxChar* begin, const wxChar* end);

// Reads the whole text as a base-10 integer in the signed 32-bit range: leading white
// space (as above) and a sign are accepted; nothing may follow the digits, not even a
// zero character. This is how stored settings and numbers in project files are read.
// number is set only on success.
bool parseInt32(const wxString& text, int32_t& number);

// A number of a node is written with the node's decimal separator: [begin, end) is made
// the text that parseDecimal reads, its first occurrence of the separator turned into
// ".". The range then points into buffer; a text without the separator is left where
// it is. With a separator other than ".", the separator is the only decimal point: a
// "." of the text is none, and since "1.234" may as well mean 1234, such a text is no
// number (false). A separator "." or empty leaves the text as it is.
bool applyDecimalSeparator(const wxChar*& begin, const wxChar*& end, const wxString& separator,
                           wxString& buffer);
