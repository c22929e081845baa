#include "toolkit/WindowInFront.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace
{
// Whether window's top-level window is shown and takes input.
bool takesInput(wxWindow* window)
{
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    return top && top->IsShown() && top->IsEnabled() && !top->IsBeingDeleted();
}
} // namespace

wxWindow* windowInFront(wxWindow* wanted)
{
    if (takesInput(wanted))
        return wanted;
    // A modal loop disables every top-level window that exists as it starts but its
    // own dialog. Frames are passed over: a busy box, say, is one that takes no box.
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious())
    {
        wxWindow* window = node->GetData();
        if (window->IsKindOf(wxCLASSINFO(wxDialog)) && takesInput(window))
            return window;
    }
    return wanted ? wanted : wxGetActiveWindow();
}
