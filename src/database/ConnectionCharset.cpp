#include "database/ConnectionCharset.h"

#include <wx/fontmap.h>
#include <wx/strconv.h>

ConnectionCharset::ConnectionCharset() = default;
ConnectionCharset::~ConnectionCharset() = default;

const wxMBConv& ConnectionCharset::getConverter() const
{
    if (converter)
        return *converter;
    return *wxConvCurrent;
}

wxString mapFirebirdCharset(const wxString& name)
{
    wxString s = name.Upper();
    s.Trim(true).Trim(false);
    if (s.empty())
        return "NONE";
    if (s.StartsWith("WIN12"))
        return "CP12" + s.Mid(5);
    if (s.StartsWith("ISO8859_"))
        return "ISO-8859-" + s.Mid(8);
    if (s == "UTF8" || s == "UNICODE_FSS")
        return "UTF-8";
    return s;
}

void setConnectionCharset(ConnectionCharset& charset, const wxString& name)
{
    if (name == charset.name)
        return;
    charset.converter.reset();
    charset.utf8 = false;
    charset.name = name;
    wxFontEncoding enc = wxFontMapperBase::Get()->CharsetToEncoding(mapFirebirdCharset(name), false);
    if (enc == wxFONTENCODING_SYSTEM || enc == wxFONTENCODING_DEFAULT)
        return;
    if (enc == wxFONTENCODING_UTF8)
    {
        // The toolkit's own UTF-8 converter does what the general one does for UTF-8 at
        // a fraction of its cost, and every character value of a run passes through it.
        charset.converter = std::make_unique<wxMBConvUTF8>();
        charset.utf8 = true;
        return;
    }
    auto conv = std::make_unique<wxCSConv>(enc);
    // An encoding the toolkit names but cannot convert would turn every value into "".
    if (conv->IsOk())
        charset.converter = std::move(conv);
}
