/*
 * Moves a result column's value between its database form, its place in a row buffer, and text.
 * Each definition owns one position in the row. Integers, dates, times, floats, booleans and
 * scaled numerics sit at a byte offset; text and blob values use numbered string slots, and blobs
 * also a handle slot. fetch fills the row from a statement's current row, and bind hands the value
 * back as a parameter. toText renders it for the grid, fromText and fromInput read an input text
 * under its node's options, and sameValue compares two rows. The row store handles null cells, so
 * these methods only see stored values.
 */
#include "database/ResultsetColumnDef.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <wx/intl.h>
#include <wx/strconv.h>

#include "database/ConnectionText.h"
#include "database/DataGridRowBuffer.h"
#include "database/FRError.h"
#include "database/InputValue.h"
#include "database/ScaledDecimal.h"
#include "model/NodeData.h"
#include "model/NumberText.h"

namespace
{
// The static empty string gives a reference that stays valid when there is no node.
const wxString& decimalSeparatorOf(const NodeData* node)
{
    static const wxString none;
    node = conversionOptions(node);
    return node ? node->decimalSeparator : none;
}

// The text of a number with the node's decimal separator turned into "."; copied only
// when there is a separator to replace. Not a number when it holds a "." that the
// node's separator is not.
class NumberText
{
public:
    // replaced is filled only when the node's separator has to be turned into "."; number records
    // whether the text can be a number at all.
    NumberText(const wxString& text, const NodeData* node) : original(text)
    {
        const wxChar* begin = text.wx_str();
        const wxChar* end = begin + text.length();
        number = applyDecimalSeparator(begin, end, decimalSeparatorOf(node), replaced);
    }
    bool isNumber() const { return number; }
    // A replaced text is never empty: it holds the ".".
    const wxString& text() const { return replaced.empty() ? original : replaced; }

private:
    // Only a reference is kept, so the text passed in must outlive the object; in each caller here
    // it is a parameter that does.
    const wxString& original;
    wxString replaced;
    bool number;
};

// Describes a number whose decimals beyond scale a column drops: digits is the number's
// text with "." as its decimal separator.
void noteDropped(DroppedDecimals& dropped, const wxString& digits, int64_t stored, int scale)
{
    const wxChar* end = digits.wx_str() + digits.length();
    // Leading blanks are cut from the noted number; trailing ones stay.
    dropped.number = wxString(skipLeadingBlanks(digits.wx_str(), end), end);
    dropped.stored = stored;
    dropped.scale = scale;
}

// The whole number an integer column of [low, high] takes from an input value, read as
// an import binds it; the decimals it drops are described in dropped.
WholeNumber readWholeInput(const wxString& text, const NodeData* node, int64_t low, int64_t high,
                           int64_t& value, DroppedDecimals& dropped)
{
    const NumberText number(text, node);
    const wxString& digits = number.text();
    const wxChar* begin = digits.wx_str();
    const wxChar* end = begin + digits.length();
    // A text refused by the separator check never reaches readWholeNumber. With decimalsCut, value
    // already holds the whole number that is kept.
    const WholeNumber read = number.isNumber() ? readWholeNumber(begin, end, low, high, value)
                                               : WholeNumber::notANumber;
    if (read == WholeNumber::decimalsCut)
        noteDropped(dropped, digits, value, 0);
    return read;
}

// Fixed notation with the given number of decimals, whatever the user's locale.
wxString fixedText(double value, int decimals)
{
    // A result that does not fit the buffer makes to_chars report an error, and the text comes
    // back empty. Example: 1.5 with 2 decimals gives "1.50".
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed,
                                decimals);
    if (result.ec != std::errc())
        return wxString();
    return wxString::FromAscii(buffer, size_t(result.ptr - buffer));
}

