#include "database/ColumnTypeNames.h"

#include "database/ConnectionText.h"
#include "database/DatabaseConnection.h"
#include "database/TableColumn.h"
#include "database/TextConversion.h"

namespace
{
const char* const exactNumericsQuery =
    "select rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SCALE, f.RDB$FIELD_PRECISION,"
    " f.RDB$FIELD_SUB_TYPE from RDB$RELATION_FIELDS rf join RDB$FIELDS f"
    " on rf.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME where rf.RDB$RELATION_NAME = ?";

// The name as the metadata stores it: the engine keeps a quoted name as written and
// folds an unquoted one to upper case.
wxString storedName(const wxString& name)
{
    return quoteName(name).StartsWith("\"") ? name : name.Upper();
}
} // namespace

wxString ColumnTypeNames::forFailedValue(const wxString& table, const wxString& column,
                                         const wxString& conversionName)
{
    if (!loaded || loadedTable != table)
        load(table);
    const auto found = exactNumerics.find(storedName(column));
    return found != exactNumerics.end() ? found->second : conversionName;
}

void ColumnTypeNames::load(const wxString& table)
{
    loaded = true;
    loadedTable = table;
    exactNumerics.clear();
    std::string name;
    if (!toConnectionText(storedName(table), name))
        return;
    try
    {
        IBPP::Statement st = DatabaseConnection::getInstance().createStatement();
        st->Prepare(exactNumericsQuery);
        st->Set(1, name);
        st->Execute();
        while (st->Fetch())
        {
            std::string field;
            st->Get(1, field);
            const wxString type = sqlTypeName(smallintOrZero(st, 2), smallintOrZero(st, 3),
                                              smallintOrZero(st, 4), smallintOrZero(st, 5), 0);
            if (type.StartsWith("numeric") || type.StartsWith("decimal"))
                exactNumerics[toWxString(field).Trim(true)] = type.Upper();
        }
    }
    catch (const IBPP::Exception&)
    {
        // Without the metadata the prompt still names the conversion's type; a failing
        // connection shows itself in the run's next statement.
        exactNumerics.clear();
    }
}
