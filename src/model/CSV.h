#pragma once

#include "model/FileLoader.h"

#include <string>

// Reader of delimited text: fields split by a delimiter, records by a given
// separator or, when none is given, by CR LF, LF or CR alone. A field that starts
// with the text qualifier runs to the closing qualifier and may hold delimiters,
// line breaks and the qualifier written twice; one that the file never closes ends
// the pass as a failure (FileLoader::Failure::unclosedQuote). The scan of an
// unfinished field resumes where it stopped when the next block arrives.
class CSV : public FileLoader
{
public:
    // An empty delimiter makes every record one field; an empty qualifier means
    // none; an empty separator means detection.
    CSV(const wxString& path, const wxString& charsetName, const wxString& delimiter,
        const wxString& qualifier, const wxString& recordSeparator);

protected:
    bool parseRecord(Record& record, TextEnd end) override;

private:
    // Length of the record separator at i, 0 when none starts there.
    size_t separatorAt(const wchar_t* t, size_t len, size_t i) const;
    static bool tokenAt(const std::wstring& token, const wchar_t* t, size_t len, size_t i);
    // Appends t[0, n) as a field with every doubled qualifier read as one.
    void appendUnquoted(Record& record, const wchar_t* t, size_t n);
    bool isSpecial(wchar_t c) const
    {
        return c == delimiterFirst || c == separatorFirst
            || (recordSeparator.empty() && (c == L'\r' || c == L'\n'));
    }

    std::wstring delimiter;
    std::wstring qualifier;
    std::wstring recordSeparator;
    wchar_t delimiterFirst;   // first character of each token, or a value that never matches
    wchar_t separatorFirst;
    size_t lookAhead;         // characters kept back from decisions while more text may come

    // Where the scan of the pending text stopped.
    size_t scanPosition = 0;
    bool inQualified = false;
};