// The shortest digits that read back as exactly this value, whatever the user's locale:
// six fixed places would show 1.5e-10 and 2.5e-10 alike, as 0.000000, and the text of a
// key column must tell its values apart. Written in plain digits where the number's
// decimal exponent lies from -6 to 20 (100000, 0.000001), as a spreadsheet reads them
// back, and with an exponent beyond (1e+21, 1.5e-07).
template <class T>
wxString shortestText(T value)
{
    char buffer[64];
    // Scientific form with no precision gives the shortest digits that read back as the value,
    // such as "1e+05" for 100000.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                std::chars_format::scientific);
    if (result.ec != std::errc())
        return wxString();
    const char* mark = std::find(buffer, result.ptr, 'e');
    if (mark != result.ptr)
    {
        int exponent = 0;
        // The exponent follows the 'e'. A '+' is skipped, because from_chars reads no plus sign.
        std::from_chars(mark + (mark[1] == '+' ? 2 : 1), result.ptr, exponent);
        // Example: 100000 has exponent 5 and is rewritten as "100000", while 1.5e-07 has exponent
        // -7 and stays scientific.
        if (exponent >= -6 && exponent <= 20)
        {
            // The same digits: the shortest plain form that reads back as the value.
            const auto plain = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                             std::chars_format::fixed);
            if (plain.ec == std::errc())
                result = plain;
        }
    }
    return wxString::FromAscii(buffer, size_t(result.ptr - buffer));
}

// A text as the database takes it, in the connection character set; text the character
// set cannot hold is refused rather than stored as something else.
std::string toDatabaseText(const wxString& text)
{
    std::string bytes;
    // The error message carries the user's text, so it names the value that could not be
    // converted.
    if (!toConnectionText(text, bytes))
        throw FRError(_("Text cannot be converted to the connection character set: ") + text);
    return bytes;
}

enum class DateKind
{
    date,
    time,
    timestamp
};

[[noreturn]] void throwInvalid(DateKind kind, const wxString& text)
{
    switch (kind)
    {
    case DateKind::date:
        throw FRError(_("Invalid date value: ") + text);
    case DateKind::time:
        throw FRError(_("Invalid time value: ") + text);
    // Reached only for the timestamp kind.
    default:
        throw FRError(_("Invalid timestamp value: ") + text);
    }
}

// The date and time numbers of a text read with the node's format for the kind. A text
// that does not match, and a value the database cannot hold (year 0, a leap second),
// throw FRError naming the kind.
void parseDateTimeText(DateKind kind, const wxString& text, const NodeData* node, int32_t& date,
                       int32_t& time)
{
    const IBPP::SDT type = kind == DateKind::date   ? IBPP::sdDate
                           : kind == DateKind::time ? IBPP::sdTime
                                                    : IBPP::sdTimestamp;
    IBPP::Date d;
    IBPP::Time t;
    // Options come through conversionOptions, so a link reads with the formats of its target.
    if (!readDateTime(type, text, conversionOptions(node), d, t))
        throwInvalid(kind, text);
    // Both outputs are written whatever the kind; each caller stores only the part belonging to
    // its own kind.
    date = d.GetDate();
    time = t.GetTime();
}

// "YYYY-MM-DD" or, with literal, "Y-M-D"; empty for a number outside the calendar.
wxString dateText(int32_t number, bool literal)
{
    int y, m, d;
    try
    {
        // IBPP::Date throws for a day number outside its calendar, and that gives empty text here.
        IBPP::Date(number).GetDate(y, m, d);
    }
    catch (const IBPP::Exception&)
    {
        return wxString();
    }
    // The literal form has no zero padding on any part.
    return wxString::Format(literal ? "%d-%d-%d" : "%04d-%02d-%02d", y, m, d);
}

// "HH:MM:SS.mmm" or, with literal, "H:M:S.m"; empty for a number outside the day.
wxString timeText(int32_t number, bool literal)
{
    // A time number counts ten-thousandths of a second from midnight, so a day holds 864,000,000
    // of them. SubSeconds() / 10 gives milliseconds: the number 1234 shows as "00:00:00.123".
    if (number < 0 || number >= 24 * 3600 * 10000)
        return wxString();
    IBPP::Time t;
    t.SetTime(number);
    return wxString::Format(literal ? "%d:%d:%d.%d" : "%02d:%02d:%02d.%03d", t.Hours(), t.Minutes(),
                            t.Seconds(), t.SubSeconds() / 10);
}

