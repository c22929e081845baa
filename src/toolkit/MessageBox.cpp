#include "toolkit/MessageBox.h"

int showMessageBox(const wxString& message, const wxString& caption, long style,
                   wxWindow* parent)
{
    return wxMessageBox(messageBoxText(message), caption, style, parent);
}

wxString messageBoxText(const wxString& message)
{
    wxString text = message;
    text.Trim(true);
    return text;
}
