#include "model/TextColumnRule.h"

#include <algorithm>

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

namespace
{
// The character sets of more than one byte a character, by id and name; every other
// takes one.
struct WideCharset
{
    int id;
    const char* name;
    int bytes;
};
const WideCharset wideCharsets[] = {
    {3, "UNICODE_FSS", 3}, {4, "UTF8", 4},     {5, "SJIS_0208", 2}, {6, "EUCJ_0208", 2},
    {44, "KSC_5601", 2},   {56, "BIG_5", 2},   {57, "GB_2312", 2},  {67, "GBK", 2},
    {68, "CP943C", 2},     {69, "GB18030", 4},
};
} // namespace

int firebirdBytesPerCharacter(const wxString& charsetName)
{
    const wxString s = normalName(charsetName);
    for (const WideCharset& charset : wideCharsets)
        if (s == charset.name)
            return charset.bytes;
    return 1;
}

int firebirdBytesPerCharacter(int charsetId)
{
    for (const WideCharset& charset : wideCharsets)
        if (charsetId == charset.id)
            return charset.bytes;
    return 1;
}

uint32_t TextColumnRule::longestVarchar() const
{
    // A column that counts characters passes each of them through the connection in
    // its character set's bytes: the engine describes a WIN1252 VARCHAR(9000) to a UTF8
    // connection as 8,191 characters, and refuses a longer value. A column of NONE or
    // OCTETS takes the connection's bytes as they come.
    const int bytes = countsBytes ? columnBytesPerCharacter
                                  : std::max(columnBytesPerCharacter, connectionBytesPerCharacter);
    return longestVarcharBytes / uint32_t(bytes);
}

namespace
{
// The rule's connection part: what a connection of that character set sends.
TextColumnRule throughConnection(const wxString& connectionCharset)
{
    TextColumnRule rule;
    const wxString connection = normalName(connectionCharset);
    // A connection of NONE, or of a set without a converter of its own, sends the
    // program's default encoding, UTF-8.
    rule.utf8Connection = connection.empty() || connection == "NONE" || connection == "OCTETS"
                          || connection == "UTF8" || connection == "UNICODE_FSS";
    rule.connectionBytesPerCharacter = firebirdBytesPerCharacter(connection);
    return rule;
}
} // namespace

TextColumnRule TextColumnRule::forColumn(int charsetId, const wxString& connectionCharset)
{
    TextColumnRule rule = throughConnection(connectionCharset);
    rule.countsBytes = charsetId == 0 || charsetId == 1;
    rule.columnBytesPerCharacter = rule.countsBytes ? 1 : firebirdBytesPerCharacter(charsetId);
    return rule;
}

TextColumnRule TextColumnRule::forCharsets(const wxString& databaseCharset,
                                           const wxString& connectionCharset)
{
    TextColumnRule rule = throughConnection(connectionCharset);
    const wxString database = normalName(databaseCharset);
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