template <class T>
bool sameFixed(const DataGridRowBuffer& a, const DataGridRowBuffer& b, unsigned offset,
               bool (DataGridRowBuffer::*get)(size_t, T&) const)
{
    // Both values start at zero, so two rows that both lack a value count as the same, and a row
    // with a value never matches one without.
    T x{}, y{};
    const bool hasX = (a.*get)(offset, x);
    const bool hasY = (b.*get)(offset, y);
    return hasX == hasY && x == y;
}

const char hexUpper[] = "0123456789ABCDEF";
const char hexLower[] = "0123456789abcdef";

// Binary values: one made from an input text is shown as that text, one fetched from
// the table as hex. The mark in the row's fixed-value area tells them apart.
void setTextMark(DataGridRowBuffer& row, unsigned offset, bool madeFromText)
{
    // The mark is an int32 stored at the definition's markOffset in the row's fixed area.
    row.setInt32(offset, madeFromText ? 1 : 0);
}

bool hasTextMark(const DataGridRowBuffer& row, unsigned offset)
{
    int32_t mark;
    return row.getInt32(offset, mark) && mark != 0;
}
} // namespace

// ---------------------------------------------------------------- ResultsetColumnDef

ResultsetColumnDef::ResultsetColumnDef(const wxString& name) : name(name)
{
}

ResultsetColumnDef::~ResultsetColumnDef() = default;

unsigned ResultsetColumnDef::getListIndex() const
{
    return 0;
}

bool ResultsetColumnDef::isNumeric() const
{
    return false;
}

bool ResultsetColumnDef::fromInput(DataGridRowBuffer& row, const wxString& text,
                                   const NodeData* node, DroppedDecimals&) const
{
    // The base form converts through fromText, which may throw, and never reports dropped
    // decimals.
    fromText(row, text, node);
    return false;
}

// ---------------------------------------------------------------- DummyColumnDef

wxString DummyColumnDef::toText(DataGridRowBuffer&) const
{
    // A placeholder column shows fixed text. Its sameValue is always true, so it never makes two
    // rows differ.
    return "[...]";
}

void DummyColumnDef::fromText(DataGridRowBuffer&, const wxString&, const NodeData*) const
{
}

void DummyColumnDef::fetch(DataGridRowBuffer&, int, const IBPP::Statement&, const wxMBConv&) const
{
}

void DummyColumnDef::bind(DataGridRowBuffer&, int, const IBPP::Statement&) const
{
}

bool DummyColumnDef::sameValue(const DataGridRowBuffer&, const DataGridRowBuffer&) const
{
    return true;
}

// ---------------------------------------------------------------- IntegerColumnDef

wxString IntegerColumnDef::toText(DataGridRowBuffer& row) const
{
    int32_t value;
    if (!row.getInt32(offset, value))
        return wxString();
    return wxString::Format("%d", value);
}

void IntegerColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const
{
    DroppedDecimals dropped;
    fromInput(row, text, node, dropped);
}

bool IntegerColumnDef::fromInput(DataGridRowBuffer& row, const wxString& text, const NodeData* node,
                                 DroppedDecimals& dropped) const
{
    int64_t whole = 0;
    const WholeNumber read = readWholeInput(text, node, lowest, highest, whole, dropped);
    // decimalsCut falls to the default case and is stored like an exact value; the return value
    // tells the caller that decimals were dropped.
    switch (read)
    {
    case WholeNumber::notANumber:
        throw FRError(_("Invalid integer numeric value: ") + text);
    case WholeNumber::outOfRange:
        throw FRError(_("Integer numeric value out of range: ") + text);
    default:
        // readWholeInput has already checked the value against lowest and highest, so the cast
        // keeps it.
        row.setInt32(offset, int32_t(whole));
    }
    return read == WholeNumber::decimalsCut;
}

void IntegerColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                             const wxMBConv&) const
{
    int32_t value = 0;
    statement->Get(column, value);
    row.setInt32(offset, value);
}

void IntegerColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    int32_t value;
    if (row.getInt32(offset, value))
        statement->Set(parameter, value);
    else
        statement->SetNull(parameter);
}

bool IntegerColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    return sameFixed<int32_t>(a, b, offset, &DataGridRowBuffer::getInt32);
}

