/*
 * Both checks scan the list in full, comparing names exactly, so case matters. A null list answers
 * false to both.
 */
#include "app/KnownColumns.h"

#include <algorithm>

#include "database/TableColumn.h"

bool containsTable(const std::vector<TableColumn>* columns, const wxString& name)
{
    return columns
        && std::any_of(columns->begin(), columns->end(),
                       [&](const TableColumn& c) { return c.table == name; });
}

bool containsColumn(const std::vector<TableColumn>* columns, const wxString& table,
                    const wxString& column)
{
    return columns
        && std::any_of(columns->begin(), columns->end(), [&](const TableColumn& c) {
               return c.table == table && c.column == column;
           });
}
