#include "toolkit/ScreenRoom.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>

wxSize dialogRoom(const wxTopLevelWindow* dialog)
{
    const wxWindow* anchor = dialog->GetParent();
    if (!anchor && wxTheApp)
        anchor = wxTheApp->GetTopWindow();
    int index = anchor ? wxDisplay::GetFromWindow(anchor) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        index = 0;
    const wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
    // The frame as the toolkit knows it from the dialogs shown so far (nothing before
    // the first one under a window manager), and a sixteenth of the area besides, which
    // also leaves room for a frame not known yet.
    const wxSize frame = dialog->GetSize() - dialog->GetClientSize();
    return wxSize(std::max(area.width - std::max(frame.x, 0) - area.width / 16, 1),
                  std::max(area.height - std::max(frame.y, 0) - area.height / 16, 1));
}
