// The Help menu's commands: the manual and the About box.
#include "app/AboutBox.h"
#include "app/MainFrame.h"
#include "app/Manual.h"

#include <wx/utils.h>

void MainFrame::OnManual(wxCommandEvent&)
{
    wxBusyCursor busy;
    openManualWindow(this);
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    AboutBox(this).ShowModal();
}
