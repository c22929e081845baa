#pragma once

#include "model/InputAnalysis.h"

#include <wx/wfstream.h>

#include <cstdint>
#include <memory>

class Progress;

// A file input stream that reports how far a reader (the XML document loader) has
// got, ends the reading when the user cancels the progress window, and counts the
// start tags that pass through it: the number of less-than signs not followed by a
// slash, which estimates the number of elements for the analysis that follows
// (comments, processing instructions and declarations count too). A file that cannot
// be opened shows only in IsOk(): the reader says so in its own words.
class MonitoredStream : public wxFileInputStream
{
public:
    explicit MonitoredStream(const wxString& path);
    ~MonitoredStream() override;

    // Reports to progress (not owned; null: none) from now on, along the file's size.
    void setProgress(Progress* progress);

    int64_t getStartTagCount() const { return startTagCount; }
    // The user cancelled, and the stream then ended the reading with a read error.
    bool isCancelled() const { return cancelled; }

protected:
    // Reads on unless the user has cancelled: a refresh of the window is no reason to
    // deliver nothing.
    size_t OnSysRead(void* buffer, size_t size) override;

private:
    std::unique_ptr<ScaledProgress> gauge;
    int64_t totalSize = 0;
    int64_t bytesRequested = 0;
    int64_t startTagCount = 0;
    bool cancelled = false;
};
