/*
 * Turns a file into records for a subclass's parseRecord. readRecord asks the subclass to cut a
 * record from the pending decoded text and, when it cannot, calls readBlock for more. readBlock
 * reads a block behind any undecoded bytes carried from the previous block, decodes them onto the
 * pending text, and records a failure for bytes that do not decode, a read error, or a file
 * shorter than its size at opening. The TextEnd given to parseRecord follows from that state:
 * cutShort after a failure, more while bytes remain, endOfInput otherwise. After a failure,
 * readRecord stops and the user is warned once.
 */
#include "model/FileLoader.h"

#include "model/MessageHandler.h"
#include "model/RegularFile.h"

#include "database/TextConversion.h"

#include <wx/intl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
// Room for a character that a block boundary cut, carried into the next block.
constexpr size_t carryRoom = 16;

void warnThroughHandler(const wxString& message)
{
    messageHandler().show(MessageHandler::Severity::warning, _("Warning"), message);
}
} // namespace

// The buffer holds a block plus carryRoom, so bytes carried from the previous block still leave
// room for a full block read; fileSize is taken once here, and readBlock compares positions
// against it to notice a file that shrank.
FileLoader::FileLoader(const wxString& path, const wxString& charsetName)
    : path(path), decoder(charsetName), charsetName(charsetName), buffer(defaultBlockSize + carryRoom),
      warningHandler(warnThroughHandler)
{
    if (FILE* opened = openRegularFile(path))
        file.Attach(opened, path);
    if (file.IsOpened())
    {
        wxFileOffset length = file.Length();
        // A negative length, which Length returns on error, counts as an empty file.
        fileSize = length > 0 ? static_cast<int64_t>(length) : 0;
    }
}

FileLoader::~FileLoader() = default;

void FileLoader::setBlockSize(size_t size)
{
    // A size of 0 would make every read return nothing, so it is raised to 1.
    blockSize = size > 0 ? size : 1;
    buffer.resize(blockSize + carryRoom);
}

void FileLoader::seekTo(int64_t offset)
{
    // filePosition moves only when the seek succeeds, so offsets reported later keep matching
    // where the file really stands.
    if (file.IsOpened() && file.Seek(static_cast<wxFileOffset>(offset)))
        filePosition = offset;
}

