#include "model/CandidateRetest.h"

#include "model/LocalTimeZone.h"
#include "model/NodeData.h"

#include <functional>
#include <string_view>

namespace
{
// The characters of a text hashed in place (the toolkit's own hash copies the text).
uint64_t hashText(const wxString& text)
{
    return std::hash<std::wstring_view>()(std::wstring_view(text.wx_str(), text.length()));
}

// A power of two above twice the values kept.
constexpr size_t slotCount = 2048;
static_assert(slotCount >= 2 * CandidateRetest::maxValues, "the table stays half empty");
} // namespace

void CandidateRetest::setAnalysedFormats(const Formats& formats)
{
    analysedFormats = formats;
    formatsKnown = true;
    cacheValid = false;
}

void CandidateRetest::keep(const wxString& value)
{
    if (!complete)
        return;
    if (value.length() > maxValueLength)
    {
        dropValues();
        return;
    }
    // Files often repeat a value in the next record: no hash for that. Its length and
    // last character tell most other values apart without a call.
    if (last < values.size())
    {
        const wxString& previous = values[last];
        const size_t length = value.length();
        if (previous.length() == length && length > 0
            && previous.wx_str()[length - 1] == value.wx_str()[length - 1] && previous == value)
            return;
    }
    if (slots.empty())
        slots.assign(slotCount, 0);
    const uint64_t hash = hashText(value);
    size_t slot = size_t(hash) & (slotCount - 1);
    for (; slots[slot] != 0; slot = (slot + 1) & (slotCount - 1))
    {
        const uint32_t index = slots[slot] - 1;
        if (hashes[index] == hash && values[index] == value)
        {
            last = index;
            return;
        }
    }
    if (values.size() >= maxValues)
    {
        dropValues();
        return;
    }
    last = values.size();
    values.push_back(value);
    hashes.push_back(hash);
    slots[slot] = uint32_t(values.size());
    cacheValid = false;
}

void CandidateRetest::dropValues()
{
    // Too many to test again: what was kept is of no use any more.
    complete = false;
    cacheValid = false;
    std::vector<wxString>().swap(values);
    std::vector<uint64_t>().swap(hashes);
    std::vector<uint32_t>().swap(slots);
}

bool CandidateRetest::reads(const wxString& value, const wxString& format, DateTimeKind kind,
                            bool trim)
{
    // A format that is empty describes no value.
    if (format.empty())
        return false;
    // The toolkit reads the locale's layouts of %c through local time.
    cacheLocalTimeZone();
    // The value is read as the runs read it, whole, with leading blanks cut only by a
    // node that trims its values: a candidate stays only while every value would be
    // stored as it is.
    const wxChar* text = value.wx_str();
    size_t start = 0;
    if (trim)
        while (isBlankChar(text[start]))
            ++start;
    DateTimeParts parts;
    if (start)
        return readDateTimeValue(parts, value.Mid(start), format, kind);
    return readDateTimeValue(parts, value, format, kind);
}

bool CandidateRetest::testAll(const wxString& format, DateTimeKind kind, bool trim) const
{
    if (!complete || format.empty())
        return false;
    for (const wxString& value : values)
        if (!reads(value, format, kind, trim))
            return false;
    return true;
}

CandidateRetest::Flags CandidateRetest::follow(const Formats& current,
                                               const Flags& analysed) const
{
    if (!formatsKnown || current == analysedFormats)
        return analysed;
    if (!cacheValid || !(current == cachedFormats))
    {
        cachedFlags.date = testAll(current.date, DateTimeKind::date, current.trim);
        cachedFlags.time = testAll(current.time, DateTimeKind::time, current.trim);
        cachedFlags.timestamp =
            testAll(current.timestamp, DateTimeKind::timestamp, current.trim);
        cachedFormats = current;
        cacheValid = true;
    }
    // A candidate read as the analysis read it keeps the analysis's answer, which holds
    // for every value, kept or not.
    const bool trimSame = current.trim == analysedFormats.trim;
    Flags flags = cachedFlags;
    if (trimSame && current.date == analysedFormats.date)
        flags.date = analysed.date;
    if (trimSame && current.time == analysedFormats.time)
        flags.time = analysed.time;
    if (trimSame && current.timestamp == analysedFormats.timestamp)
        flags.timestamp = analysed.timestamp;
    return flags;
}
