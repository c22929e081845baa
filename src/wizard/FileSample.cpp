#include "wizard/FileSample.h"

#include "model/RegularFile.h"
#include "model/TextDecoder.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <vector>

bool decodeSampleBytes(const char* bytes, size_t n, const wxString& charsetName, wxString& text)
{
    if (n == 0)
        return false;
    // The decoder the readers use, so that a sample passes exactly when the run could
    // read those bytes: it stops at the first byte sequence that is no text, and one
    // decode of all n bytes gives the longest prefix that decodes, and its text.
    TextDecoder decoder(charsetName);
    std::vector<wchar_t> wide(decoder.maxChars(n) + 1);
    const auto* src = reinterpret_cast<const unsigned char*>(bytes);
    const TextDecoder::Result r = decoder.decode(src, n, true, wide.data());
    const size_t shortest = n < 6 ? n : (n > FileSample::maxDroppedBytes
                                             ? n - FileSample::maxDroppedBytes : 1);
    if (r.invalid && r.consumed < shortest)
        return false;
    if (r.produced == 0)
        return false;
    text = wxString(wide.data(), r.produced);
    return true;
}

wxString splitIntoRecords(const wxString& text, int recordLength)
{
    wxString result;
    const size_t length = static_cast<size_t>(recordLength);
    result.reserve(text.length() + 2 * (text.length() / length + 1));
    for (size_t pos = 0; pos < text.length(); pos += length)
    {
        wxString piece = text.Mid(pos, length);
        piece.Replace("\n", ".");
        piece.Replace("\r", ".");
        result += piece;
        result += "\r\n";
    }
    return result;
}

FileSample readFileSample(const wxString& path, const wxString& charsetName, int64_t offset,
                          int recordLength)
{
    FileSample sample;
    wxLogNull quiet;  // the caller reports a file that cannot be opened
    wxFFile file;
    if (FILE* opened = path.empty() ? nullptr : openRegularFile(path))
        file.Attach(opened, path);
    if (!file.IsOpened())
    {
        sample.status = FileSample::Status::cannotOpen;
        return sample;
    }
    if (offset > 0 && !file.Seek(static_cast<wxFileOffset>(offset), wxFromStart))
    {
        sample.status = FileSample::Status::seekFailed;
        return sample;
    }
    std::vector<char> bytes(FileSample::maxBytes);
    const size_t n = file.Read(bytes.data(), bytes.size());
    if (n < bytes.size() && file.Error())
    {
        sample.status = FileSample::Status::cannotOpen;
        return sample;
    }
    if (n == 0)
        return sample;  // empty file, or the offset is at or after its end

    if (!decodeSampleBytes(bytes.data(), n, charsetName, sample.text))
    {
        sample.status = FileSample::Status::cannotDecode;
        return sample;
    }
    if (recordLength > 0)
        sample.text = splitIntoRecords(sample.text, recordLength);
    return sample;
}
