#pragma once

#include <wx/string.h>

#include <cstdint>

// The beginning of an input file as the setup wizard shows it: at most 40,000 bytes
// from an offset, decoded in the file's character set and, for fixed-length records,
// cut into one line per record. Reads nothing beyond those bytes, so a sample of a
// huge file costs no more than one of a small file.
struct FileSample
{
    enum class Status
    {
        ok,           // text holds the sample (empty for an empty file or past its end)
        cannotOpen,   // the file cannot be opened
        seekFailed,   // the offset cannot be reached
        cannotDecode  // no prefix of the bytes read is text in the character set
    };

    static constexpr size_t maxBytes = 40000;
    // A character cut by the byte limit takes at most this many bytes with it.
    static constexpr size_t maxDroppedBytes = 7;

    Status status = Status::ok;
    wxString text;
};

// Reads the sample of path. A negative offset reads from the start; recordLength > 0
// cuts the text into records of that many characters, line breaks inside a record
// shown as ".", each record ended by CR LF.
FileSample readFileSample(const wxString& path, const wxString& charsetName, int64_t offset,
                          int recordLength);

// The longest prefix of bytes[0, n) that decodes in the character set, trying n bytes
// first and dropping up to maxDroppedBytes bytes (none when n < 6); false when none
// decodes to a non-empty text.
bool decodeSampleBytes(const char* bytes, size_t n, const wxString& charsetName, wxString& text);

// text cut into records of recordLength characters, CR and LF inside shown as ".",
// each record followed by CR LF.
wxString splitIntoRecords(const wxString& text, int recordLength);
