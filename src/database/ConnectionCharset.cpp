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
