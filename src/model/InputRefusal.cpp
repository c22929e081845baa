#include "model/InputRefusal.h"

#include "model/CharsetNames.h"
#include "model/ProjectSettings.h"
#include "model/RegularFile.h"

#include <wx/intl.h>

wxString nonRegularFileRefusal(const wxString& path)
{
    if (!namesNonRegularFile(path))
        return wxString();
    return wxString::Format(_("The input file \"%s\" is not a regular file (it is a named pipe, "
                              "a folder or a device), so it is not read."),
                            path);
}

wxString inputRefusal(const ProjectSettings& settings)
{
    const wxString refusal = nonRegularFileRefusal(settings.getSetting("input_file"));
    if (!refusal.empty() || settings.getSettingBool("formatXML"))
        return refusal;  // an XML file names its own encoding
    return inputCharsetRefusal(settings.getSetting("file_charset"));
}
