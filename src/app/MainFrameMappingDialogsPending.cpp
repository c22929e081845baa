// Stand-ins until the mapping dialogs are built, so that the command table can bind
// the commands already.
#include "app/MainFrame.h"

void MainFrame::OnMapToDatabase(wxCommandEvent&) {}
