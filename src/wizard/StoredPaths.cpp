#include "wizard/StoredPaths.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include "database/TextConversion.h"

#include <wx/intl.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace
{
// getcwd rather than wxGetCwd: the toolkit reports a failure in a box of its own,
// which an unattended run would wait on, and the caller has a better message.
bool readWorkingFolder(wxString& folder, int& error)
{
    const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    if (!path)
    {
        error = errno;
        return false;
    }
    folder = wxString(path.get(), *wxConvFileName);
    if (folder.empty())
    {
        error = EILSEQ;  // a name the file name conversion cannot read
        return false;
    }
    return true;
}

struct StartFolderState
{
    StartFolderReader reader = readWorkingFolder;
    wxString folder;  // once read
    int error = 0;    // of the last attempt that failed
};

StartFolderState& state()
{
    static StartFolderState s;
    return s;
}

wxString startFolderRefusal(const wxString& typed)
{
    const int error = state().error;
    const wxString why = error == ENOENT
        ? wxString(_("the folder the program was started in no longer exists"))
        : wxString::Format(_("the folder the program was started in cannot be read (%s)"),
                           systemErrorText(error));
    return wxString::Format(_("The path \"%s\" cannot be made a full path: %s."), typed, why);
}
} // namespace

void readStartFolderWith(StartFolderReader reader)
{
    StartFolderState& s = state();
    s.reader = reader ? std::move(reader) : readWorkingFolder;
    s.folder.clear();
    s.error = 0;
}

const wxString& startFolder()
{
    StartFolderState& s = state();
    if (s.folder.empty())
    {
        wxString folder;
        int error = 0;
        if (s.reader(folder, error))
            s.folder = folder;
        else
            s.error = error;
    }
    return s.folder;
}

StoredPath storedInputPath(const wxString& typed)
{
    if (typed.empty() || wxIsAbsolutePath(typed))
        return {typed, {}};
    const wxString& folder = startFolder();
    if (folder.empty())
        return {{}, startFolderRefusal(typed)};
    wxString rest;
    if (!typed.StartsWith("./", &rest))
        rest = typed;
    return {folder.EndsWith("/") ? folder + rest : folder + "/" + rest, {}};
}

StoredPath storedDatabasePath(const wxString& server, const wxString& typed)
{
    if (!server.empty())
        return {typed, {}};
    // The engine opens a relative path from the working folder, which is the start
    // folder: a name that is no file there is an alias, whether or not the start
    // folder can be read.
    if (!wxIsAbsolutePath(typed) && !wxFileName::FileExists(typed))
        return {typed, {}};
    return storedInputPath(typed);
}
