#include "model/CharsetNames.h"

#include <wx/intl.h>
#include <wx/strconv.h>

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

wxString inputCharsetConverterName(const wxString& name)
{
    const wxString s = mapFirebirdCharset(name);
    // The database's names of the East Asian multi-byte character sets, each to the
    // converter that reads the same bytes.
    static const struct
    {
        const char* database;
        const char* converter;
    } eastAsian[] = {
        {"SJIS_0208", "SHIFT_JIS"}, {"EUCJ_0208", "EUC-JP"}, {"BIG_5", "BIG5"},
        {"GB_2312", "GB2312"},      {"KSC_5601", "EUC-KR"},
    };
    for (const auto& names : eastAsian)
        if (s == names.database)
            return names.converter;
    wxString number;
    if (s.StartsWith("DOS", &number) && !number.empty() && number.IsNumber())
        return "CP" + number;
    return s;
}

bool isKnownInputCharset(const wxString& name)
{
    const wxString converterName = inputCharsetConverterName(name);
    if (converterName == "UTF-8")
        return true;
    // The toolkit's converter falls back to ISO-8859-1 for a name it does not know,
    // and says so only through IsOk.
    return wxCSConv(converterName).IsOk();
}

wxString inputCharsetRefusal(const wxString& name)
{
    if (isKnownInputCharset(name))
        return wxString();
    return wxString::Format(_("The input file's character set \"%s\" is not known.\n\n"
                              "Please type a known name, such as UTF8, WIN1250 (or CP1250), "
                              "ISO8859_2 (or ISO-8859-2) or DOS866 (or CP866)."),
                            name);
}
