#pragma once

#include <wx/string.h>

#include <functional>

class wxOutputStream;

// Writes a file so that readers only ever see the old or the complete new version:
// the content goes to a temporary file beside the target, which replaces the target
// in one rename once it has been written and flushed to disk. A failed write leaves
// the target as it was and removes the temporary file.
//
// write() puts the content into the stream and returns false when it fails. On failure
// error receives a message for the user.
//
// Access: a file the user names keeps the rights of the file it replaces (a new one gets
// the user's umask); a file that holds secrets is readable by its owner alone from its
// first byte on, whatever the old file allowed.
enum class FileAccess
{
    asBefore,
    ownerOnly
};
bool writeFileAtomically(const wxString& path,
                         const std::function<bool(wxOutputStream&)>& write,
                         wxString& error, FileAccess access = FileAccess::asBefore);
