/*
 * Tells whether a name is one of the reserved words by folding it to ASCII upper case and
 * binary-searching a fixed table kept in byte order; the same table is handed out as a list.
 */
#include "database/ReservedWords.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// The words Firebird 3 reserves, in the order of their bytes, so that a lookup can halve
// its way through them.
const char* const reservedWords[] = {
    "ADD", "ADMIN", "ALL", "ALTER", "AND", "ANY", "AS", "AT", "AVG", "BEGIN", "BETWEEN",
    "BIGINT", "BIT_LENGTH", "BLOB", "BOOLEAN", "BOTH", "BY", "CASE", "CAST", "CHAR",
    "CHARACTER", "CHARACTER_LENGTH", "CHAR_LENGTH", "CHECK", "CLOSE", "COLLATE", "COLUMN",
    "COMMIT", "CONNECT", "CONSTRAINT", "CORR", "COUNT", "COVAR_POP", "COVAR_SAMP",
    "CREATE", "CROSS", "CURRENT", "CURRENT_CONNECTION", "CURRENT_DATE", "CURRENT_ROLE",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_TRANSACTION", "CURRENT_USER", "CURSOR",
    "DATE", "DAY", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DELETING",
    "DETERMINISTIC", "DISCONNECT", "DISTINCT", "DOUBLE", "DROP", "ELSE", "END", "ESCAPE",
    "EXECUTE", "EXISTS", "EXTERNAL", "EXTRACT", "FALSE", "FETCH", "FILTER", "FLOAT", "FOR",
    "FOREIGN", "FROM", "FULL", "FUNCTION", "GDSCODE", "GLOBAL", "GRANT", "GROUP", "HAVING",
    "HOUR", "IN", "INDEX", "INNER", "INSENSITIVE", "INSERT", "INSERTING", "INT", "INTEGER",
    "INTO", "IS", "JOIN", "LEADING", "LEFT", "LIKE", "LOCALTIME", "LOCALTIMESTAMP", "LONG",
    "LOWER", "MAX", "MERGE", "MIN", "MINUTE", "MONTH", "NATIONAL", "NATURAL", "NCHAR",
    "NO", "NOT", "NULL", "NUMERIC", "OCTET_LENGTH", "OF", "OFFSET", "ON", "ONLY", "OPEN",
    "OR", "ORDER", "OUTER", "OVER", "PARAMETER", "PLAN", "POSITION", "POST_EVENT",
    "PRECISION", "PRIMARY", "PROCEDURE", "RDB$DB_KEY", "RDB$RECORD_VERSION", "REAL",
    "RECORD_VERSION", "RECREATE", "RECURSIVE", "REFERENCES", "REGR_AVGX", "REGR_AVGY",
    "REGR_COUNT", "REGR_INTERCEPT", "REGR_R2", "REGR_SLOPE", "REGR_SXX", "REGR_SXY",
    "REGR_SYY", "RELEASE", "RETURN", "RETURNING_VALUES", "RETURNS", "REVOKE", "RIGHT",
    "ROLLBACK", "ROW", "ROWS", "ROW_COUNT", "SAVEPOINT", "SCROLL", "SECOND", "SELECT",
    "SENSITIVE", "SET", "SIMILAR", "SMALLINT", "SOME", "SQLCODE", "SQLSTATE", "START",
    "STDDEV_POP", "STDDEV_SAMP", "SUM", "TABLE", "THEN", "TIME", "TIMESTAMP", "TO",
    "TRAILING", "TRIGGER", "TRIM", "TRUE", "UNION", "UNIQUE", "UNKNOWN", "UPDATE",
    "UPDATING", "UPPER", "USER", "USING", "VALUE", "VALUES", "VARCHAR", "VARIABLE",
    "VARYING", "VAR_POP", "VAR_SAMP", "VIEW", "WHEN", "WHERE", "WHILE", "WITH", "YEAR",
};

// strcmp order is used both to sort the table and to search it, so '_' sorts after every capital
// letter: CHARACTER, CHARACTER_LENGTH, CHAR_LENGTH. A word added out of this order can be missed
// by the search.
bool lessBytes(const char* a, const char* b)
{
    return std::strcmp(a, b) < 0;
}
} // namespace

bool isReservedWord(const wxString& name)
{
    // The words are plain ASCII; a name with any other character is none of them.
    std::string upper;
    upper.reserve(name.length());
    for (wxString::const_iterator it = name.begin(); it != name.end(); ++it)
    {
        const wxUniChar c = *it;
        // A NUL is refused because c_str() would end the search key at it, and the key would then
        // match only the part before it.
        if (!c.IsAscii() || c == 0)
            return false;
        const char ascii = char(c.GetValue());
        // Only a to z are raised; digits, '_' and '$' stay as they are, as in RDB$DB_KEY.
        upper += ascii >= 'a' && ascii <= 'z' ? char(ascii - 'a' + 'A') : ascii;
    }
    // Example: "select" becomes "SELECT" and is found, while "sélect" is refused at its second
    // letter.
    return std::binary_search(std::begin(reservedWords), std::end(reservedWords), upper.c_str(),
                              lessBytes);
}

std::vector<std::string> reservedWordList()
{
    // Each word is copied into its own string, in table order.
    return std::vector<std::string>(std::begin(reservedWords), std::end(reservedWords));
}
