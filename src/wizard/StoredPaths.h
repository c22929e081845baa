#pragma once

#include <wx/string.h>

// How the paths that the user types on the wizard's pages are stored in a project, so
// that the project opens the same files from any folder it is run from. A relative
// path is read against the folder the program was started in (the program never
// changes its working folder), and stored as the absolute path it named there.

// The folder the program was started in. Application takes it at start-up; until then
// the first call takes the working folder.
const wxString& startFolder();

// An input file as typed: a relative path becomes absolute; an empty or absolute one
// stays as it is.
wxString storedInputPath(const wxString& typed);

// A database path as typed. With a server it is that server's path and stays as
// typed; so does a name that is no file relative to the start folder, which the
// embedded engine looks up in its alias list. A relative path that names an existing
// file there becomes absolute.
wxString storedDatabasePath(const wxString& server, const wxString& typed);
