#include "database/InputValue.h"

#include <ctime>

#include <wx/datetime.h>

#include "model/DateTimeParser.h"
#include "model/NodeData.h"
#include "model/NumberText.h"

namespace
{
// Two-digit years up to this are 20xx, above it 19xx.
const int32_t yearPivot = 20;

// The year that dates without one fall in. Asking the clock for the local date on
// every value would cost more than the rest of the conversion, so it is looked up
// once a minute.
int currentYear()
{
    static std::time_t checked = 0;
    static int year = 0;
    const std::time_t now = std::time(nullptr);
    if (year == 0 || now - checked >= 60)
    {
        year = wxDateTime::GetCurrentYear();
        checked = now;
    }
    return year;
}
} // namespace

const NodeData* conversionOptions(const NodeData* node)
{
    if (node && node->type == ntMasterLink)
        if (const NodeData* target = node->linkTarget())
            return target;
    return node;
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
    parts.yearPivot = yearPivot;
    if (!parseWholeDateTime(parts, text, format, currentYear()))
        return false;
    // The value types check what the database can hold.
    try
    {
        if (type != IBPP::sdTime)
            date = IBPP::Date(parts.year, parts.month + 1, parts.day);
        if (type != IBPP::sdDate)
            time = IBPP::Time(parts.hour, parts.minute, parts.second,
                              parts.millisecond * 10 + parts.fraction);
    }
    catch (const IBPP::LogicException&)
    {
        return false;
    }
    return true;
}

bool readBoolean(const wxChar* begin, const wxChar* end, bool& value)
{
    begin = skipLeadingBlanks(begin, end);
    while (end != begin && isBlankChar(end[-1]))
        --end;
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
