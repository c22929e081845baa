#pragma once

#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <vector>

// Brings every modal dialog of the program (wizard, boxes, question windows) in front
// of the window it opens over, with the input focus, once the X server shows it.
// Without a window manager nobody else does: a dialog mapped while another window of
// the program holds the focus comes up without it, and a window that takes the focus
// back as something closes (a progress window ending, say) keeps it. With one, the
// request goes to the manager, as a user's click would. Installed for the program's
// lifetime.
class DialogsInFront : public wxModalDialogHook
{
public:
    DialogsInFront();
    ~DialogsInFront() override;
    DialogsInFront(const DialogsInFront&) = delete;
    DialogsInFront& operator=(const DialogsInFront&) = delete;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void bringShownToFront();

    // The dialogs entered and not yet brought in front (the toolkit's own boxes make
    // their window only once they are entered, so there is nothing to bind to then).
    std::vector<wxWeakRef<wxDialog>> waiting;
    wxTimer watch;
};
