/*
 * Cuts fixed-width text into records for FileLoader: a fixed count of characters, or one line
 * each, which cutRecord splits at the ascending markers.
 */
#include "model/FlatFile.h"

#include <cwchar>

FlatFile::FlatFile(const wxString& path, const wxString& charsetName,
                   const std::set<int>& markers, int64_t startOffset, int recordLength)
    : FileLoader(path, charsetName), markers(markers.begin(), markers.end()),
      recordLength(recordLength)
{
    if (!isOpened())
        return;
    // A start offset skips the byte-order-mark check, which is meaningful only at the start of the
    // file.
    if (startOffset > 0)
        seekTo(startOffset);
    else
        skipByteOrderMark();
}

void FlatFile::cutRecord(Record& record, const wchar_t* t, size_t length)
{
    size_t start = 0;
    for (int marker : markers)
    {
        if (marker < 0)
            continue;
        size_t m = static_cast<size_t>(marker);
        // Markers past the end stop the cut, so a short record has fewer fields: markers 3 and 8
        // on a 5-character line give [0,3) and [3,5).
        if (m > length)
            break;
        appendField(record, t + start, m - start);
        start = m;
    }
    if (start < length)
        appendField(record, t + start, length - start);
}

bool FlatFile::parseRecord(Record& record, TextEnd end)
{
    const wchar_t* t = text();
    size_t len = textLength();
    if (recordLength > 0)
    {
        size_t length = static_cast<size_t>(recordLength);
        if (len < length)
            return false;  // at the end of the input, a shorter rest is no record
        cutRecord(record, t, length);
        consume(length);
        return true;
    }

    // searched keeps the scan from going again over text already found without a line feed when
    // more text arrives.
    const wchar_t* lf = std::wmemchr(t + searched, L'\n', len - searched);
    if (!lf)
    {
        searched = len;
        if (end != TextEnd::endOfInput || len == 0)
            return false;
        cutRecord(record, t, len);  // the last line, without a line end
        consume(len);
        searched = 0;
        return true;
    }
    size_t i = lf - t;
    // A carriage return before the line feed is not part of the record.
    size_t length = (i > 0 && t[i - 1] == L'\r') ? i - 1 : i;
    cutRecord(record, t, length);
    consume(i + 1);
    searched = 0;
    return true;
}
