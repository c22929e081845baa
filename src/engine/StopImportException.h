#pragma once

#include <wx/string.h>

// Ends a run from anywhere inside it. The run catches it, rolls back and shows the
// message under "Import stopped"; an empty message means the user chose to stop, and
// the run then ends without a box. Deliberately not a std::exception, so that the
// handlers for unexpected failures never swallow it.
class StopImportException
{
public:
    explicit StopImportException(const wxString& message = wxString()) : message(message) {}

    wxString getMessage() const { return message; }

private:
    wxString message;
};
