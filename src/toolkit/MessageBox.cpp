/*
 * Shows the program's own box modally and maps the id it ends with to wxMessageBox's flags.
 */
#include "toolkit/MessageBox.h"

#include "toolkit/MessageBoxDialog.h"
#include "toolkit/WindowInFront.h"

int showMessageBox(const wxString& message, const wxString& caption, long style,
                   wxWindow* parent)
{
    MessageBoxDialog box(windowInFront(parent), message, caption, style);
    switch (box.ShowModal())
    {
        case wxID_OK: return wxOK;
        case wxID_YES: return wxYES;
        case wxID_NO: return wxNO;
        // Any other id, such as wxID_CANCEL, counts as wxCANCEL.
        default: return wxCANCEL;
    }
}

wxString messageBoxText(const wxString& message)
{
    wxString text = message;
    // Trim(true) removes white space from the right end only.
    text.Trim(true);
    return text;
}
