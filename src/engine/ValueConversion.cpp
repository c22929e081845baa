#include "engine/ValueConversion.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <wx/intl.h>

#include "database/ColumnTypeNames.h"
#include "database/ConnectionText.h"
#include "database/FRError.h"
#include "database/InputValue.h"
#include "database/ScaledDecimal.h"
#include "database/TextConversion.h"
#include "engine/RememberingPrompt.h"
#include "engine/StopImportException.h"
#include "model/NodeData.h"
#include "model/NumberText.h"

namespace
{
// A range of characters of the value being converted.
struct Span
{
    const wxChar* begin;
    const wxChar* end;
    bool empty() const { return begin == end; }
    wxString text() const { return wxString(begin, end); }
};

bool readDouble(Span s, double& value)
{
    return parseDecimal(s.begin, s.end, value);
}

// NUMERIC and DECIMAL stored in an integer: the text must fit the column once scaled.
// Decimals beyond the scale are rounded with a warning; a number that would vanish to
// zero is refused.
bool bindScaled(const IBPP::Statement& st, int n, IBPP::SDT type, int decimals, Span s,
                const NodeData* node, bool warn, BoundTable* table)
{
    double number;
    if (!readDouble(s, number))
        return false;
    const uint64_t high = type == IBPP::sdSmallint  ? 32767u
                          : type == IBPP::sdInteger ? 2147483647u
                                                    : uint64_t(std::numeric_limits<int64_t>::max());
    bool negative;
    uint64_t magnitude;
    const ScaledNumber read = scaleDecimal(s.begin, s.end, decimals, high + 1, negative, magnitude);
    if ((read != ScaledNumber::exact && read != ScaledNumber::rounded)
        || (!negative && magnitude > high))
        return false;
    const int64_t stored = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    if (read == ScaledNumber::rounded && warn
        && !recordPrompt().isWarningHidden(RecordWarningKind::decimalDigitsLost))
        warnDecimalDigitsLost({s.text(), stored, decimals}, node, scaledColumnType(table, node));

    // Up to 2^50 the double nearest to the value scales back to exactly this integer;
    // longer values go as their exact decimal text, which the engine reads exactly.
    if (magnitude < (uint64_t(1) << 50) && decimals <= 18)
    {
        static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
        const double scale = powers[decimals];
        const double exact = double(magnitude) / scale;
        st->Set(n, negative ? -exact : exact);
        return true;
    }
    st->Set(n, scaledDecimalText(stored, decimals));
    return true;
}

// SMALLINT, INTEGER and BIGINT: the whole number the text names, exactly; a number's
// decimals are dropped (with a warning). Values beyond the column's range are not
// convertible.
bool bindInteger(const IBPP::Statement& st, int n, IBPP::SDT type, Span s, const NodeData* node,
                 bool warn)
{
    const int64_t low = type == IBPP::sdSmallint  ? INT16_MIN
                        : type == IBPP::sdInteger ? INT32_MIN
                                                  : INT64_MIN;
    const int64_t high = type == IBPP::sdSmallint  ? INT16_MAX
                         : type == IBPP::sdInteger ? INT32_MAX
                                                   : INT64_MAX;
    int64_t value;
    switch (readWholeNumber(s.begin, s.end, low, high, value))
    {
    case WholeNumber::notANumber:
    case WholeNumber::outOfRange:
        return false;
    case WholeNumber::decimalsCut:
        if (warn && !recordPrompt().isWarningHidden(RecordWarningKind::decimalDigitsLost))
            warnDecimalDigitsLost({s.text(), value, 0}, node, wxString());
        break;
    case WholeNumber::exact:
        break;
    }
    if (type == IBPP::sdSmallint)
        st->Set(n, int16_t(value));
    else if (type == IBPP::sdInteger)
        st->Set(n, int32_t(value));
    else
        st->Set(n, value);
    return true;
}

// Binds a number; true on success.
bool bindNumber(const IBPP::Statement& st, int n, IBPP::SDT type, Span s, const NodeData* node,
                const NodeData* options, bool warn, BoundTable* table)
{
    // The node's decimal separator stands for "." in its numbers (its first occurrence);
    // with another separator than ".", a "." makes the text no number.
    wxString replaced;
    if (!applyDecimalSeparator(s.begin, s.end, options->decimalSeparator, replaced))
        return false;

    // Leading white space is no part of a number; what follows it is (a trailing blank
    // is cut only by a node that trims its values).
    s.begin = skipLeadingBlanks(s.begin, s.end);

    const int decimals = st->ParameterScale(n);
    if (decimals != 0)
        return bindScaled(st, n, type, decimals, s, node, warn, table);
    switch (type)
    {
    case IBPP::sdDouble:
    {
        double number;
        if (!readDoubleColumnValue(s.begin, s.end, number))
            return false;
        st->Set(n, number);
        return true;
    }
    case IBPP::sdFloat:
    {
        float number;
        if (!readFloatColumnValue(s.begin, s.end, number))
            return false;
        st->Set(n, number);
        return true;
    }
    default:
        return bindInteger(st, n, type, s, node, warn);
    }
}

// Binds a date, time or timestamp read by the node's format; true on success.
bool bindDateTime(const IBPP::Statement& st, int n, IBPP::SDT type, const wxString& text,
                  const NodeData* options)
{
    IBPP::Date date;
    IBPP::Time time;
    if (!readDateTime(type, text, options, date, time))
        return false;
    if (type == IBPP::sdTime)
        st->Set(n, time);
    else if (type == IBPP::sdDate)
        st->Set(n, date);
    else
        st->Set(n, IBPP::Timestamp(date, time));
    return true;
}

[[noreturn]] void throwUnconvertible(const wxString& column, const wxString& table,
                                     const std::string& typeName)
{
    throw FRError(wxString::Format(_("Column %s of table %s has the data type %s, which cannot "
                                     "be imported or compared."),
                                   column, table, diagnosticText(typeName)));
}
}  // namespace

