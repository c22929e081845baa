#include "toolkit/WindowInFront.h"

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
    if (wxWindow* active = wxGetActiveWindow(); takesInput(active))
        return wxGetTopLevelParent(active);
    // A modal loop disables every top-level window that exists as it starts but its own.
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious())
        if (takesInput(node->GetData()))
            return node->GetData();
    return wanted;
}
