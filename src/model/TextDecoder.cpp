#include "model/TextDecoder.h"

#include "model/CharsetNames.h"
#include "model/Utf8Lead.h"

#include <cstring>

namespace
{
// The name with letters upper-cased and "-", "_" and blanks dropped, so that
// "utf-8", "UTF8" and "Utf_8" are one name.
wxString normalName(const wxString& name)
{
    wxString result = name.Upper();
    for (const char* drop : {"-", "_", " "})
        result.Replace(drop, "");
    return result;
}

bool isSingleByteName(const wxString& n)
{
    return n.StartsWith("ISO8859") || n.StartsWith("CP125") || n.StartsWith("WINDOWS125")
        || n.StartsWith("LATIN") || n.StartsWith("KOI8") || n == "ASCII" || n == "USASCII"
        || n.StartsWith("CP7") || n.StartsWith("CP8");
}

inline size_t putCodePoint(wchar_t* out, size_t o, uint32_t cp)
{
    if constexpr (sizeof(wchar_t) == 2)
    {
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out[o] = static_cast<wchar_t>(0xD800 + (cp >> 10));
            out[o + 1] = static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
            return 2;
        }
    }
    out[o] = static_cast<wchar_t>(cp);
    return 1;
}
} // namespace

TextDecoder::TextDecoder(const wxString& charsetName)
{
    const wxString converterName = inputCharsetConverterName(charsetName);
    wxString name = normalName(converterName);
    if (name == "UTF8")
    {
        kind = Kind::utf8;
        return;
    }
    converter = std::make_unique<wxCSConv>(converterName);
    if (!converter->IsOk())
    {
        // The toolkit would read the bytes as ISO-8859-1: wrong letters, and nobody
        // told. Nothing decodes instead, so a reader stops at the first byte.
        kind = Kind::unknown;
        return;
    }
    if (!isSingleByteName(name))
    {
        kind = Kind::generic;
        return;
    }
    // One byte is one character: ask the toolkit once for each of the 256 bytes, so
    // that the table gives exactly the toolkit's characters (and its gaps).
    kind = Kind::singleByte;
    for (int b = 0; b < 256; ++b)
    {
        char byte = static_cast<char>(b);
        wchar_t wide[4];
        size_t len = converter->ToWChar(wide, 4, &byte, 1);
        byteTable[b] = (len == 1) ? static_cast<int32_t>(wide[0]) : -1;
    }
}

TextDecoder::~TextDecoder() = default;

TextDecoder::Result TextDecoder::decode(const unsigned char* src, size_t n, bool final, wchar_t* out)
{
    switch (kind)
    {
    case Kind::utf8:
        return decodeUtf8(src, n, final, out);
    case Kind::singleByte:
        return decodeSingleByte(src, n, out);
    case Kind::unknown:
    {
        Result r;
        r.invalid = n > 0;
        return r;
    }
    default:
        return decodeGeneric(src, n, final, out);
    }
}

TextDecoder::Result TextDecoder::decodeUtf8(const unsigned char* s, size_t n, bool final,
                                            wchar_t* out) const
{
    Result r;
    size_t i = 0, o = 0;
    while (i < n)
    {
        // Runs of ASCII, eight bytes at a time.
        while (i + 8 <= n)
        {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            for (int k = 0; k < 8; ++k)
                out[o + k] = s[i + k];
            i += 8;
            o += 8;
        }
        if (i >= n)
            break;
        unsigned c = s[i];
        if (c < 0x80)
        {
            out[o++] = static_cast<wchar_t>(c);
            ++i;
            continue;
        }
        // Well-formed sequences only: no overlong forms, no surrogates, nothing
        // above U+10FFFF (the bounds of the second byte say which).
        const Utf8Lead lead = utf8Lead(static_cast<unsigned char>(c));
        if (lead.length == 0)
        {
            r.invalid = true;
            break;
        }
        const size_t len = size_t(lead.length);
        uint32_t cp = lead.bits;
        unsigned lo = lead.low, hi = lead.high;
        bool cut = false, bad = false;
        for (size_t k = 1; k < len; ++k)
        {
            if (i + k >= n)
            {
                cut = true;
                break;
            }
            unsigned b = s[i + k];
            if (b < lo || b > hi)
            {
                bad = true;
                break;
            }
            lo = 0x80;
            hi = 0xBF;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (bad || (cut && final))
        {
            r.invalid = true;
            break;
        }
        if (cut)
            break;  // the rest of this character comes with the next block
        o += putCodePoint(out, o, cp);
        i += len;
    }
    r.consumed = i;
    r.produced = o;
    return r;
}

TextDecoder::Result TextDecoder::decodeSingleByte(const unsigned char* s, size_t n,
                                                  wchar_t* out) const
{
    Result r;
    size_t i = 0;
    for (; i < n; ++i)
    {
        int32_t w = byteTable[s[i]];
        if (w < 0)
        {
            r.invalid = true;
            break;
        }
        out[i] = static_cast<wchar_t>(w);
    }
    r.consumed = r.produced = i;
    return r;
}

TextDecoder::Result TextDecoder::decodeGeneric(const unsigned char* s, size_t n, bool final,
                                               wchar_t* out)
{
    // The toolkit's converter only says whether a whole piece converts. Back off a
    // few bytes from the end so that a character cut by the block boundary waits for
    // the next block; when nothing converts, the block holds invalid text.
    Result r;
    size_t room = maxChars(n);
    size_t lowest = (n > 7) ? n - 7 : 1;
    if (final)
        lowest = n;  // nothing follows: every byte must convert now
    for (size_t k = n; k >= lowest && k > 0; --k)
    {
        size_t len = converter->ToWChar(out, room, reinterpret_cast<const char*>(s), k);
        if (len != wxCONV_FAILED && len > 0)
        {
            r.consumed = k;
            r.produced = len;
            return r;
        }
    }
    // Fewer bytes than a back-off covers may still be the start of one character.
    r.invalid = n > 0 && (final || n > 7);
    return r;
}