// ---------------------------------------------------------------- Int64ColumnDef

wxString Int64ColumnDef::toText(DataGridRowBuffer& row) const
{
    int64_t value;
    if (!row.getInt64(offset, value))
        return wxString();
    return wxString::FromAscii(std::to_string(value).c_str());
}

void Int64ColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const
{
    DroppedDecimals dropped;
    fromInput(row, text, node, dropped);
}

bool Int64ColumnDef::fromInput(DataGridRowBuffer& row, const wxString& text, const NodeData* node,
                               DroppedDecimals& dropped) const
{
    int64_t value = 0;
    const WholeNumber read = readWholeInput(text, node, INT64_MIN, INT64_MAX, value, dropped);
    // Text that is not a number and a value outside the 64-bit range give the same message.
    if (read == WholeNumber::notANumber || read == WholeNumber::outOfRange)
        throw FRError(_("Invalid 64bit numeric value: ") + text);
    row.setInt64(offset, value);
    return read == WholeNumber::decimalsCut;
}

void Int64ColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                           const wxMBConv&) const
{
    int64_t value = 0;
    statement->Get(column, value);
    row.setInt64(offset, value);
}

void Int64ColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    int64_t value;
    if (row.getInt64(offset, value))
        statement->Set(parameter, value);
    else
        statement->SetNull(parameter);
}

bool Int64ColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    return sameFixed<int64_t>(a, b, offset, &DataGridRowBuffer::getInt64);
}

// ---------------------------------------------------------------- DateColumnDef

wxString DateColumnDef::toText(DataGridRowBuffer& row) const
{
    int32_t number;
    return row.getInt32(offset, number) ? dateText(number, false) : wxString();
}

wxString DateColumnDef::toLiteralText(DataGridRowBuffer& row) const
{
    int32_t number;
    return row.getInt32(offset, number) ? dateText(number, true) : wxString();
}

void DateColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const
{
    int32_t date = 0, time = 0;
    parseDateTimeText(DateKind::date, text, node, date, time);
    row.setInt32(offset, date);
}

void DateColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                          const wxMBConv&) const
{
    IBPP::Date value;
    statement->Get(column, value);
    // The stored number is IBPP's day number, which dateText and bind turn back into a date.
    row.setInt32(offset, value.GetDate());
}

void DateColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    int32_t number;
    if (row.getInt32(offset, number))
        statement->Set(parameter, IBPP::Date(number));
    else
        statement->SetNull(parameter);
}

bool DateColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    return sameFixed<int32_t>(a, b, offset, &DataGridRowBuffer::getInt32);
}

// ---------------------------------------------------------------- TimeColumnDef

wxString TimeColumnDef::toText(DataGridRowBuffer& row) const
{
    int32_t number;
    return row.getInt32(offset, number) ? timeText(number, false) : wxString();
}

wxString TimeColumnDef::toLiteralText(DataGridRowBuffer& row) const
{
    int32_t number;
    return row.getInt32(offset, number) ? timeText(number, true) : wxString();
}

void TimeColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const
{
    int32_t date = 0, time = 0;
    parseDateTimeText(DateKind::time, text, node, date, time);
    row.setInt32(offset, time);
}

void TimeColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                          const wxMBConv&) const
{
    IBPP::Time value;
    statement->Get(column, value);
    row.setInt32(offset, value.GetTime());
}

void TimeColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    int32_t number;
    if (row.getInt32(offset, number))
    {
        IBPP::Time value;
        value.SetTime(number);
        statement->Set(parameter, value);
    }
    else
        statement->SetNull(parameter);
}

bool TimeColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    return sameFixed<int32_t>(a, b, offset, &DataGridRowBuffer::getInt32);
}

// ---------------------------------------------------------------- TimestampColumnDef

wxString TimestampColumnDef::toText(DataGridRowBuffer& row) const
{
    int32_t date, time;
    if (!row.getInt32(offset, date) || !row.getInt32(offset + 4, time))
        return wxString();
    const wxString d = dateText(date, false), t = timeText(time, false);
    // The timestamp shows empty when either part falls outside its range.
    return d.empty() || t.empty() ? wxString() : d + " " + t;
}

