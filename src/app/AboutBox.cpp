#include "app/AboutBox.h"

#include <wx/intl.h>

wxAboutDialogInfo makeAboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName("Quarnello");
    info.SetVersion(wxString::Format("%d.%d.%d", 1, 1, 0));
    info.SetDescription(_("Load data from XML, CSV and flat files into Firebird databases")
                        + "\n\n"
                        + _("Menu, toolbar and tree icons: the Quarnello icon set.\n"));
    info.SetCopyright(_("Copyright (C) 2026 the Quarnello developers"));
    // Without a description of its own the link shows its target.
    info.SetWebSite("https://quarnello.org");
    return info;
}
