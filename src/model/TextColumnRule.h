#pragma once

#include <cstdint>

#include <wx/string.h>

// How a text column that the program proposes counts its length, and the longest VARCHAR
// it can be, by the character sets of the database (the column's) and of the connection.
// A column of a character set counts characters; one of NONE or OCTETS counts the bytes
// the connection sends it. Beyond the longest VARCHAR a text BLOB takes the values.
struct TextColumnRule
{
    // The column counts bytes (NONE, OCTETS), not characters.
    bool countsBytes = false;
    // The most bytes one character of the column's character set takes: a VARCHAR
    // holds at most 32,765 bytes.
    int columnBytesPerCharacter = 4;
    // What the connection sends: UTF-8, whose bytes are counted value by value where the
    // column counts bytes, or at most connectionBytesPerCharacter per character. A column
    // that counts characters gets them in the connection's bytes as well, which limits
    // its longest VARCHAR.
    bool utf8Connection = true;
    int connectionBytesPerCharacter = 1;

    // The longest VARCHAR in the column's units that the connection passes whole:
    // 8,191 for UTF8, and for a single-byte set over a UTF8 connection; 32,765 bytes for
    // NONE.
    uint32_t longestVarchar() const;

    // The rule for a column of the database's default character set, filled through a
    // connection of the other; a database character set that is not known (empty) is
    // taken at its narrowest: bytes counted, four to a character.
    static TextColumnRule forCharsets(const wxString& databaseCharset,
                                      const wxString& connectionCharset);
    // The rule for a column of the character set of that id (the engine's: 0 NONE,
    // 1 OCTETS), filled through a connection of the other.
    static TextColumnRule forColumn(int charsetId, const wxString& connectionCharset);
};

// The type that the program proposes for a text too long for a VARCHAR.
inline const wxChar textBlobType[] = wxS("blob sub_type text");

// The most bytes one character of a Firebird character set takes, by its name or its id
// (UTF8 4, UNICODE_FSS 3, the East Asian sets 2, others 1).
int firebirdBytesPerCharacter(const wxString& charsetName);
int firebirdBytesPerCharacter(int charsetId);
