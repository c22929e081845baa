#pragma once

#include <wx/string.h>

#include <vector>

// Database identifiers for new tables and columns, made from input names: upper-case
// A-Z, digits, "_" and "$" kept, a blank becomes "_", anything else dropped; a name
// that does not begin with a letter gets the prefix "COL" in place of its first
// character; at most 31 characters.
//
//   makeDbIdentifierText("order date") == "ORDER_DATE"
//   makeDbIdentifierText("1st")        == "COLST"
//
// The identifier as the database stores it, without quotes.
wxString makeDbIdentifierText(const wxString& name);
// The same, passed through quoteName for use in a statement.
wxString makeDbIdentifier(const wxString& name);

// Identifiers for the new columns of one table, one for each input name in its order:
// makeDbIdentifierText's, except that one already given, or one in taken (the table's
// columns), gets a suffix "_2", "_3"... within the 31 characters, for names that the
// identifier makes alike ("order date" and "order_date", "Größe" and "Gre") would
// otherwise give the engine one column twice.
//
//   makeDistinctDbIdentifiers({"order date", "order_date"}) == {"ORDER_DATE", "ORDER_DATE_2"}
std::vector<wxString> makeDistinctDbIdentifiers(const std::vector<wxString>& names,
                                                const std::vector<wxString>& taken = {});
