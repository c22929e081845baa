#pragma once

#include "model/NodeData.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// What the analysis reads off one input value, in a single pass over its characters: the
// blanks at either end (those at its start counted where they are asked for), where it is asked for the hash by which CandidateRetest finds the
// value among those it keeps, and the bytes the value takes in UTF-8. The analysis runs
// for every value of a file: one walk costs less than one for each of these, and what is
// not needed is not walked for (a number is plain ASCII, so its bytes are its length).
class ValueWalk
{
public:
    // The blanks, and with makeHash the hash.
    ValueWalk(const wxString& value, bool makeHash);

    // The hash alone, as the walk makes it.
    static uint64_t hashOf(const wxString& value);

    size_t length() const { return valueLength; }
    uint64_t hash() const { return valueHash; }
    // Made only of blanks, or empty.
    bool blank() const { return trailingBlanks == valueLength; }
    // Without the blanks at either end, as a node that trims its values stores it.
    size_t trimmedLength() const;
    // The bytes the value takes in UTF-8: from what the walk saw of its characters where
    // it hashed them, else by a look of its own.
    uint32_t utf8Bytes() const;

private:
    void hashCharacters();

    const wxChar* text;
    size_t valueLength;
    size_t trailingBlanks = 0;
    uint64_t valueHash = 0;
    // The characters' bits gathered while hashing: below 0x80, all of them are ASCII.
    bool walked = false;
    wxUint32 bits = 0;
};

// Inline: it runs for every value of a file, and the callers' flags decide what it does.
inline ValueWalk::ValueWalk(const wxString& value, bool makeHash)
    : text(value.wx_str()), valueLength(value.length())
{
    while (trailingBlanks < valueLength && isBlankChar(text[valueLength - 1 - trailingBlanks]))
        ++trailingBlanks;
    if (makeHash)
        hashCharacters();
}

inline void ValueWalk::hashCharacters()
{
    // The characters hashed in place, two to a step (the values kept are short, and the
    // library's byte hash costs more), their bits gathered on the way.
    constexpr uint64_t multiplier = 0x9E3779B97F4A7C15ull;
    uint64_t h = valueLength * multiplier;
    const auto mix = [&h](uint64_t step) {
        h = (h ^ step) * multiplier;
        h ^= h >> 29;
    };
    size_t i = 0;
    for (; i + 2 <= valueLength; i += 2)
    {
        const wxUint32 a = wxUint32(text[i]), b = wxUint32(text[i + 1]);
        bits |= a | b;
        mix(uint64_t(a) | uint64_t(b) << 32);
    }
    if (i < valueLength)
    {
        bits |= wxUint32(text[i]);
        mix(wxUint32(text[i]));
    }
    valueHash = h ^ (h >> 32);
    walked = true;
}

inline size_t ValueWalk::trimmedLength() const
{
    if (blank())
        return 0;
    size_t leadingBlanks = 0;
    while (isBlankChar(text[leadingBlanks]))
        ++leadingBlanks;
    return valueLength - leadingBlanks - trailingBlanks;
}

inline uint64_t ValueWalk::hashOf(const wxString& value)
{
    return ValueWalk(value, true).hash();
}

inline uint32_t ValueWalk::utf8Bytes() const
{
    // Most values are plain ASCII, one byte a character: the bits of their characters
    // tell so, gathered while hashing, or else sixteen bytes of characters at a time.
    bool ascii = bits < 0x80;
    if (!walked)
    {
        static_assert(sizeof(wxChar) == 2 || sizeof(wxChar) == 4, "UTF-16 or UTF-32 text");
        constexpr size_t perWord = sizeof(uint64_t) / sizeof(wxChar);
        constexpr uint64_t beyondAscii =
            sizeof(wxChar) == 4 ? 0xFFFFFF80FFFFFF80ull : 0xFF80FF80FF80FF80ull;
        uint64_t gathered = 0;
        size_t i = 0;
        for (; i + 2 * perWord <= valueLength; i += 2 * perWord)
        {
            uint64_t first, second;
            std::memcpy(&first, text + i, sizeof(first));
            std::memcpy(&second, text + i + perWord, sizeof(second));
            gathered |= first | second;
        }
        wxUint32 rest = 0;
        for (; i < valueLength; ++i)
            rest |= wxUint32(text[i]);
        ascii = (gathered & beyondAscii) == 0 && rest < 0x80;
    }
    if (ascii)
        return uint32_t(valueLength);
    uint32_t bytes = 0;
    for (size_t i = 0; i < valueLength; ++i)
    {
        const wxUint32 c = wxUint32(text[i]);
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    return bytes;
}
