#include "model/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool namesNonRegularFile(const wxString& path)
{
    struct stat named;
    return ::stat(path.fn_str(), &named) == 0 && !S_ISREG(named.st_mode);
}

FILE* openRegularFile(const wxString& path)
{
    // Opening a device can itself act on it: what is known by its name to be no
    // regular file is not opened at all.
    if (namesNonRegularFile(path))
        return nullptr;
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Reading goes on blocking, as from any file.
    struct stat status;
    const int flags = ::fcntl(fd, F_GETFL);
    FILE* opened = nullptr;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flags != -1
        && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        opened = ::fdopen(fd, "rb");
    if (!opened)
        ::close(fd);
    return opened;
}
