#include "database/TextConversion.h"

#include "database/ReservedWords.h"
#include "model/Utf8Lead.h"

#include <cstdint>
#include <cstring>

#include <wx/strconv.h>

namespace
{
bool quoteNames = true;

const wxMBConv& pick(const wxMBConv* converter)
{
    return converter ? *converter : *wxConvCurrent;
}

const wxUniChar replacement(0xFFFD);

// The two variants of strerror_r: the GNU one returns its text, which need not be in the
// buffer; the POSIX one fills the buffer and returns 0.
[[maybe_unused]] const char* errorText(const char* text, const char*)
{
    return text;
}
[[maybe_unused]] const char* errorText(int result, const char* buffer)
{
    return result == 0 ? buffer : "unknown error";
}
} // namespace

bool convertToStdString(const wxString& text, const wxMBConv* converter, std::string& out)
{
    out.clear();
    if (text.empty())
        return true;
    // The conversion would end the value at it (see the header).
    if (text.find(wxUniChar(0)) != wxString::npos)
        return false;
    wxCharBuffer buf = text.mb_str(pick(converter));
    // A failed conversion still hands out a non-null buffer, of length 0.
    if (buf.length() == 0 || !buf.data())
        return false;
    out.assign(buf.data(), strnlen(buf.data(), buf.length()));
    return true;
}

std::string toStdString(const wxString& text, const wxMBConv* converter)
{
    std::string out;
    if (!convertToStdString(text, converter, out))
        out.clear();
    return out;
}

wxString toWxString(const char* text, size_t length, const wxMBConv* converter)
{
    if (!text || length == 0)
        return wxString();
    length = strnlen(text, length);
    if (length == 0)
        return wxString();
    return wxString(text, pick(converter), length);
}

wxString toWxString(const std::string& text, const wxMBConv* converter)
{
    return toWxString(text.data(), text.size(), converter);
}

wxString diagnosticText(const char* text, size_t length)
{
    wxString out;
    if (!text)
        return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* const end = p + length;
    while (p != end && *p != 0)
    {
        const unsigned char lead = *p++;
        if (lead < 0x80)
        {
            out += wxUniChar(uint32_t(lead));
            continue;
        }
        const Utf8Lead sequence = utf8Lead(lead);
        if (sequence.length == 0)
        {
            out += replacement;
            continue;
        }
        int more = sequence.length - 1;
        uint32_t c = sequence.bits;
        unsigned char low = sequence.low, high = sequence.high;
        // A sequence cut short is replaced as a whole; the byte that cut it starts the
        // next character.
        for (; more > 0 && p != end && *p >= low && *p <= high; --more, ++p)
        {
            c = (c << 6) | (*p & 0x3Fu);
            low = 0x80;
            high = 0xBF;
        }
        out += more == 0 ? wxUniChar(c) : replacement;
    }
    return out;
}

wxString diagnosticText(const char* text)
{
    return text ? diagnosticText(text, std::strlen(text)) : wxString();
}

wxString diagnosticText(const std::string& text)
{
    return diagnosticText(text.data(), text.size());
}

std::string diagnosticBytes(const wxString& text)
{
    wxString sound(text);
    for (wxString::iterator it = sound.begin(); it != sound.end(); ++it)
    {
        const uint32_t c = uint32_t((*it).GetValue());
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            *it = replacement;
    }
    return sound.utf8_string();
}

wxString systemErrorText(int error)
{
    char buffer[256] = "";
    return diagnosticText(errorText(strerror_r(error, buffer, sizeof buffer), buffer));
}

wxString quoteName(const wxString& identifier)
{
    // A reserved word written bare fails the whole statement, whatever the setting.
    if (!quoteNames && !isReservedWord(identifier))
        return identifier;
    wxString quoted(identifier);
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

void setQuoteNames(bool on)
{
    quoteNames = on;
}

bool getQuoteNames()
{
    return quoteNames;
}
