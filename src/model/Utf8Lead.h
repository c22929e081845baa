// What the lead byte of a UTF-8 sequence says: the length of the sequence, the bits of
// the code point it carries, and the range the first continuation byte must lie in,
// which keeps out overlong forms, surrogates and code points beyond U+10FFFF (the
// continuation bytes after it lie in 0x80..0xBF). Shared by the strict decoding of
// input files and the lenient one of messages, so that both take the same sequences.
#pragma once

#include <cstdint>

struct Utf8Lead
{
    int length = 0;  // of the whole sequence; 0 for a byte that begins none (ASCII too)
    uint32_t bits = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

inline Utf8Lead utf8Lead(unsigned char lead)
{
    Utf8Lead l;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        l.length = 2;
        l.bits = lead & 0x1Fu;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        l.length = 3;
        l.bits = lead & 0x0Fu;
        if (lead == 0xE0)
            l.low = 0xA0;
        else if (lead == 0xED)
            l.high = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        l.length = 4;
        l.bits = lead & 0x07u;
        if (lead == 0xF0)
            l.low = 0x90;
        else if (lead == 0xF4)
            l.high = 0x8F;
    }
    return l;
}
