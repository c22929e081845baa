#pragma once

#include <wx/strconv.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// Turns blocks of bytes of an input file, in a character set named by the user
// (Firebird's spellings too: WIN1250, ISO8859_2, DOS866), into wide characters.
// UTF-8 and the single-byte character sets (ISO-8859-*, CP125*, ...) are decoded
// here directly, since they are on the path of every record of a run; any other
// name goes through the toolkit's converter. A multi-byte character cut by the end
// of a block is left for the next block, and an invalid byte sequence stops the
// decoding exactly where it starts. A name that no converter knows decodes nothing
// (isKnownInputCharset tells beforehand).
class TextDecoder
{
public:
    struct Result
    {
        size_t consumed = 0;  // bytes decoded (or, when invalid, the offset of the bad sequence)
        size_t produced = 0;  // wide characters written
        bool invalid = false; // the bytes at `consumed` are not text in this character set
    };

    explicit TextDecoder(const wxString& charsetName);
    ~TextDecoder();

    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    bool isUtf8() const { return kind == Kind::utf8; }

    // Room that decode needs in `out` for n bytes.
    size_t maxChars(size_t n) const { return kind == Kind::generic ? 2 * n + 16 : n; }

    // Decodes src[0, n) into out. Unless `final`, bytes at the end that may begin a
    // character completed by the next block are left unconsumed (not invalid).
    Result decode(const unsigned char* src, size_t n, bool final, wchar_t* out);

private:
    enum class Kind { utf8, singleByte, generic, unknown };

    Result decodeUtf8(const unsigned char* src, size_t n, bool final, wchar_t* out) const;
    Result decodeSingleByte(const unsigned char* src, size_t n, wchar_t* out) const;
    Result decodeGeneric(const unsigned char* src, size_t n, bool final, wchar_t* out);

    Kind kind;
    std::unique_ptr<wxCSConv> converter;  // the toolkit's converter, for Kind::generic
    int32_t byteTable[256];               // single-byte code points; -1: no character
};
