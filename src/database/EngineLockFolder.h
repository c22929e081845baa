#pragma once

#include <string>

// Lets the embedded engine run for a user who may not use the system's shared lock
// folder. Debian's server package makes that folder (/tmp/firebird) its own, open to
// the group "firebird" only, and the embedded engine then fails every attach with
// "operating system directive access failed". Such a user gets a private lock folder
// instead. That is safe: a database file is also locked by the engine that opens it,
// so a second engine (with another lock folder, or the server) is refused, not let in.
//
// Returns the folder put into FIREBIRD_LOCK, or an empty string when the engine's own
// choice stands: FIREBIRD_LOCK already set, or the shared folder usable or missing
// (the engine then makes it itself).
std::string chooseEngineLockFolder(const std::string& sharedFolder, const std::string& home);

// The same for this process: the shared folder /tmp/firebird and the user's home.
std::string chooseEngineLockFolder();
