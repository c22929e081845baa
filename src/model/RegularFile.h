#pragma once

#include <wx/string.h>

#include <cstdio>

// Whether path names something that is there and is no regular file (a named pipe, a
// folder, a device), following symbolic links: a link to a regular file is that file.
// False for a path that names nothing.
bool namesNonRegularFile(const wxString& path);

// Opens path for reading when it is a regular file, or a symbolic link to one; null
// otherwise. An open by name waits for a writer when the name is a named pipe, and a
// check by name made before the open could be answered by another file than the one
// opened; so the open itself never waits, and the descriptor it gives is what is
// checked (a name already known to be no regular file is not even opened). Nothing is
// said about a file that cannot be opened: the caller tells the user, in its own box,
// why (unreadableInputReason says it); the toolkit's log would show a box of its own
// beside that one. The caller owns the stream (fclose, or hand it to a wxFFile).
FILE* openRegularFile(const wxString& path);
