/*
 * Builds the user's message for input that must not be opened: a path that exists but is not a
 * regular file, a path that access() refuses to read, and, for CSV and fixed-width projects, a
 * character set that no converter knows.
 */
#include "model/InputRefusal.h"

#include "model/CharsetNames.h"
#include "model/ProjectSettings.h"
#include "model/RegularFile.h"

#include "database/TextConversion.h"

#include <wx/intl.h>

#include <cerrno>
#include <unistd.h>

wxString nonRegularFileRefusal(const wxString& path)
{
    if (!namesNonRegularFile(path))
        return wxString();
    return wxString::Format(_("The input file \"%s\" is not a regular file (it is a named pipe, "
                              "a folder or a device), so it is not read."),
                            path);
}

wxString unreadableInputReason(const wxString& path)
{
    const wxString refusal = nonRegularFileRefusal(path);
    // access() is tried only for a non-empty path that passed the regular-file check; when it
    // grants reading, the empty refusal is returned.
    if (!refusal.empty() || path.empty() || ::access(path.fn_str(), R_OK) == 0)
        return refusal;
    // errno still holds the failure of the access() call just made.
    return wxString::Format(_("The input file \"%s\" cannot be read: %s."), path,
                            systemErrorText(errno));
}

wxString inputRefusal(const ProjectSettings& settings)
{
    const wxString refusal = nonRegularFileRefusal(settings.getSetting("input_file"));
    if (!refusal.empty() || settings.getSettingBool("formatXML"))
        return refusal;  // an XML file names its own encoding
    return inputCharsetRefusal(settings.getSetting("file_charset"));
}
