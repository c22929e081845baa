#include "model/FileStamp.h"

#include <sys/stat.h>

FileStamp FileStamp::of(const wxString& path)
{
    FileStamp stamp;
    struct stat status;
    if (::stat(path.fn_str(), &status) != 0)
        return stamp;
    stamp.known = true;
    stamp.size = int64_t(status.st_size);
    stamp.modifiedSeconds = int64_t(status.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = int64_t(status.st_mtim.tv_nsec);
    return stamp;
}

bool FileStamp::sameAs(const FileStamp& other) const
{
    return known && other.known && size == other.size && modifiedSeconds == other.modifiedSeconds
           && modifiedNanoseconds == other.modifiedNanoseconds;
}