wxString TimestampColumnDef::toLiteralText(DataGridRowBuffer& row) const
{
    int32_t date, time;
    if (!row.getInt32(offset, date) || !row.getInt32(offset + 4, time))
        return wxString();
    // The literal form joins date and time with ", ".
    return dateText(date, true) + ", " + timeText(time, true);
}

void TimestampColumnDef::fromText(DataGridRowBuffer& row, const wxString& text,
                                  const NodeData* node) const
{
    int32_t date = 0, time = 0;
    parseDateTimeText(DateKind::timestamp, text, node, date, time);
    row.setInt32(offset, date);
    // The date sits at offset and the time in the 4 bytes after it.
    row.setInt32(offset + 4, time);
}

void TimestampColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                               const wxMBConv&) const
{
    IBPP::Timestamp value;
    statement->Get(column, value);
    row.setInt32(offset, value.GetDate());
    row.setInt32(offset + 4, value.GetTime());
}

void TimestampColumnDef::bind(DataGridRowBuffer& row, int parameter,
                              const IBPP::Statement& statement) const
{
    int32_t date, time;
    if (row.getInt32(offset, date) && row.getInt32(offset + 4, time))
    {
        IBPP::Time t;
        t.SetTime(time);
        statement->Set(parameter, IBPP::Timestamp(IBPP::Date(date), t));
    }
    else
        statement->SetNull(parameter);
}

bool TimestampColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    // One 64-bit read covers the date and the time together, so both must match.
    return sameFixed<int64_t>(a, b, offset, &DataGridRowBuffer::getInt64);
}

// ---------------------------------------------------------------- FloatColumnDef

wxString FloatColumnDef::toText(DataGridRowBuffer& row) const
{
    float value;
    return row.getFloat(offset, value) ? shortestText(value) : wxString();
}

void FloatColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const
{
    const NumberText number(text, node);
    float value;
    const wxString& digits = number.text();
    if (!number.isNumber()
        || !readFloatColumnValue(digits.wx_str(), digits.wx_str() + digits.length(), value))
        throw FRError(_("Invalid float numeric value: ") + text);
    row.setFloat(offset, value);
}

void FloatColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                           const wxMBConv&) const
{
    float value = 0;
    statement->Get(column, value);
    row.setFloat(offset, value);
}

void FloatColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    // A float value is passed to the statement as a double.
    float value;
    if (row.getFloat(offset, value))
        statement->Set(parameter, double(value));
    else
        statement->SetNull(parameter);
}

bool FloatColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    return sameFixed<float>(a, b, offset, &DataGridRowBuffer::getFloat);
}

// ---------------------------------------------------------------- DoubleColumnDef

wxString DoubleColumnDef::toText(DataGridRowBuffer& row) const
{
    double value;
    if (!row.getDouble(offset, value))
        return wxString();
    // Example: 1.5 with scale 2 shows as "1.50"; a column without a scale shows the shortest
    // digits.
    return scale > 0 ? fixedText(value, scale) : shortestText(value);
}

void DoubleColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const
{
    const NumberText number(text, node);
    double value;
    const wxString& digits = number.text();
    const wxChar* begin = digits.wx_str();
    const wxChar* end = begin + digits.length();
    // A column with a scale is bound with it, where a tiny value rounds to zero.
    if (!number.isNumber()
        || !(scale == 0 ? readDoubleColumnValue(begin, end, value) : parseDecimal(begin, end, value)))
        throw FRError(_("Invalid double numeric value: ") + text);
    row.setDouble(offset, value);
}

void DoubleColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                            const wxMBConv&) const
{
    double value = 0;
    statement->Get(column, value);
    row.setDouble(offset, value);
}

void DoubleColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    double value;
    if (row.getDouble(offset, value))
        statement->Set(parameter, value);
    else
        statement->SetNull(parameter);
}

bool DoubleColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    return sameFixed<double>(a, b, offset, &DataGridRowBuffer::getDouble);
}

// ---------------------------------------------------------------- BooleanColumnDef

