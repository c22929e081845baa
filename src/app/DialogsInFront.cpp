#include "app/DialogsInFront.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <algorithm>

#include <dlfcn.h>

namespace
{
// How often the dialogs waiting to be shown are looked at, in milliseconds: a dialog
// is mapped a round trip or two after its show.
constexpr int watchInterval = 10;

// The toolkit's own test of a widget being mapped, looked up rather than linked (the
// program is built against the wx headers alone).
bool widgetMapped(void* widget)
{
    using Mapped = int (*)(void*);
    static const auto mapped = reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    return widget && mapped && mapped(widget);
}

// Whether the X server shows window, as opposed to the toolkit having been asked to
// show it: a first show may wait for a window manager, and the toolkit's own boxes
// make their window only as they run.
bool isShownOnScreen(const wxTopLevelWindow* window)
{
    return window && widgetMapped(window->GetHandle());
}
} // namespace

DialogsInFront::DialogsInFront()
{
    watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { bringShownToFront(); });
    Register();
}

DialogsInFront::~DialogsInFront()
{
    Unregister();
}

int DialogsInFront::Enter(wxDialog* dialog)
{
    waiting.emplace_back(dialog);
    if (!watch.IsRunning())
        watch.Start(watchInterval);
    return wxID_NONE;
}

void DialogsInFront::Exit(wxDialog* dialog)
{
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [dialog](const wxWeakRef<wxDialog>& w) { return !w || w == dialog; }),
                  waiting.end());
    if (waiting.empty())
        watch.Stop();
}

void DialogsInFront::bringShownToFront()
{
    std::vector<wxDialog*> shown;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [&shown](const wxWeakRef<wxDialog>& w) {
                                     if (w && isShownOnScreen(w.get()))
                                         shown.push_back(w.get());
                                     return !w || isShownOnScreen(w.get());
                                 }),
                  waiting.end());
    if (waiting.empty())
        watch.Stop();
    // Raising a top-level window asks for the focus too (the window manager's active
    // window, or the X server's focus where there is none).
    for (wxDialog* dialog : shown)
        dialog->Raise();
}
