#pragma once

#include <map>

#include <wx/string.h>

// The declared types of one table's NUMERIC and DECIMAL columns, for the record prompt
// of a value that such a column cannot take: the conversion reads the value as a
// double, and "DOUBLE" would name a type the column does not have. Read from the
// metadata the first time a name is asked for, so that a run without failures never
// reads it.
class ColumnTypeNames
{
public:
    // The type to name for a value of column in table that could not be converted:
    // the column's declared type ("NUMERIC(18,2)", "DECIMAL(9,3)") where it is a NUMERIC
    // or DECIMAL, otherwise conversionName, the name the conversion gave. Table and
    // column are written as the run's statements write them (quoted or not).
    wxString forFailedValue(const wxString& table, const wxString& column,
                            const wxString& conversionName);

private:
    void load(const wxString& table);

    bool loaded = false;
    wxString loadedTable;
    std::map<wxString, wxString> exactNumerics;  // by the name the metadata stores
};
