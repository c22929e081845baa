#pragma once

#include <wx/string.h>

#include "ibpp.h"

class NodeData;

// How the text of an input value is read as a database value; shared by the import's
// binding of parameters and the comparison's rows, so that both read a text alike.

// The node whose options (trim, empty as NULL, formats, decimal separator) apply to a
// value of node: a link converts with those of the node it takes its value from. Null
// only for a null node.
const NodeData* conversionOptions(const NodeData* node);

// The part of an input value that a run converts, and whether the value stands for
// NULL, by the options of its node: blanks are cut off both ends when the node trims
// its values, and what is left stands for NULL when it is empty and the node treats
// empty values as NULL. For a binary BLOB column (blob) both happen whatever the options
// say. [begin, end) is narrowed to the part converted; true when it stands for NULL.
bool cutInputValue(const wxChar*& begin, const wxChar*& end, const NodeData& options, bool blob);
// The same rule for a column of type `type` and blob subtype `subtype` (options are the
// node's, see conversionOptions): a text BLOB (subtype 1) keeps blanks as a VARCHAR
// does. Any other empty or blank value goes to the column's conversion as it is, which
// refuses it unless the column holds text. An import binds, and a comparison reads,
// every value through this rule.
bool isNullInput(IBPP::SDT type, int subtype, const NodeData* options, const wxChar*& begin,
                 const wxChar*& end);
// The same for a whole text, trimmed in place where the rule trims it.
bool isNullInput(IBPP::SDT type, int subtype, const NodeData* options, wxString& text);

// Reads a date (type sdDate), time (sdTime) or timestamp (sdTimestamp) with the date,
// time or timestamp format of options, as readDateTimeValue reads it (the analysis
// tests its date and time candidates with that too): two-digit years up to 20 are
// 20xx; only white space may follow what the format reads, and seconds may go on with
// a fraction (kept to ten-thousandths). Only the parts of the type are set. False when
// the text does not match the format, goes on with anything else (a zero character
// too), or gives a value the database cannot hold (year 0, a leap second).
bool readDateTime(IBPP::SDT type, const wxString& text, const NodeData* options,
                  IBPP::Date& date, IBPP::Time& time);

// Reads a BOOLEAN as the database engine reads a text: "true" or "false" in any case,
// with white space around it allowed. False for any other text ("1", "yes", "").
bool readBoolean(const wxChar* begin, const wxChar* end, bool& value);
bool readBoolean(const wxString& text, bool& value);
