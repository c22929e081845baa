#include "model/ValueWalk.h"

#include "model/NodeData.h"

namespace
{
constexpr uint64_t multiplier = 0x9E3779B97F4A7C15ull;

inline void mix(uint64_t& hash, uint64_t bits)
{
    hash = (hash ^ bits) * multiplier;
    hash ^= hash >> 29;
}
} // namespace

ValueWalk::ValueWalk(const wxString& value, bool countBytes, bool makeHash)
    : length(value.length())
{
    const wxChar* text = value.wx_str();
    while (trailingBlanks < length && isBlankChar(text[length - 1 - trailingBlanks]))
        ++trailingBlanks;
    while (leadingBlanks < length - trailingBlanks && isBlankChar(text[leadingBlanks]))
        ++leadingBlanks;

    // The characters hashed in place, two to a step (the values kept are short, and the
    // library's byte hash costs more), their bits gathered on the way: most values are
    // plain ASCII, one byte a character, and the bits tell so.
    wxUint32 bits = 0;
    size_t i = 0;
    if (makeHash)
    {
        uint64_t h = length * multiplier;
        for (; i + 2 <= length; i += 2)
        {
            const wxUint32 a = wxUint32(text[i]), b = wxUint32(text[i + 1]);
            bits |= a | b;
            mix(h, uint64_t(a) | uint64_t(b) << 32);
        }
        if (i < length)
        {
            bits |= wxUint32(text[i]);
            mix(h, wxUint32(text[i]));
        }
        hash = h ^ (h >> 32);
    }
    else if (countBytes)
    {
        for (; i + 4 <= length; i += 4)
            bits |= wxUint32(text[i]) | wxUint32(text[i + 1]) | wxUint32(text[i + 2])
                    | wxUint32(text[i + 3]);
        for (; i < length; ++i)
            bits |= wxUint32(text[i]);
    }
    if (!countBytes)
        return;
    utf8Bytes = uint32_t(length);
    // Only a value beyond ASCII needs its characters counted one by one.
    if (bits >= 0x80)
        for (i = 0; i < length; ++i)
        {
            const wxUint32 c = wxUint32(text[i]);
            utf8Bytes += uint32_t(c >= 0x80) + uint32_t(c >= 0x800) + uint32_t(c >= 0x10000);
        }
}

uint64_t ValueWalk::hashOf(const wxString& value)
{
    return ValueWalk(value, false, true).hash;
}
