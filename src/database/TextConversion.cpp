#include "database/TextConversion.h"

#include "database/ReservedWords.h"

#include <cstring>

#include <wx/strconv.h>

namespace
{
bool quoteNames = true;

const wxMBConv& pick(const wxMBConv* converter)
{
    return converter ? *converter : *wxConvCurrent;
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
