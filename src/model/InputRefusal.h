#pragma once

#include <wx/string.h>

class ProjectSettings;

// What keeps a project's input from being read, found before the file is opened.
// Opening a named pipe waits for a writer that may never come, and a directory or a
// device is no input file, so only a regular file (or a symbolic link to one) is
// opened; a CSV or fixed-width file is read only in a character set that a converter
// knows. Each function gives the message for the user, or an empty text when nothing
// is in the way.

// path exists and is not a regular file. A path that names nothing is left to the
// reader, which reports it in its own words.
wxString nonRegularFileRefusal(const wxString& path);

// Why path, which could not be opened for reading, cannot be read: it is no regular
// file, or the system's reason (a missing file, a folder that may not be read); empty
// when the path can be read by now.
wxString unreadableInputReason(const wxString& path);

// The project's input file ("input_file") as above, and for CSV and fixed-width text
// its character set ("file_charset"). Missing settings throw FRError.
wxString inputRefusal(const ProjectSettings& settings);
