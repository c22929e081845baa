#include "wizard/StoredPaths.h"

#include <wx/filefn.h>
#include <wx/filename.h>

const wxString& startFolder()
{
    static const wxString folder = wxGetCwd();
    return folder;
}

wxString storedInputPath(const wxString& typed)
{
    wxFileName name(typed);
    if (typed.empty() || name.IsAbsolute())
        return typed;
    name.MakeAbsolute(startFolder());
    return name.GetFullPath();
}

wxString storedDatabasePath(const wxString& server, const wxString& typed)
{
    if (!server.empty())
        return typed;
    const wxString resolved = storedInputPath(typed);
    return wxFileName::FileExists(resolved) ? resolved : typed;
}
