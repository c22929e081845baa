#include "model/TextColumnRule.h"

namespace
{
// The longest VARCHAR the engine makes, in bytes.
const uint32_t longestVarcharBytes = 32765;

wxString normalName(const wxString& name)
{
    wxString s = name.Upper();
    s.Trim(true).Trim(false);
    return s;
}
} // namespace

int firebirdBytesPerCharacter(const wxString& charsetName)
{
    const wxString s = normalName(charsetName);
    if (s == "UTF8" || s == "GB18030")
        return 4;
    if (s == "UNICODE_FSS")
        return 3;
    static const char* const twoBytes[] = {"SJIS_0208", "EUCJ_0208", "KSC_5601", "BIG_5",
                                           "GB_2312",   "GBK",       "CP943C"};
    for (const char* name : twoBytes)
        if (s == name)
            return 2;
    return 1;
}

uint32_t TextColumnRule::longestVarchar() const
{
    return longestVarcharBytes / uint32_t(columnBytesPerCharacter);
}

TextColumnRule TextColumnRule::forCharsets(const wxString& databaseCharset,
                                           const wxString& connectionCharset)
{
    TextColumnRule rule;
    const wxString database = normalName(databaseCharset);
    const wxString connection = normalName(connectionCharset);
    // A connection of NONE, or of a set without a converter of its own, sends the
    // program's default encoding, UTF-8.
    const int connectionBytes = firebirdBytesPerCharacter(connection);
    rule.utf8Connection = connection.empty() || connection == "NONE" || connection == "OCTETS"
                          || connection == "UTF8" || connection == "UNICODE_FSS";
    rule.connectionBytesPerCharacter = connectionBytes;
    if (database == "NONE" || database == "OCTETS")
    {
        rule.countsBytes = true;
        rule.columnBytesPerCharacter = 1;
    }
    else if (database.empty())
    {
        rule.countsBytes = true;
        rule.columnBytesPerCharacter = 4;
    }
    else
        rule.columnBytesPerCharacter = firebirdBytesPerCharacter(database);
    return rule;
}
