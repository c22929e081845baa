#include "model/CandidateRetest.h"

#include "model/LocalTimeZone.h"
#include "model/NodeData.h"
#include "model/ValueWalk.h"

#include <algorithm>
#include <cwctype>


namespace
{
// Compared in place, character by character (the toolkit's comparison orders them).
bool sameText(const wxString& a, const wxString& b)
{
    return a.length() == b.length() && std::equal(a.wx_str(), a.wx_str() + a.length(), b.wx_str());
}

// The table starts small, since a file may have many thousands of fields, and doubles
// while it is more than half full, up to a power of two above twice the values kept.
constexpr size_t firstSlotCount = 16;
constexpr size_t maxSlotCount = 2048;
static_assert(maxSlotCount >= 2 * CandidateRetest::maxValues, "the table stays half empty");

// A slot holds the upper half of its value's hash beside the value's index + 1 (0 is an
// empty slot): most other values are told apart there, without a look at the value.
constexpr uint64_t tagBits = ~uint64_t(0xFFFFFFFF);
} // namespace

bool CandidateRetest::sameFormat(const wxString& a, const wxString& b)
{
    // White space in a format matches any run of white space, none too, and the reader
    // takes white space after a value's end: at a format's end it changes nothing.
    auto significant = [](const wxString& format) {
        size_t length = format.length();
        while (length > 0 && std::iswspace(wint_t(format[length - 1].GetValue())))
            --length;
        return length;
    };
    const size_t length = significant(a);
    return length == significant(b) && a.compare(0, length, b, 0, length) == 0;
}

void CandidateRetest::setAnalysedFormats(const Formats& formats)
{
    analysedFormats = formats;
    formatsKnown = true;
    followed.reset();
}

bool CandidateRetest::keep(const wxString& value, uint64_t hash)
{
    if (!complete)
        return false;
    if (value.length() > maxValueLength)
    {
        dropValues();
        return false;
    }
    if (slots.empty())
        slots.assign(firstSlotCount, 0);
    const size_t mask = slots.size() - 1;
    size_t slot = size_t(hash) & mask;
    for (; slots[slot] != 0; slot = (slot + 1) & mask)
    {
        if ((slots[slot] & tagBits) != (hash & tagBits))
            continue;
        const uint32_t index = uint32_t(slots[slot]) - 1;
        if (sameText(values[index], value))
            return true;
    }
    if (values.size() >= maxValues)
    {
        dropValues();
        return false;
    }
    values.push_back(value);
    slots[slot] = (hash & tagBits) | uint64_t(values.size());
    followed.reset();
    if (values.size() * 2 > slots.size())
        growSlots();
    return false;
}

void CandidateRetest::growSlots()
{
    std::vector<uint64_t> grown(std::min(slots.size() * 2, maxSlotCount), 0);
    const size_t mask = grown.size() - 1;
    for (size_t index = 0; index < values.size(); ++index)
    {
        const uint64_t hash = ValueWalk::hashOf(values[index]);
        size_t slot = size_t(hash) & mask;
        while (grown[slot] != 0)
            slot = (slot + 1) & mask;
        grown[slot] = (hash & tagBits) | uint64_t(index + 1);
    }
    slots.swap(grown);
}

void CandidateRetest::dropValues()
{
    // Too many to test again: what was kept is of no use any more.
    complete = false;
    followed.reset();
    std::vector<wxString>().swap(values);
    std::vector<uint64_t>().swap(slots);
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
    if (!followed || !(current == followed->formats))
    {
        auto made = std::make_shared<Followed>();
        made->formats = current;
        made->flags.date = testAll(current.date, DateTimeKind::date, current.trim);
        made->flags.time = testAll(current.time, DateTimeKind::time, current.trim);
        made->flags.timestamp = testAll(current.timestamp, DateTimeKind::timestamp, current.trim);
        followed = std::move(made);
    }
    // A candidate read as the analysis read it keeps the analysis's answer, which holds
    // for every value, kept or not.
    const bool trimSame = current.trim == analysedFormats.trim;
    Flags flags = followed->flags;
    if (trimSame && sameFormat(current.date, analysedFormats.date))
        flags.date = analysed.date;
    if (trimSame && sameFormat(current.time, analysedFormats.time))
        flags.time = analysed.time;
    if (trimSame && sameFormat(current.timestamp, analysedFormats.timestamp))
        flags.timestamp = analysed.timestamp;
    return flags;
}
