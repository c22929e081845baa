#include "model/RegularFile.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* openRegularFile(const wxString& path)
{
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        wxLogSysError(_("can't open file '%s'"), path);
        return nullptr;
    }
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
