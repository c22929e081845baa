#pragma once

#include <cstdint>

#include <wx/string.h>
#include <wx/treebase.h>

#include "ibpp.h"

// One column of a user table as the metadata load found it; also the item data of a
// column item in the database tree.
class TableColumn : public wxTreeItemData
{
public:
    TableColumn() = default;
    TableColumn(const wxString& table, const wxString& column, int32_t length, bool isPrimaryKey,
                const wxString& typeText)
        : table(table), column(column), length(length), isPrimaryKey(isPrimaryKey), typeText(typeText)
    {
    }
    TableColumn(const TableColumn& other) = default;
    TableColumn& operator=(const TableColumn& other) = default;

    // By table (character codes), then key columns first, then by column name.
    bool operator<(const TableColumn& other) const;

    wxString table;
    wxString column;
    int32_t length = 0;  // characters, for CHAR and VARCHAR only
    bool isPrimaryKey = false;
    wxString typeText;   // e.g. "varchar(40) NOT NULL"
};

// A SMALLINT column of a metadata query; Firebird 3 leaves sub type, length and
// precision NULL for some types, and NULL reads as 0, which every rule of sqlTypeName
// handles.
int16_t smallintOrZero(const IBPP::Statement& st, int column);

// SQL type text from the type fields of RDB$FIELDS; "" for a type it does not know.
wxString sqlTypeName(int16_t type, int16_t scale, int16_t precision, int16_t subType,
                     int16_t charLength);
