/*
 * Reads the column list of every user table from the engine's system tables and renders each
 * column's type fields as SQL type text. loadTableColumns runs metadataQuery in a read transaction
 * and reads each row's SMALLINT fields through smallintOrZero. It builds the type text with
 * sqlTypeName, adds NOT NULL, and appends a TableColumn. It then orders the list with operator<.
 * On an engine exception it returns false, and rows appended before the failure stay in columns.
 */
#include "database/TableColumn.h"

#include "database/DatabaseConnection.h"
#include "database/TextConversion.h"

#include <algorithm>

// Equal tables fall to key columns first; equal elements keep the query's order, since the caller
// uses stable_sort.
bool TableColumn::operator<(const TableColumn& other) const
{
    int byTable = table.compare(other.table);
    if (byTable != 0)
        return byTable < 0;
    if (isPrimaryKey != other.isPrimaryKey)
        return isPrimaryKey;
    return column.compare(other.column) < 0;
}

TextColumnRule TableColumn::textRule(const wxString& connectionCharset) const
{
    return TextColumnRule::forColumn(charsetId, connectionCharset);
}

uint32_t TableColumn::holds(const TextColumnRule& rule) const
{
    // A negative length counts as 0, and the rule's longestVarchar caps the result: a length of
    // 9000 under a cap of 8191 gives 8191.
    return std::min(uint32_t(std::max(length, int32_t(0))), rule.longestVarchar());
}

wxString sqlTypeName(int16_t type, int16_t scale, int16_t precision, int16_t subType,
                     int16_t charLength)
{
    // The engine stores the scale as a negative number, so scale -2 here gives numeric(15,2).
    if (type == 27 && scale < 0)
        return wxString::Format("numeric(15,%d)", -scale);
    if (type == 7 || type == 8 || type == 16)
    {
        // A NUMERIC or DECIMAL without decimals is stored as a smallint or an integer
        // too; its sub type and precision tell it apart.
        const bool declaredExact = (subType == 1 || subType == 2) && precision > 0;
        // Worked case: type 8 with scale -2, subType 1 and precision 9 skips these branches and
        // gives numeric(9,2).
        if (scale == 0 && type == 7 && !declaredExact)
            return "smallint";
        if (scale == 0 && type == 8 && !declaredExact)
            return "integer";
        if (scale == 0 && type == 16 && subType == 0)
            return "bigint";
        // Sub type 2 gives decimal and any other gives numeric; a precision outside 1 to 18 is
        // printed as 18.
        return wxString::Format("%s(%d,%d)", subType == 2 ? "decimal" : "numeric",
                                precision >= 1 && precision <= 18 ? precision : 18, -scale);
    }
    switch (type)
    {
    case 14: return wxString::Format("char(%d)", charLength);
    case 10: return "float";
    case 27: return "double precision";
    case 35: return "timestamp";
    case 37: return wxString::Format("varchar(%d)", charLength);
    case 261: return wxString::Format("blob sub_type %d", subType);
    case 12: return "date";
    case 13: return "time";
    case 40: return wxString::Format("CSTRING(%d)", charLength);
    case 23: return "BOOLEAN";
    default: return wxString();
    }
}

namespace
{
// Gives one row per stored column of a table that is neither a system table nor a view, and skips
// computed columns. The left joins leave column 3 non-null only for a primary key segment.
const char* const metadataQuery =
    "select rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME,                 i.RDB$FIELD_POSITION, "
    "f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE,                 f.RDB$FIELD_SCALE, "
    "f.RDB$CHARACTER_LENGTH,                 f.RDB$FIELD_PRECISION, rf.RDB$NULL_FLAG, "
    "f.RDB$NULL_FLAG, f.RDB$CHARACTER_SET_ID             from RDB$RELATIONS r             join RDB$RELATION_FIELDS rf "
    "on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME             join RDB$FIELDS f on "
    "rf.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME             left outer join "
    "RDB$RELATION_CONSTRAINTS c                 ON rf.RDB$RELATION_NAME = c.RDB$RELATION_NAME"
    "                 and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'             left outer join "
    "RDB$INDEX_SEGMENTS i                 on c.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
    "                 and i.RDB$FIELD_NAME = rf.RDB$FIELD_NAME             where "
    "(r.RDB$SYSTEM_FLAG is null or r.RDB$SYSTEM_FLAG = 0)             and f.RDB$COMPUTED_BLR "
    "is null and r.RDB$VIEW_BLR is null             order by 1,2";

// A NULL flag and a zero flag both count as not set.
bool flagSet(IBPP::Statement& st, int col)
{
    return !st->IsNull(col) && smallintOrZero(st, col) != 0;
}
} // namespace

int16_t smallintOrZero(const IBPP::Statement& st, int column)
{
    int16_t value = 0;
    // Get returns true for a NULL, which then reads as 0.
    if (st->Get(column, value))
        return 0;
    return value;
}

bool DatabaseConnection::loadTableColumns(std::vector<TableColumn>& columns)
{
    try
    {
        IBPP::Transaction tr = IBPP::TransactionFactory(activeDatabase, IBPP::amRead,
                                                        IBPP::ilConcurrency, IBPP::lrWait);
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(activeDatabase, tr);
        st->Prepare(metadataQuery);
        st->Execute();
        while (st->Fetch())
        {
            std::string table, column;
            st->Get(1, table);
            st->Get(2, column);
            int16_t type = smallintOrZero(st, 4);
            int16_t charLength = smallintOrZero(st, 7);
            // The arguments follow sqlTypeName's order: scale from column 6, precision from 8, sub
            // type from 5.
            wxString typeText = sqlTypeName(type, smallintOrZero(st, 6), smallintOrZero(st, 8),
                                            smallintOrZero(st, 5), charLength);
            // Either the column's own flag or its domain's flag makes it NOT NULL.
            if (flagSet(st, 9) || flagSet(st, 10))
                typeText += " NOT NULL";
            wxString tableName = toWxString(table);
            wxString columnName = toWxString(column);
            // The system tables pad names with trailing blanks, so only the right side is trimmed.
            tableName.Trim(true);
            columnName.Trim(true);
            // Only CHAR (14) and VARCHAR (37) carry a length and a character set; every other type
            // stores 0 for both.
            const bool text = type == 14 || type == 37;
            columns.emplace_back(tableName, columnName, text ? charLength : 0, !st->IsNull(3),
                                 typeText, text ? smallintOrZero(st, 11) : int16_t(0));
        }
        std::stable_sort(columns.begin(), columns.end());
        tr->Commit();
        return true;
    }
    catch (IBPP::Exception& e)
    {
        DatabaseConnection::reportEngineError(e);
        return false;
    }
}
