#pragma once

#include <wx/string.h>

#include <functional>

// How the paths that the user types on the wizard's pages are stored in a project, so
// that the project opens the same files from any folder it is run from. A relative
// path is read against the folder the program was started in (the program never
// changes its working folder), and stored as that folder joined to the path as typed:
// the text is not tidied, since ".." after a symbolic link goes up from where the link
// leads, not from the link.

// The folder the program was started in, read at its first need and kept once read;
// empty while it cannot be read (it has been removed since the start, say).
const wxString& startFolder();

// How the start folder is read: the folder, or false and the errno that says why not.
using StartFolderReader = std::function<bool(wxString& folder, int& error)>;
// Reads the start folder anew, from now on through reader (none: the working folder).
void readStartFolderWith(StartFolderReader reader);

// A typed path as the project stores it, or why it cannot be stored.
struct StoredPath
{
    wxString path;
    wxString refusal;  // the message for the user; empty when path is to be stored
};

// An input file as typed: a relative path becomes absolute, or is refused while the
// start folder cannot be read; an empty or absolute one stays as it is.
StoredPath storedInputPath(const wxString& typed);

// A database path as typed. With a server it is that server's path and stays as
// typed; so does a name that is no file relative to the start folder, which the
// embedded engine looks up in its alias list. A relative path that names an existing
// file there becomes absolute as an input file does.
StoredPath storedDatabasePath(const wxString& server, const wxString& typed);
