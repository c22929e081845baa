#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "ibpp.h"

class ColumnTypeNames;
class NodeData;
struct DroppedDecimals;

// The table whose columns a run binds values for, so that the decimal-digits warning
// can name a NUMERIC or DECIMAL column's declared type ("NUMERIC(18,2)"); the names
// are read from the metadata only when such a warning is worded.
struct BoundTable
{
    const wxString& name;
    ColumnTypeNames& typeNames;
};

// Binds one text of the input to one parameter of a prepared statement, converted by
// the parameter's type and scale and by the options of the node the value belongs to
// (trim, empty as NULL, date/time formats, decimal separator). A link to a master
// column converts with the options of the node it takes its value from.
//
// Numbers may have white space before them, but nothing after them unless the node
// trims its values. An integer column takes the number a text names exactly, whatever
// its form ("+12", "1.2e1"); decimals it cannot hold are dropped with a warning. So
// are the decimals beyond a NUMERIC's or DECIMAL's scale (rounded half away from zero,
// as the engine rounds them), but a number other than zero that would be stored as
// zero is not convertible, and trailing zeros are no digits lost. A date
// or time is read by the node's format, and only white space may follow it (or a
// fraction of the seconds it ends with). A BOOLEAN takes "true" or "false" in any case,
// as the engine reads a text.
//
// True when the parameter was bound (to a value or to NULL). False, with the name of
// the target type in typeName ("STRING", "BLOB", "DATE", "TIME", "TIMESTAMP",
// "INTEGER (16bit)", "INTEGER (32bit)", "INTEGER (64bit)", "FLOAT", "DOUBLE",
// "BOOLEAN"), when the
// text cannot be stored exactly as a value of the parameter: not a number or date by
// the node's options, out of the column's range, or characters the connection
// character set cannot hold. The parameter is then left as it was.
//
// warn: show the decimal-digits warning when decimals are dropped; false when the
// same value was already bound (and warned about) for another statement. table: the
// statement's table, which names a scaled column's type in the warning.
//
// An array parameter throws StopImportException; errors of the database layer raised
// while binding pass through.
bool setParameterFromText(const IBPP::Statement& statement, const wxString& text,
                          const NodeData* node, int parameter, wxString& typeName,
                          bool warn = true, BoundTable* table = nullptr);

// A run prepares its statements with these, so that a column of a type that no
// conversion here handles (one of a later engine, say) stops the run before its first
// record with one message naming the column and its type: they throw FRError.
// Parameter n (from 1) of statement stands for column columnNames[n - 1] of table;
// parameters beyond the list are not checked. The result columns of a SELECT are named
// by the statement itself.
void requireConvertibleParameters(const IBPP::Statement& statement, const wxString& table,
                                  const std::vector<wxString>& columnNames);
void requireConvertibleColumns(const IBPP::Statement& statement, const wxString& table);

// The name of a parameter or column type that conversion failures report (see above);
// scaled integer types report "DOUBLE".
wxString conversionTypeName(IBPP::SDT type, int scale);

// The decimal-digits warning, through the installed record prompt, for a value that an
// integer or scaled column takes only in part (see DroppedDecimals). columnType names a
// scaled column's declared type ("NUMERIC(18,2)"); empty, it is named by its scale. An
// import gives it before it binds such a value, a comparison before it compares one,
// so that nothing is written from it unwarned.
void warnDecimalDigitsLost(const DroppedDecimals& dropped, const NodeData* node,
                           const wxString& columnType);

// The declared type of node's column in table, for the warning of a scaled column
// (empty when the metadata does not name it).
wxString scaledColumnType(BoundTable* table, const NodeData* node);

// "Do not show this warning again" of the decimal-digits warning in the program's
// default record prompt; for the rest of the program's run. The warning itself goes to
// the installed record prompt (RecordWarningKind::decimalDigitsLost).
bool isDecimalDigitsLostWarningHidden();
void setDecimalDigitsLostWarningHidden(bool hidden);
