#pragma once

#include <wx/string.h>

#include <cstdint>

// What tells one state of a file from another without reading it: which file it is
// (device and inode), its size, and the times its content and its status last changed
// (to the nanosecond where the file system keeps them). The modification time alone
// can be set back by whoever writes the file (cp -p, tar, touch -r); the status change
// time cannot, and a file put in the place of another is another inode. A stamp taken
// of a file that cannot be looked at (gone, say) is unknown, and an unknown stamp
// matches none, itself included: such a file is never taken for the one read before.
class FileStamp
{
public:
    // Unknown.
    FileStamp() = default;

    // The file at path as it is now, following symbolic links.
    static FileStamp of(const wxString& path);

    // Both known, of the same file with the same size and times.
    bool sameAs(const FileStamp& other) const;
    // Taken of a file that could be looked at.
    bool isKnown() const { return known; }

private:
    bool known = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;
};
