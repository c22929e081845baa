#include "database/ErrorBoxes.h"

#include "database/TextConversion.h"
#include "ibpp.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

namespace
{
wxWindow* engineErrorParent()
{
    for (wxWindow* w = wxGetActiveWindow(); w; w = w->GetParent())
    {
        // IsKindOf, not wxDynamicCast: that one casts before it checks the class.
        if (w->IsKindOf(wxCLASSINFO(wxDialog)) || w->IsKindOf(wxCLASSINFO(wxFrame)))
            return w;
    }
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

wxWindow* topWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
} // namespace

void showEngineError(const IBPP::Exception& e, bool keepWholeText)
{
    wxWindow* parent = engineErrorParent();
    wxString text = toWxString(e.what());
    if (!keepWholeText)
    {
        int pos = text.Find("Engine Message");
        if (pos != wxNOT_FOUND)
            text = text.Mid(pos);
    }
    wxMessageBox(text, _("Database error"), wxOK | wxICON_EXCLAMATION, parent);
}

void showUnexpectedError(const std::exception& e)
{
    showUnexpectedError(e, topWindow());
}

void showUnexpectedError(const std::exception& e, wxWindow* parent)
{
    wxMessageBox(toWxString(e.what()), _("Unexpected Error"), wxOK | wxICON_ERROR, parent);
}

void showDatabaseOperationError(const IBPP::Exception& e)
{
    wxString message = _("Unexpected error while performing database operation:\n\n")
        + toWxString(e.ErrorMessage());
    wxMessageBox(message, _("Database Error"), wxOK | wxICON_ERROR, topWindow());
}
