/*
 * Turns the text of one input value into what a database column takes. It picks the node whose
 * options apply, cuts blanks, and decides whether the value stands for NULL. It also reads dates,
 * times, timestamps and booleans. The two isNullInput forms both come down to cutInputValue, with
 * the binary-blob flag worked out from type and subtype. readDateTime leaves the parsing to
 * readDateTimeValue, then lets IBPP's value types refuse what the database cannot hold.
 */
#include "database/InputValue.h"

#include "model/DateTimeParser.h"
#include "model/NodeData.h"
#include "model/NumberText.h"

const NodeData* conversionOptions(const NodeData* node)
{
    // A link whose target cannot be found converts with its own options.
    if (node && node->type == ntMasterLink)
        if (const NodeData* target = node->linkTarget())
            return target;
    return node;
}

bool cutInputValue(const wxChar*& begin, const wxChar*& end, const NodeData& options, bool blob)
{
    if (options.trim || blob)
    {
        begin = skipLeadingBlanks(begin, end);
        while (end != begin && isBlankChar(end[-1]))
            --end;
    }
    // Without trimming, a blank value such as " " is not empty, so it is never NULL; with trimming
    // it becomes empty and may be.
    return begin == end && (options.treatEmptyAsNull || blob);
}

bool isNullInput(IBPP::SDT type, int subtype, const NodeData* options, const wxChar*& begin,
                 const wxChar*& end)
{
    // A text BLOB holds text as a VARCHAR does; a binary blob's value is always trimmed,
    // and empty it is NULL.
    return cutInputValue(begin, end, *options, type == IBPP::sdBlob && subtype != 1);
}

bool isNullInput(IBPP::SDT type, int subtype, const NodeData* options, wxString& text)
{
    const wxChar* const first = text.wx_str();
    const wxChar* const last = first + text.length();
    const wxChar* begin = first;
    const wxChar* end = last;
    const bool null = isNullInput(type, subtype, options, begin, end);
    // A copy is made only when the rule narrowed the range.
    if (begin != first || end != last)
        text = wxString(begin, end);
    return null;
}

bool readDateTime(IBPP::SDT type, const wxString& text, const NodeData* options,
                  IBPP::Date& date, IBPP::Time& time)
{
    if (!options)
        return false;
    const wxString& format = type == IBPP::sdDate   ? options->dateFormat
                             : type == IBPP::sdTime ? options->timeFormat
                                                    : options->timestampFormat;
    DateTimeParts parts;
    const DateTimeKind kind = type == IBPP::sdDate   ? DateTimeKind::date
                              : type == IBPP::sdTime ? DateTimeKind::time
                                                     : DateTimeKind::timestamp;
    if (!readDateTimeValue(parts, text, format, kind))
        return false;
    // The value types check again what the database can hold.
    try
    {
        // parts.month counts from 0, which is why 1 is added for IBPP::Date.
        if (type != IBPP::sdTime)
            date = IBPP::Date(parts.year, parts.month + 1, parts.day);
        // The time counts ten-thousandths of a second: millisecond 345 and fraction 6 give 3456.
        if (type != IBPP::sdDate)
            time = IBPP::Time(parts.hour, parts.minute, parts.second,
                              parts.millisecond * 10 + parts.fraction);
    }
    catch (const IBPP::LogicException&)
    {
        // A value IBPP refuses, such as year 0, is reported as unreadable instead of raising.
        return false;
    }
    return true;
}

bool readBoolean(const wxChar* begin, const wxChar* end, bool& value)
{
    begin = skipLeadingBlanks(begin, end);
    while (end != begin && isBlankChar(end[-1]))
        --end;
    // The lambda matches the whole trimmed range against one lower-case word. OR-ing 0x20 folds an
    // ASCII capital such as 'T' to 't'. A range longer or shorter than the word fails, so "trues"
    // and "tru" are both refused.
    auto is = [&](const char* word) {
        const wxChar* p = begin;
        for (; *word && p != end; ++word, ++p)
            if (wxChar(*p | 0x20) != wxChar(*word))  // ASCII letters in any case
                return false;
        return !*word && p == end;
    };
    if (is("true"))
        value = true;
    else if (is("false"))
        value = false;
    else
        return false;
    return true;
}

bool readBoolean(const wxString& text, bool& value)
{
    return readBoolean(text.wx_str(), text.wx_str() + text.length(), value);
}
