/*
 * Fills a stamp from stat, following symbolic links, and compares two stamps field by field.
 */
#include "model/FileStamp.h"

#include <sys/stat.h>

FileStamp FileStamp::of(const wxString& path)
{
    FileStamp stamp;
    struct stat status;
    // A failing stat leaves the stamp unknown, and sameAs matches an unknown stamp with nothing.
    if (::stat(path.fn_str(), &status) != 0)
        return stamp;
    stamp.known = true;
    stamp.device = uint64_t(status.st_dev);
    stamp.inode = uint64_t(status.st_ino);
    stamp.size = int64_t(status.st_size);
    // st_mtim and st_ctim carry nanoseconds, so two changes within the same second still give
    // different stamps.
    stamp.modifiedSeconds = int64_t(status.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = int64_t(status.st_mtim.tv_nsec);
    stamp.changedSeconds = int64_t(status.st_ctim.tv_sec);
    stamp.changedNanoseconds = int64_t(status.st_ctim.tv_nsec);
    return stamp;
}

bool FileStamp::sameAs(const FileStamp& other) const
{
    return known && other.known && device == other.device && inode == other.inode
           && size == other.size && modifiedSeconds == other.modifiedSeconds
           && modifiedNanoseconds == other.modifiedNanoseconds
           && changedSeconds == other.changedSeconds
           && changedNanoseconds == other.changedNanoseconds;
}
