#include "model/MonitoredStream.h"

#include <wx/file.h>
#include <wx/log.h>

#include <cstring>

namespace
{
// The file's descriptor, or -1. The toolkit's stream, opened by name, logs a file it
// cannot open, and its log shows a box of its own beside the program's.
int openQuietly(const wxString& path)
{
    wxLogNull quiet;
    wxFile file;
    file.Open(path);
    return file.Detach();
}
} // namespace

MonitoredStream::MonitoredStream(const wxString& path) : wxFileInputStream(openQuietly(path))
{
}

MonitoredStream::~MonitoredStream() = default;

void MonitoredStream::setProgress(Progress* progress)
{
    gauge.reset();
    if (!progress)
        return;
    const wxFileOffset length = GetLength();
    totalSize = length > 0 ? int64_t(length) : 0;
    gauge = std::make_unique<ScaledProgress>(*progress, totalSize);
}

size_t MonitoredStream::OnSysRead(void* buffer, size_t size)
{
    bytesRequested += int64_t(size);
    // The sink decides when its window is refreshed; asking it costs next to nothing.
    if (gauge && !gauge->moveTo(bytesRequested < totalSize ? bytesRequested : totalSize))
    {
        cancelled = true;
        m_lasterror = wxSTREAM_READ_ERROR;
        return 0;
    }
    const size_t delivered = wxFileInputStream::OnSysRead(buffer, size);
    const char* bytes = static_cast<const char*>(buffer);
    const char* end = bytes + delivered;
    for (const char* p = bytes; p < end;)
    {
        const char* lt = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
        if (!lt)
            break;
        // A less-than sign that ends this block counts: the next one is not looked at.
        if (lt + 1 == end || lt[1] != '/')
            ++startTagCount;
        p = lt + 1;
    }
    return delivered;
}
