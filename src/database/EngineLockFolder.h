#pragma once

#include <functional>
#include <optional>
#include <string>

#include <wx/string.h>

// Lets the embedded engine run for a user who may not use the system's shared lock
// folder. Debian's server package makes that folder (/tmp/firebird) its own, open to
// the group "firebird" only, and the embedded engine then fails every attach with
// "operating system directive access failed". Such a user gets a private lock folder
// instead, but only where that is safe: in the engine's ServerMode Super (its default)
// the engine opens a database file for itself alone, so a second engine (with another
// lock folder, or a server) is refused, not let in. In SuperClassic and Classic the file
// is opened shared and only a lock folder that every engine on the file uses keeps them
// from writing over each other's pages: the shared folder is then left to fail, and the
// user is told why and what to do before the first attach.

// What the start-up chose for the embedded engine's lock folder.
struct EngineLockChoice
{
    // Put into FIREBIRD_LOCK; empty when the engine's own choice stands.
    std::string folder;
    // Why an attach through the embedded engine will fail and what to do about it; empty
    // when there is nothing to say.
    wxString advice;
};

// Whether the engine opens a database file for itself alone in this ServerMode (the
// text of firebird.conf, empty when it sets none): Super under either of its names, and
// any text the engine does not know, which it runs as Super too. Case does not count.
bool serverModeOpensFilesAlone(const std::string& mode);

// Chooses for a shared folder and a home folder; readServerMode gives the ServerMode in
// effect (nothing when it could not be read) and is asked only when a private folder is
// in question. The folder is chosen, and FIREBIRD_LOCK set, only when FIREBIRD_LOCK is
// unset, the shared folder exists and is unusable, and the mode opens files alone; the
// engine's own choice stands otherwise (a missing shared folder the engine makes itself).
EngineLockChoice chooseEngineLockFolder(
    const std::string& sharedFolder, const std::string& home,
    const std::function<std::optional<std::string>()>& readServerMode);

// The same for this process: the shared folder /tmp/firebird, the user's home, and the
// ServerMode the client library reads (in a child process). Before the client library
// is first used, while no other thread runs.
EngineLockChoice chooseEngineLockFolder();
