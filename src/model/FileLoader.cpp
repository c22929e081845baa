#include "model/FileLoader.h"

#include "model/InputRefusal.h"
#include "model/MessageHandler.h"

#include <wx/intl.h>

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

FileLoader::FileLoader(const wxString& path, const wxString& charsetName)
    : decoder(charsetName), charsetName(charsetName), buffer(defaultBlockSize + carryRoom),
      warningHandler(warnThroughHandler)
{
    // A named pipe would keep the open waiting for a writer: such a file stays
    // unopened, like one that is missing.
    if (nonRegularFileRefusal(path).empty())
        file.Open(path, "rb");
    if (file.IsOpened())
    {
        wxFileOffset length = file.Length();
        fileSize = length > 0 ? static_cast<int64_t>(length) : 0;
    }
}

FileLoader::~FileLoader() = default;

void FileLoader::setBlockSize(size_t size)
{
    blockSize = size > 0 ? size : 1;
    buffer.resize(blockSize + carryRoom);
}

void FileLoader::seekTo(int64_t offset)
{
    if (file.IsOpened() && file.Seek(static_cast<wxFileOffset>(offset)))
        filePosition = offset;
}

void FileLoader::skipByteOrderMark()
{
    if (!file.IsOpened() || !decoder.isUtf8())
        return;
    unsigned char head[3] = {0, 0, 0};
    size_t n = file.Read(head, 3);
    if (n == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        filePosition += 3;
    else
        file.Seek(static_cast<wxFileOffset>(filePosition));
}

void FileLoader::appendField(Record& record, const wchar_t* begin, size_t length)
{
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
        TextEnd end = failed ? TextEnd::decodingFailed
                             : moreData ? TextEnd::more : TextEnd::endOfInput;
        if (parseRecord(record, end))
        {
            record.resize(fields);
            return true;
        }
        if (failed)
        {
            warn();
            break;
        }
        if (!readBlock())
            break;
    }
    record.clear();
    fields = 0;
    return false;
}

bool FileLoader::readBlock()
{
    if (!file.IsOpened())
        return false;
    int64_t bufferOffset = filePosition - static_cast<int64_t>(carried);
    size_t n = file.Read(buffer.data() + carried, blockSize);
    filePosition += static_cast<int64_t>(n);
    moreData = n > 0 && filePosition < fileSize;
    size_t total = carried + n;
    if (total == 0)
        return false;

    // Give up the consumed text once it outweighs what is still pending, so that
    // the pending text stays small and the copying stays linear in the file size.
    if (pendingStart > 0 && pendingStart >= pendingText.size() - pendingStart)
    {
        pendingText.erase(0, pendingStart);
        pendingStart = 0;
    }
    size_t old = pendingText.size();
    pendingText.resize(old + decoder.maxChars(total));
    TextDecoder::Result r = decoder.decode(buffer.data(), total, !moreData, &pendingText[old]);
    pendingText.resize(old + r.produced);

    if (r.invalid)
    {
        failed = true;
        failureOffset = bufferOffset + static_cast<int64_t>(r.consumed);
        // The text before the bad bytes still yields its complete records.
        carried = 0;
        return true;
    }
    carried = total - r.consumed;
    if (carried > 0)
        std::memmove(buffer.data(), buffer.data() + r.consumed, carried);
    if (n == 0 && carried == 0 && r.produced == 0)
        return false;
    return true;
}

void FileLoader::warn()
{
    if (warned)
        return;
    warned = true;
    if (warningHandler)
        warningHandler(wxString::Format(
            _("Failed to convert data at offset %lld.\nIt seems that the input file is not "
              "encoded with %s encoding.\n\nPlease try with some other character set"),
            static_cast<long long>(failureOffset), charsetName));
}