void warnDecimalDigitsLost(const DroppedDecimals& dropped, const NodeData* node,
                           const wxString& columnType)
{
    const wxString stored = scaledDecimalText(dropped.stored, dropped.scale);
    if (dropped.scale == 0)
    {
        recordPrompt().warn(
            RecordWarningKind::decimalDigitsLost, _("Decimal digits lost"),
            wxString::Format(_("Converting value %s for column %s to integer is causing loss of "
                               "information as only %s will be stored in the database"),
                             dropped.number, node->dbName, stored));
        return;
    }
    const wxString type = columnType.empty()
                              ? wxString::Format(_("a number of %d decimal places"), dropped.scale)
                              : columnType;
    recordPrompt().warn(RecordWarningKind::decimalDigitsLost, _("Decimal digits lost"),
                        wxString::Format(_("Converting value %s for column %s to %s is causing "
                                           "loss of information as only %s will be stored in "
                                           "the database"),
                                         dropped.number, node->dbName, type, stored));
}

wxString scaledColumnType(BoundTable* table, const NodeData* node)
{
    return table ? table->typeNames.forFailedValue(table->name, node->dbName, wxString())
                 : wxString();
}

void requireConvertibleParameters(const IBPP::Statement& statement, const wxString& table,
                                  const std::vector<wxString>& columnNames)
{
    const int count = std::min(statement->Parameters(), int(columnNames.size()));
    for (int n = 1; n <= count; ++n)
        if (!statement->ParameterTypeKnown(n))
            throwUnconvertible(columnNames[size_t(n - 1)], table, statement->ParameterTypeName(n));
}

void requireConvertibleColumns(const IBPP::Statement& statement, const wxString& table)
{
    for (int n = 1; n <= statement->Columns(); ++n)
        if (!statement->ColumnTypeKnown(n))
            throwUnconvertible(diagnosticText(statement->ColumnName(n)), table,
                               statement->ColumnTypeName(n));
}

bool isDecimalDigitsLostWarningHidden()
{
    return defaultRecordPrompt().isWarningHidden(RecordWarningKind::decimalDigitsLost);
}

void setDecimalDigitsLostWarningHidden(bool hidden)
{
    defaultRecordPrompt().setWarningHidden(RecordWarningKind::decimalDigitsLost, hidden);
}

bool setParameterFromText(const IBPP::Statement& statement, const wxString& text,
                          const NodeData* node, int parameter, wxString& typeName, bool warn,
                          BoundTable* table)
{
    const IBPP::SDT type = statement->ParameterType(parameter);
    // A link's own options are empty; its value is read by the options of the node it
    // takes the value from.
    const NodeData* options = conversionOptions(node);

    Span s{text.wx_str(), text.wx_str() + text.length()};
    // Only a BLOB's subtype changes the rule: other types spare the question per value.
    const int subtype = type == IBPP::sdBlob ? statement->ParameterSubtype(parameter) : 0;
    if (isNullInput(type, subtype, options, s.begin, s.end))
    {
        statement->SetNull(parameter);
        return true;
    }
    const bool trimmed = s.begin != text.wx_str() || s.end != text.wx_str() + text.length();

    // One buffer for every character value, so that its memory is reused.
    static std::string narrow;
    switch (type)
    {
    case IBPP::sdArray:
        throw StopImportException(_("Array datatype not supported"));
    case IBPP::sdString:
        if (!toConnectionText(s.begin, s.end, narrow))
            break;
        statement->Set(parameter, narrow);
        return true;
    case IBPP::sdBlob:
    {
        if (!toConnectionText(s.begin, s.end, narrow))
            break;
        IBPP::Blob blob = IBPP::BlobFactory(statement->DatabasePtr(), statement->TransactionPtr());
        blob->Save(narrow);
        statement->Set(parameter, blob);
        return true;
    }
    case IBPP::sdBoolean:
    {
        bool value;
        if (!readBoolean(s.begin, s.end, value))
            break;
        statement->Set(parameter, value);
        return true;
    }
    case IBPP::sdDate:
    case IBPP::sdTime:
    case IBPP::sdTimestamp:
        if (bindDateTime(statement, parameter, type, trimmed ? s.text() : text, options))
            return true;
        break;
    default:
        if (bindNumber(statement, parameter, type, s, node, options, warn, table))
            return true;
        break;
    }
    typeName = conversionTypeName(type, statement->ParameterScale(parameter));
    return false;
}

wxString conversionTypeName(IBPP::SDT type, int scale)
{
    if (scale != 0 && type != IBPP::sdBlob && type != IBPP::sdString && type != IBPP::sdBoolean)
        return "DOUBLE";
    switch (type)
    {
    case IBPP::sdString:
        return "STRING";
    case IBPP::sdBlob:
        return "BLOB";
    case IBPP::sdDate:
        return "DATE";
    case IBPP::sdTime:
        return "TIME";
    case IBPP::sdTimestamp:
        return "TIMESTAMP";
    case IBPP::sdLargeint:
        return "INTEGER (64bit)";
    case IBPP::sdInteger:
        return "INTEGER (32bit)";
    case IBPP::sdSmallint:
        return "INTEGER (16bit)";
    case IBPP::sdFloat:
        return "FLOAT";
    case IBPP::sdBoolean:
        return "BOOLEAN";
    default:
        return "DOUBLE";
    }
}
