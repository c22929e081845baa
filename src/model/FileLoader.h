#pragma once

#include "model/TextDecoder.h"

#include <wx/ffile.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Reads a CSV or fixed-width input file, in the character set that the user named,
// as a stream of records (lists of field texts). The file is read in blocks and
// decoded block by block; the text not yet cut into records is kept and handed to
// the subclass, which cuts the next record out of it. The analysis of the input and
// the record loop of a run read through the same readers, so both see the same
// records.
class FileLoader
{
public:
    // One record: its fields in file order.
    using Record = std::vector<wxString>;
    // Shows a warning to the user; by default through the installed MessageHandler.
    using WarningHandler = std::function<void(const wxString& message)>;

    static constexpr size_t defaultBlockSize = 1024;

    // Opens the file for reading; never throws. A file that cannot be opened shows
    // only in isOpened(), without a word to the user (the caller says why); so does a
    // path that is not a regular file (a named pipe, say), which is let go at once,
    // before anything waits on it or reads it.
    FileLoader(const wxString& path, const wxString& charsetName);
    virtual ~FileLoader();

    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    bool isOpened() const { return file.IsOpened(); }
    // The path the reader was made for, opened or not.
    const wxString& getPath() const { return path; }
    // Size of the file in bytes, taken at opening; 0 when it could not be opened.
    int64_t getFileSize() const { return fileSize; }
    // Byte position in the file up to which it has been read.
    int64_t tell() const { return filePosition; }

    // What ended a pass before the end of the file.
    enum class Failure
    {
        none,
        undecodable,     // bytes that are not text in the file's character set
        readError,       // the file could not be read on (or is shorter than it was)
        unclosedQuote    // a text qualifier that opens a field and is never closed
    };

    // Replaces the list's contents by the next record. False at the end of the input,
    // and when the pass stops early (see Failure): the user is then warned (once),
    // and hasFailed() tells the caller that the file was not read to its end.
    // Records before the failure are delivered; the record it cuts is not. The list's
    // strings are reused from one record to the next, so pass the same list again.
    bool readRecord(Record& record);

    // The pass ended before the end of the file; the records read are not all of it.
    bool hasFailed() const { return failure != Failure::none; }
    Failure getFailure() const { return failure; }
    // File offset of the first byte that did not decode, or where reading failed
    // (valid when hasFailed(); not for an unclosed quote).
    int64_t getFailureOffset() const { return failureOffset; }
    // The data record that the failure cut, or in which the unclosed quote began,
    // counted from 1 as the runs count records: the line of column names is not
    // counted, and is record 0 when the failure is in it. Valid once readRecord has
    // returned false.
    int64_t getFailureRecord() const { return failureRecord - (namesFirst ? 1 : 0); }
    // Names what stopped the pass, for the user: the character set and the byte
    // offset, the read error, or the record of the unclosed quote, each with the data
    // record (or the line of column names) it is in. Empty while nothing failed.
    wxString describeFailure() const;

    // The file's first record holds the column names: the records that failures name
    // are then counted from the one after it.
    void setNamesInFirstRecord(bool names) { namesFirst = names; }
    void setWarningHandler(WarningHandler handler) { warningHandler = std::move(handler); }
    // Bytes read per block; only before the first read (tests use small blocks to
    // put block boundaries where they want them).
    void setBlockSize(size_t size);

protected:
    // What follows the pending text.
    enum class TextEnd
    {
        more,          // more text may come: decide nothing that it could change
        endOfInput,    // nothing: the end of the text ends the last record
        cutShort       // the read stopped (bytes that do not decode, a read error): the
                       // record it cut is not complete
    };

    // Cuts the next record out of the pending text (text(), textLength()), appending
    // its fields with appendField/newField and giving up what it has cut with
    // consume(). True when a record is complete. False when more text is needed, or,
    // when no more text comes, when no record is left; fields appended before false
    // stay and the record continues on the next call.
    virtual bool parseRecord(Record& record, TextEnd end) = 0;

    const wchar_t* text() const { return pendingText.data() + pendingStart; }
    size_t textLength() const { return pendingText.size() - pendingStart; }
    void consume(size_t n) { pendingStart += n; }

    // Appends a field with the given text, reusing the list's string where it can.
    void appendField(Record& record, const wchar_t* begin, size_t length);
    // Appends an empty field and returns it for the subclass to fill.
    wxString& newField(Record& record);
    size_t fieldCount() const { return fields; }

    // Positions the file at a byte offset (records start there).
    void seekTo(int64_t offset);
    // Ends the pass: the text cannot be cut into records any further. The subclass
    // then returns false from parseRecord.
    void stopOnUnclosedQuote() { failure = Failure::unclosedQuote; }

    // Steps over a UTF-8 byte-order mark at the current position (at the start of the
    // file): it is no text, and left in place it would become part of the first field.
    void skipByteOrderMark();

private:
    // Reads and decodes the next block; false when nothing more can be read.
    bool readBlock();
    // Where the failure is, for describeFailure: "data record N of the file", or the
    // line of column names.
    wxString failurePlace() const;
    void warn();

    int64_t fileSize = 0;
    int64_t filePosition = 0;
    std::wstring pendingText;  // decoded text; what precedes pendingStart is consumed
    size_t pendingStart = 0;
    bool moreData = true;
    wxString path;
    wxFFile file;
    TextDecoder decoder;
    wxString charsetName;
    std::vector<unsigned char> buffer;
    size_t blockSize = defaultBlockSize;
    size_t carried = 0;  // undecoded bytes kept at the front of the buffer
    size_t fields = 0;   // fields of the record being built
    Failure failure = Failure::none;
    bool warned = false;
    int64_t failureOffset = 0;
    int64_t failureRecord = 0;  // counted with the line of column names
    int64_t recordsRead = 0;
    bool namesFirst = false;
    int readErrorNumber = 0;  // errno of a failed read; 0 for a file that shrank
    WarningHandler warningHandler;
};
