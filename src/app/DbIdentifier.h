#pragma once

#include <wx/string.h>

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
