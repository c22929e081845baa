#pragma once

#include <cstdint>

#include <wx/string.h>
#include <wx/treebase.h>

#include "ibpp.h"
#include "model/TextColumnRule.h"

// One column of a user table as the metadata load found it; also the item data of a
// column item in the database tree.
class TableColumn : public wxTreeItemData
{
public:
    TableColumn() = default;
    TableColumn(const wxString& table, const wxString& column, int32_t length, bool isPrimaryKey,
                const wxString& typeText, int16_t charsetId = 0)
        : table(table), column(column), length(length), isPrimaryKey(isPrimaryKey),
          typeText(typeText), charsetId(charsetId)
    {
    }
    TableColumn(const TableColumn& other) = default;
    TableColumn& operator=(const TableColumn& other) = default;

    // By table (character codes), then key columns first, then by column name.
    bool operator<(const TableColumn& other) const;

    // How this CHAR or VARCHAR column counts a value's length, filled through a
    // connection of connectionCharset: characters, or the bytes the connection sends for
    // a column of NONE or OCTETS.
    TextColumnRule textRule(const wxString& connectionCharset) const;
    // The longest value, in the units of rule (this column's), that the column takes:
    // its length, or less where the connection describes it shorter (a WIN1252
    // VARCHAR(9000) to a UTF8 connection as 8,191 characters).
    uint32_t holds(const TextColumnRule& rule) const;

    wxString table;
    wxString column;
    int32_t length = 0;  // characters, for CHAR and VARCHAR only
    bool isPrimaryKey = false;
    wxString typeText;   // e.g. "varchar(40) NOT NULL"
    int16_t charsetId = 0;  // the engine's id of its character set (0 NONE, 1 OCTETS)
};

// A SMALLINT column of a metadata query; Firebird 3 leaves sub type, length and
// precision NULL for some types, and NULL reads as 0, which every rule of sqlTypeName
// handles.
int16_t smallintOrZero(const IBPP::Statement& st, int column);

// SQL type text from the type fields of RDB$FIELDS; "" for a type it does not know.
wxString sqlTypeName(int16_t type, int16_t scale, int16_t precision, int16_t subType,
                     int16_t charLength);
