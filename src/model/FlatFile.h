#pragma once

#include "model/FileLoader.h"

#include <set>
#include <vector>

// Reader of fixed-width text: records of a fixed number of characters, or one per
// line, cut into fields at column marker positions (character positions within the
// record, counted from 0). The records may start at a byte offset into the file.
class FlatFile : public FileLoader
{
public:
    // A record length of 0 means one record per line.
    FlatFile(const wxString& path, const wxString& charsetName, const std::set<int>& markers,
             int64_t startOffset, int recordLength);

protected:
    bool parseRecord(Record& record, TextEnd end) override;

private:
    // Appends the fields of the record t[0, length).
    void cutRecord(Record& record, const wchar_t* t, size_t length);

    std::vector<int> markers;  // ascending
    int recordLength;
    size_t searched = 0;       // pending characters already searched for a line feed
};
