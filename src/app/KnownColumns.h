#pragma once

#include <vector>

#include <wx/string.h>

class TableColumn;

// Questions to a known-columns list: the columns of the database taken before a
// statement that creates a table or column, so that the reload after it can tell what
// is new. A null list knows nothing.

// An entry's table equals name exactly.
bool containsTable(const std::vector<TableColumn>* columns, const wxString& name);
// One entry has exactly this table and column.
bool containsColumn(const std::vector<TableColumn>* columns, const wxString& table,
                    const wxString& column);
