/*
 * Claims only the first modal dialog: Enter records it, runs it for real and starts the 50 ms look
 * and 30 s watchdog timers; Exit for that same dialog stops both before ended.
 */
#include "FirstModalRun.h"

#include <wx/dialog.h>

namespace testing_support
{
FirstModalRun::FirstModalRun()
{
    look.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { lookAt(*dialog); });
    watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { overdue(*dialog); });
}

int FirstModalRun::Enter(wxDialog* shown)
{
    if (dialog)
        return wxID_NONE;  // for the other hooks to judge
    dialog = shown;
    shownTitle = shown->GetTitle().utf8_string();
    real.emplace(shown);
    look.StartOnce(50);
    watchdog.StartOnce(30000);
    return wxID_NONE;
}

void FirstModalRun::Exit(wxDialog* shown)
{
    if (shown != dialog)
        return;
    look.Stop();
    watchdog.Stop();
    ended();
}
} // namespace testing_support
