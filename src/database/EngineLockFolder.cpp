#include "database/EngineLockFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool usable(const std::string& folder)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISDIR(info.st_mode) && ::access(folder.c_str(), R_OK | W_OK | X_OK) == 0;
}

// Makes the folder if it is missing; an existing one must be a folder of this user.
bool ownFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) == 0)
        return true;
    struct stat info;
    return errno == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid();
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}
} // namespace

std::string chooseEngineLockFolder(const std::string& sharedFolder, const std::string& home)
{
    const char* chosen = std::getenv("FIREBIRD_LOCK");
    if ((chosen && *chosen) || usable(sharedFolder) || home.empty())
        return "";
    // The program's own folder in the home folder, where its other files live too.
    const std::string programFolder = home + "/.quarnello";
    const std::string lockFolder = programFolder + "/firebird-lock";
    if (!ownFolder(programFolder) || !ownFolder(lockFolder))
        return "";
    ::setenv("FIREBIRD_LOCK", lockFolder.c_str(), 1);
    return lockFolder;
}

std::string chooseEngineLockFolder()
{
    return chooseEngineLockFolder("/tmp/firebird", homeFolder());
}