wxString BooleanColumnDef::toText(DataGridRowBuffer& row) const
{
    int32_t value;
    if (!row.getInt32(offset, value))
        return wxString();
    // Any nonzero stored value shows as TRUE.
    return value ? "TRUE" : "FALSE";
}

// The node's options are not read; readBoolean itself allows white space around the word.
void BooleanColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData*) const
{
    bool value;
    if (!readBoolean(text, value))
        throw FRError(_("Invalid boolean value: ") + text);
    row.setInt32(offset, value ? 1 : 0);
}

void BooleanColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                             const wxMBConv&) const
{
    bool value = false;
    statement->Get(column, value);
    row.setInt32(offset, value ? 1 : 0);
}

void BooleanColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    int32_t value;
    if (row.getInt32(offset, value))
        statement->Set(parameter, value != 0);
    else
        statement->SetNull(parameter);
}

bool BooleanColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    return sameFixed<int32_t>(a, b, offset, &DataGridRowBuffer::getInt32);
}

// ---------------------------------------------------------------- NumericColumnDef

wxString NumericColumnDef::toText(DataGridRowBuffer& row) const
{
    int64_t value;
    if (!row.getInt64(offset, value))
        return wxString();
    // The stored integer is written out with scale decimals.
    return wxString::FromAscii(scaledDecimalText(value, scale).c_str());
}

void NumericColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const
{
    DroppedDecimals dropped;
    fromInput(row, text, node, dropped);
}

bool NumericColumnDef::fromInput(DataGridRowBuffer& row, const wxString& text,
                                 const NodeData* node, DroppedDecimals& dropped) const
{
    const NumberText number(text, node);
    int64_t value = 0;
    const ScaledNumber read = number.isNumber() ? readScaledDecimal(number.text(), scale, value)
                                                : ScaledNumber::notANumber;
    // The limits apply to the stored integer. With scale 2 on a 16-bit base, 327.67 (stored as
    // 32767) is the largest value taken.
    if ((read != ScaledNumber::exact && read != ScaledNumber::rounded) || value < lowest
        || value > highest)
        throw FRError(_("Invalid numeric value: ") + text);
    row.setInt64(offset, value);
    // Only a rounded read is reported; the dropped entry carries the input text, the stored value
    // and the scale.
    if (read != ScaledNumber::rounded)
        return false;
    noteDropped(dropped, number.text(), value, scale);
    return true;
}

void NumericColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                             const wxMBConv&) const
{
    int64_t value = 0;
    // GetScaled gives the column's stored integer, which is what toText and bind expect.
    statement->GetScaled(column, value);
    row.setInt64(offset, value);
}

void NumericColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    // The value is bound as its decimal text from scaledDecimalText, not as a binary number.
    int64_t value;
    if (row.getInt64(offset, value))
        statement->Set(parameter, scaledDecimalText(value, scale));
    else
        statement->SetNull(parameter);
}

bool NumericColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    return sameFixed<int64_t>(a, b, offset, &DataGridRowBuffer::getInt64);
}

// ---------------------------------------------------------------- BlobColumnDef

wxString BlobColumnDef::hexBlock(const std::string& bytes)
{
    std::string out;
    // The reserve allows two hex digits per byte, a space per 8 bytes, a newline per 32 bytes, and
    // 2 more.
    out.reserve(bytes.size() * 2 + bytes.size() / 8 + bytes.size() / 32 + 2);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        out += hexUpper[b >> 4];
        out += hexUpper[b & 15];
        const size_t done = i + 1;
        // Example: 9 bytes give eight pairs, a space, one pair and a closing space. The 32nd byte
        // is followed by a space and then a newline.
        if (done % 8 == 0 || done == bytes.size())
            out += ' ';
        if (done % 32 == 0)
            out += '\n';
    }
    return wxString::FromAscii(out.data(), out.size());
}

void BlobColumnDef::readPendingBlob(DataGridRowBuffer& row) const
{
    // A handle left in the row means the bytes are not loaded yet. Loading them once and clearing
    // the handle makes every later call do nothing.
    IBPP::Blob blob = row.getBlob(blobIndex);
    if (!blob)
        return;
    std::string bytes;
    blob->Load(bytes);
    row.setString(stringIndex, std::move(bytes));
    row.setBlob(blobIndex, IBPP::Blob());
}

