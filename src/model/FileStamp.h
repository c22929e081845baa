#pragma once

#include <wx/string.h>

#include <cstdint>

// What tells one state of a file from another without reading it: its size and the
// time it was last modified (to the nanosecond where the file system keeps it). A
// stamp taken of a file that cannot be looked at (gone, say) is unknown, and an
// unknown stamp matches none, itself included: such a file is never taken for the
// one read before.
class FileStamp
{
public:
    // Unknown.
    FileStamp() = default;

    // The file at path as it is now, following symbolic links.
    static FileStamp of(const wxString& path);

    // Both known, with the same size and modification time.
    bool sameAs(const FileStamp& other) const;

private:
    bool known = false;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
};
