#include "database/ConnectionText.h"

#include <cstdint>

#include <wx/strconv.h>

#include "database/ConnectionCharset.h"
#include "database/DatabaseConnection.h"
#include "database/TextConversion.h"

namespace
{
// Strict UTF-8 of [p, end): false for a code point that UTF-8 cannot carry (a lone
// surrogate, beyond U+10FFFF), as the toolkit's strict converter decides, and for a zero
// character; but without its two passes and its buffer of its own: UTF8 is the usual
// connection character set and this runs for every character value of a run.
bool encodeUtf8(const wxChar* p, const wxChar* end, std::string& out)
{
    out.clear();
    for (; p != end; ++p)
    {
        uint32_t c = uint32_t(*p);
        if (c == 0)
            return false;
        if (sizeof(wxChar) == 2 && c >= 0xD800 && c <= 0xDBFF && p + 1 != end
            && uint32_t(p[1]) >= 0xDC00 && uint32_t(p[1]) <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(p[1]) - 0xDC00);
            ++p;
        }
        else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return false;
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
        {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return true;
}
} // namespace

const wxMBConv& connectionConverter()
{
    return DatabaseConnection::getInstance().getConnectionCharset().getConverter();
}

bool toConnectionText(const wxChar* begin, const wxChar* end, std::string& bytes)
{
    const ConnectionCharset& charset = DatabaseConnection::getInstance().getConnectionCharset();
    if (charset.isUtf8())
        return encodeUtf8(begin, end, bytes);
    return convertToStdString(wxString(begin, end), &charset.getConverter(), bytes);
}

bool toConnectionText(const wxString& text, std::string& bytes)
{
    return toConnectionText(text.wx_str(), text.wx_str() + text.length(), bytes);
}

wxString fromConnectionText(const std::string& bytes)
{
    if (bytes.empty())
        return wxString();
    wxString text = toWxString(bytes, &connectionConverter());
    if (text.empty() && bytes[0] != '\0')
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}