void FileLoader::skipByteOrderMark()
{
    // Only a UTF-8 decoder looks for the mark; in any other character set the first bytes are
    // text.
    if (!file.IsOpened() || !decoder.isUtf8())
        return;
    unsigned char head[3] = {0, 0, 0};
    size_t n = file.Read(head, 3);
    // With the three mark bytes the file already stands after them and filePosition catches up;
    // otherwise, a shorter file included, the file is sought back so the bytes are read again as
    // text.
    if (n == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        filePosition += 3;
    else
        file.Seek(static_cast<wxFileOffset>(filePosition));
}

void FileLoader::appendField(Record& record, const wchar_t* begin, size_t length)
{
    // fields counts the fields of the current record; strings beyond it are left from the previous
    // record and are overwritten in place, and readRecord trims the list to fields at the end.
    if (fields < record.size())
        record[fields].assign(begin, length);
    else
        record.emplace_back(begin, length);
    ++fields;
}

wxString& FileLoader::newField(Record& record)
{
    if (fields < record.size())
        record[fields].clear();
    else
        record.emplace_back();
    return record[fields++];
}

bool FileLoader::readRecord(Record& record)
{
    fields = 0;
    for (;;)
    {
        // Computed on each pass, because readBlock may have set a failure or cleared moreData
        // since the last one.
        TextEnd end = hasFailed() ? TextEnd::cutShort
                                  : moreData ? TextEnd::more : TextEnd::endOfInput;
        if (parseRecord(record, end))
        {
            // Drops the strings left over from a longer previous record.
            record.resize(fields);
            ++recordsRead;
            return true;
        }
        if (hasFailed())
        {
            // Only the first failure's record is kept; recordsRead + 1 is the record being cut,
            // counted with the names line: after 4 records, the failure is in record 5.
            if (failureRecord == 0)
                failureRecord = recordsRead + 1;
            warn();
            break;
        }
        if (!readBlock())
            break;
    }
    // On the end or a failure the list is emptied, so no partial record reaches the caller.
    record.clear();
    fields = 0;
    return false;
}

bool FileLoader::readBlock()
{
    if (!file.IsOpened())
        return false;
    // buffer[0] holds the carried bytes that precede filePosition, so bufferOffset is its file
    // offset: 2 carried bytes at position 1024 give 1022.
    int64_t bufferOffset = filePosition - static_cast<int64_t>(carried);
    // Read directly rather than through wxFFile::Read, which logs a failure as a box of
    // its own; a failed read is reported with the rest of what stopped the pass.
    errno = 0;
    size_t n = std::fread(buffer.data() + carried, 1, blockSize, file.fp());
    // errno was cleared before the read so that no older error is taken for this one; EIO is used
    // when the stream's error flag is set but errno stayed 0.
    const int readError = (n < blockSize && std::ferror(file.fp())) ? (errno ? errno : EIO) : 0;
    filePosition += static_cast<int64_t>(n);
    // A short read of a regular file is its end; before the size the file had when the
    // pass began, the file has been cut while it was read.
    const bool stopped = readError != 0 || (n < blockSize && filePosition < fileSize);
    // When this is false the decoder is told it has the last bytes, unless the read stopped, in
    // which case the cut text is reported as a failure instead.
    moreData = n > 0 && filePosition < fileSize && !stopped;
    size_t total = carried + n;
    if (total == 0 && !stopped)
        return false;

    // Give up the consumed text once it outweighs what is still pending, so that
    // the pending text stays small and the copying stays linear in the file size.
    if (pendingStart > 0 && pendingStart >= pendingText.size() - pendingStart)
    {
        pendingText.erase(0, pendingStart);
        pendingStart = 0;
    }
    size_t old = pendingText.size();
    // maxChars reserves room for the most characters the bytes could decode to; the string is then
    // shrunk to what was produced.
    pendingText.resize(old + decoder.maxChars(total));
    TextDecoder::Result r =
        decoder.decode(buffer.data(), total, !moreData && !stopped, &pendingText[old]);
    pendingText.resize(old + r.produced);

    if (r.invalid)
    {
        failure = Failure::undecodable;
        // consumed counts the bytes decoded before the bad one, so this is the file offset of the
        // first bad byte: bufferOffset 1022 and 10 bytes consumed give 1032.
        failureOffset = bufferOffset + static_cast<int64_t>(r.consumed);
        // The text before the bad bytes still yields its complete records.
        carried = 0;
        return true;
    }
    if (stopped)
    {
        failure = Failure::readError;
        readErrorNumber = readError;
        failureOffset = filePosition;
        carried = 0;
        // True lets readRecord parse the text decoded from this block once more, now with
        // cutShort, before it stops.
        return true;
    }
    // Bytes the decoder held back, such as a character cut by the block end, move to the front
    // ahead of the next block.
    carried = total - r.consumed;
    if (carried > 0)
        std::memmove(buffer.data(), buffer.data() + r.consumed, carried);
    // Nothing read, nothing left over and nothing decoded: another call would change nothing.
    if (n == 0 && carried == 0 && r.produced == 0)
        return false;
    return true;
}

wxString FileLoader::failurePlace() const
{
    const long long record = getFailureRecord();
    // Record 0, once the names line is taken off the count, is the names line itself.
    if (record == 0)
        return _("the line of column names");
    return wxString::Format(_("data record %lld of the file"), record);
}

wxString FileLoader::describeFailure() const
{
    const long long offset = failureOffset;
    switch (failure)
    {
    case Failure::undecodable:
        return wxString::Format(
            _("The byte at offset %lld (in %s) is not text in the character set %s."), offset,
            failurePlace(), charsetName);
    case Failure::readError:
        // A zero error number means the file ended before the size it had at opening, not that a
        // read failed.
        if (readErrorNumber != 0)
            return wxString::Format(_("Reading the file failed at offset %lld (in %s): %s"),
                                    offset, failurePlace(),
                                    systemErrorText(readErrorNumber));
        return wxString::Format(
            _("The file ended at offset %lld (in %s), before the %lld bytes it had when the "
              "reading began."),
            offset, failurePlace(), static_cast<long long>(fileSize));
    case Failure::unclosedQuote:
        return wxString::Format(_("The text qualifier that opens a field in %s is never closed."),
                                failurePlace());
    case Failure::none:
        break;
    }
    return wxString();
}

void FileLoader::warn()
{
    // warned is set before the handler check, so even without a handler the loader never warns
    // twice.
    if (warned)
        return;
    warned = true;
    if (!warningHandler)
        return;
    // An undecodable file gets a message that advises another character set; every other failure
    // gets describeFailure's text.
    if (failure == Failure::undecodable)
        warningHandler(wxString::Format(
            _("Failed to convert data at offset %lld.\nIt seems that the input file is not "
              "encoded with %s encoding.\n\nPlease try with some other character set"),
            static_cast<long long>(failureOffset), charsetName));
    else
        warningHandler(describeFailure()
                       + _("\n\nThe records after this point have not been read."));
}
