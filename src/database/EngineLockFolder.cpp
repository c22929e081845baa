/*
 * Decides at start-up whether the embedded Firebird engine gets a private lock folder in the
 * user's home, and otherwise what to tell the user. chooseEngineLockFolder checks FIREBIRD_LOCK,
 * then the shared folder, then the home, and asks for the ServerMode only when all three pass. It
 * then either sets FIREBIRD_LOCK to a folder it made itself or returns advice built by
 * sharedFolderAdvice.
 */
#include "database/EngineLockFolder.h"

#include "ibpp.h"

#include "database/TextConversion.h"

#include <wx/intl.h>

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A missing folder counts as usable because the engine creates it; an existing one must be a
// directory this process can read, write and enter. Any other stat failure makes it unusable.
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
    // Mode 0700 keeps a new folder to this user. When mkdir fails for any reason but EEXIST, or
    // the existing entry is not this user's directory, the caller gives up.
    if (::mkdir(folder.c_str(), 0700) == 0)
        return true;
    struct stat info;
    return errno == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid();
}

std::string homeFolder()
{
    // HOME wins when it is set and not empty, then the password entry; an empty result makes
    // chooseEngineLockFolder leave the engine's choice alone.
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

wxString sharedFolderAdvice(const std::string& sharedFolder,
                            const std::optional<std::string>& mode)
{
    const wxString why =
        mode ? wxString::Format(_("the firebird.conf the engine reads sets ServerMode = %s, in "
                                  "which other engines may open a database file at the same "
                                  "time; only a lock folder that all of them use keeps them "
                                  "from damaging it."),
                                diagnosticText(*mode))
             : wxString(_("the ServerMode in the firebird.conf the engine reads could not be "
                          "found out."));
    return wxString::Format(_("The embedded Firebird engine may not use the shared lock "
                              "folder %s, so a database on this machine cannot be opened "
                              "without a server. A lock folder of your own is not safe "
                              "here: %s\n\nJoin the group \"firebird\" (sudo adduser $USER "
                              "firebird, then log in again), or set FIREBIRD_LOCK to the lock "
                              "folder that every engine using the database file uses."),
                            diagnosticText(sharedFolder), why);
}
} // namespace

bool serverModeOpensFilesAlone(const std::string& mode)
{
    // Matching ignores case, so "superclassic" meets "SuperClassic" and gives false; an empty mode
    // or any other text falls through to true.
    for (const char* shared : {"SuperClassic", "ThreadedShared", "Classic", "MultiProcess"})
        if (::strcasecmp(mode.c_str(), shared) == 0)
            return false;
    return true;
}

EngineLockChoice chooseEngineLockFolder(
    const std::string& sharedFolder, const std::string& home,
    const std::function<std::optional<std::string>()>& readServerMode)
{
    EngineLockChoice choice;
    const char* chosen = std::getenv("FIREBIRD_LOCK");
    // An explicit FIREBIRD_LOCK, a usable shared folder or no home each return an empty choice
    // before the ServerMode is read.
    if ((chosen && *chosen) || usable(sharedFolder) || home.empty())
        return choice;
    const std::optional<std::string> mode = readServerMode();
    // An unreadable mode is treated like a shared one: the result is advice and no folder.
    if (!mode || !serverModeOpensFilesAlone(*mode))
    {
        choice.advice = sharedFolderAdvice(sharedFolder, mode);
        return choice;
    }
    // The program's own folder in the home folder, where its other files live too.
    const std::string programFolder = home + "/.quarnello";
    const std::string lockFolder = programFolder + "/firebird-lock";
    // With home "/home/u" the folder is "/home/u/.quarnello/firebird-lock". If either level cannot
    // be made or is not this user's, the choice stays empty, with no advice.
    if (!ownFolder(programFolder) || !ownFolder(lockFolder))
        return choice;
    ::setenv("FIREBIRD_LOCK", lockFolder.c_str(), 1);
    choice.folder = lockFolder;
    return choice;
}

EngineLockChoice chooseEngineLockFolder()
{
    // The client library's ServerMode reader is passed as the callback, so it runs only when a
    // private folder is in question.
    return chooseEngineLockFolder("/tmp/firebird", homeFolder(), IBPP::ConfiguredServerMode);
}
