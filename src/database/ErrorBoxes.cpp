#include "database/ErrorBoxes.h"

#include "database/TextConversion.h"
#include "ibpp.h"
#include "toolkit/MessageBox.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

wxWindow* dialogOrFrameHolding(wxWindow* window)
{
    // The class is tested before anything is cast: a cast to a class the window is not
    // of is undefined, even one that would be checked afterwards.
    for (wxWindow* w = window; w; w = w->GetParent())
    {
        if (w->IsKindOf(wxCLASSINFO(wxDialog)) || w->IsKindOf(wxCLASSINFO(wxFrame)))
            return w;
    }
    return nullptr;
}

namespace
{
// The window that the user is working in: a box over a window that a modal dialog has
// disabled is not painted, and the dialog may end up below that window when it closes.
wxWindow* boxParent()
{
    if (wxWindow* holder = dialogOrFrameHolding(wxGetActiveWindow()))
        return holder;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
} // namespace

wxString engineErrorText(const IBPP::Exception& e, bool keepWholeText)
{
    wxString text = diagnosticText(e.what());
    if (!keepWholeText)
    {
        int pos = text.Find("Engine Message");
        if (pos != wxNOT_FOUND)
            text = text.Mid(pos);
    }
    return text;
}

void showEngineError(const IBPP::Exception& e, bool keepWholeText)
{
    wxWindow* parent = boxParent();
    showMessageBox(engineErrorText(e, keepWholeText), _("Database error"),
                   wxOK | wxICON_EXCLAMATION, parent);
}

void showUnexpectedError(const std::exception& e)
{
    showUnexpectedError(e, boxParent());
}

void showUnexpectedError(const std::exception& e, wxWindow* parent)
{
    showMessageBox(diagnosticText(e.what()), _("Unexpected Error"), wxOK | wxICON_ERROR, parent);
}

void showDatabaseOperationError(const IBPP::Exception& e)
{
    showDatabaseOperationError(e, boxParent());
}

void showDatabaseOperationError(const IBPP::Exception& e, wxWindow* parent)
{
    wxString message = _("Unexpected error while performing database operation:\n\n")
        + diagnosticText(e.ErrorMessage());
    showMessageBox(message, _("Database Error"), wxOK | wxICON_ERROR, parent);
}