wxString BlobColumnDef::toText(DataGridRowBuffer& row) const
{
    // A grid paints cells at any time: a value that can no longer be read shows empty
    // instead of raising.
    try
    {
        readPendingBlob(row);
    }
    catch (const IBPP::Exception&)
    {
        return wxString();
    }
    const std::string& bytes = row.getString(stringIndex);
    // Text blobs, and binary ones made from input, are decoded from the connection character set;
    // binary ones fetched from the table show as hex.
    return isText || hasTextMark(row, markOffset) ? fromConnectionText(bytes) : hexBlock(bytes);
}

void BlobColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData*) const
{
    row.setString(stringIndex, toDatabaseText(text));
    // Clearing the handle keeps readPendingBlob from later overwriting the new text with the
    // blob's old bytes.
    row.setBlob(blobIndex, IBPP::Blob());
    if (!isText)
        setTextMark(row, markOffset, true);
}

void BlobColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                          const wxMBConv&) const
{
    // Read now: the handle is only good while the statement's transaction lives, and
    // the rows are shown after the run has committed.
    IBPP::Blob blob = IBPP::BlobFactory(statement->DatabasePtr(), statement->TransactionPtr());
    statement->Get(column, blob);
    std::string bytes;
    blob->Load(bytes);
    row.setString(stringIndex, std::move(bytes));
    if (!isText)
        setTextMark(row, markOffset, false);
}

void BlobColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    // A pending handle is loaded first, so the bytes saved are the value. The new blob is written
    // in the statement's own transaction.
    readPendingBlob(row);
    IBPP::Blob blob = IBPP::BlobFactory(statement->DatabasePtr(), statement->TransactionPtr());
    blob->Save(row.getString(stringIndex));
    statement->Set(parameter, blob);
}

bool BlobColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    // Only the string slots are compared, with the bytes taken as they are.
    return a.getString(stringIndex) == b.getString(stringIndex);
}

// ---------------------------------------------------------------- StringColumnDef

wxString StringColumnDef::hexString(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes)
    {
        out += hexLower[b >> 4];
        out += hexLower[b & 15];
    }
    return wxString::FromAscii(out.data(), out.size());
}

wxString StringColumnDef::toText(DataGridRowBuffer& row) const
{
    const std::string& bytes = row.getString(stringIndex);
    // OCTETS fetched from the table show as lower-case hex, while those made from input show as
    // that input.
    return octets && !hasTextMark(row, markOffset) ? hexString(bytes) : fromConnectionText(bytes);
}

wxString StringColumnDef::toLiteralText(DataGridRowBuffer& row) const
{
    wxString text = toText(row);
    // Example: it's becomes it''s, as an SQL string literal needs.
    text.Replace("'", "''");
    return text;
}

void StringColumnDef::fromText(DataGridRowBuffer& row, const wxString& text, const NodeData*) const
{
    row.setString(stringIndex, toDatabaseText(text));
    if (octets)
        setTextMark(row, markOffset, true);
}

void StringColumnDef::fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                            const wxMBConv&) const
{
    std::string bytes;
    statement->Get(column, bytes);
    row.setString(stringIndex, std::move(bytes));
    if (octets)
        setTextMark(row, markOffset, false);
}

void StringColumnDef::bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const
{
    // The bytes go to the statement as they are stored; a null cell never gets here, because
    // GridRowStore binds NULL first.
    statement->Set(parameter, row.getString(stringIndex));
}

bool StringColumnDef::sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const
{
    return a.getString(stringIndex) == b.getString(stringIndex);
}

// ---------------------------------------------------------------- CharColumnDef

wxString CharColumnDef::toText(DataGridRowBuffer& row) const
{
    wxString text = StringColumnDef::toText(row);
    size_t end = text.length();
    // Only spaces are removed, and only from the right; leading spaces and other blanks stay.
    while (end > 0 && text[end - 1] == ' ')
        --end;
    text.Truncate(end);
    return text;
}
