#include "wizard/StoredPaths.h"

#include <wx/filefn.h>
#include <wx/filename.h>

namespace
{
// The path against the start folder; false for an empty or absolute path, which
// needs nothing.
bool resolveRelative(const wxString& typed, wxString& resolved)
{
    wxFileName name(typed);
    if (typed.empty() || name.IsAbsolute())
        return false;
    name.MakeAbsolute(startFolder());
    resolved = name.GetFullPath();
    return true;
}
} // namespace

const wxString& startFolder()
{
    static const wxString folder = wxGetCwd();
    return folder;
}

wxString storedInputPath(const wxString& typed)
{
    wxString resolved;
    return resolveRelative(typed, resolved) ? resolved : typed;
}

wxString storedDatabasePath(const wxString& server, const wxString& typed)
{
    wxString resolved;
    if (server.empty() && resolveRelative(typed, resolved) && wxFileName::FileExists(resolved))
        return resolved;
    return typed;
}
