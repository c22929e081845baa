// A test's hook for the first modal dialog that comes up while it is registered: that
// dialog runs for real (RealModalRun), the test looks at it once the toolkit's modal
// loop runs, and a dialog left open too long fails the test. Other dialogs are left to
// the other hooks (the catch-all one cancels them).
#pragma once

#include "TestHarness.h"

#include <optional>
#include <string>

#include <wx/modalhook.h>
#include <wx/timer.h>

namespace testing_support
{
class FirstModalRun : public wxModalDialogHook
{
public:
    FirstModalRun();

    // Whether a dialog came up, and its title (UTF-8).
    bool came() const { return dialog != nullptr; }
    const std::string& title() const { return shownTitle; }

protected:
    // Called 50 ms after the dialog came up, and again after each lookAgain.
    virtual void lookAt(wxDialog& dialog) = 0;
    // Called when the dialog is still open 30 s after it came up: reports why, and
    // ends the dialog.
    virtual void overdue(wxDialog& dialog) = 0;
    // Called when the dialog ends.
    virtual void ended() {}

    void lookAgain(int delayMs) { look.StartOnce(delayMs); }

private:
    int Enter(wxDialog* shown) override;
    void Exit(wxDialog* shown) override;

    wxDialog* dialog = nullptr;
    std::string shownTitle;
    wxTimer look, watchdog;
    std::optional<RealModalRun> real;
};
} // namespace testing_support
