// Stand-ins until the manual and the About box are built, so that the command table
// can bind the commands already.
#include "app/MainFrame.h"

void MainFrame::OnManual(wxCommandEvent&) {}
void MainFrame::OnAbout(wxCommandEvent&) {}
