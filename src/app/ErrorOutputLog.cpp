/*
 * Replaces the toolkit's active log target with one writing standard error.
 */
#include "app/ErrorOutputLog.h"

#include <wx/log.h>

void sendLogToErrorOutput()
{
    delete wxLog::SetActiveTarget(new wxLogStderr);
}
