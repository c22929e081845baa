// An expectation for wxTEST_DIALOG that hands the dialog to a function of the test,
// which plays the user and returns the dialog's result:
//
//   wxTEST_DIALOG(frame->OnAddVirtualColumn(command),
//                 Drive<VirtualColumnDialog>([&](VirtualColumnDialog* d) { ...; return wxID_OK; }));
#pragma once

#include "TestHarness.h"

#include <wx/button.h>
#include <wx/dialog.h>

#include <functional>

template <class Dialog>
class Drive : public wxExpectModalBase<Dialog, Drive<Dialog>>
{
public:
    explicit Drive(std::function<int(Dialog*)> play) : play(std::move(play)) {}

protected:
    int OnInvoked(Dialog* dialog) const override { return play(dialog); }

private:
    std::function<int(Dialog*)> play;
};

// Clicks a button the way the user does; true when the click went on to the dialog
// (which would then close), false when a handler kept the dialog open.
inline bool clickReachesDialog(wxDialog* dialog, wxButton* button)
{
    bool reached = false;
    auto catcher = [&](wxCommandEvent&) { reached = true; };
    dialog->Bind(wxEVT_BUTTON, catcher, button->GetId());
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    dialog->Unbind(wxEVT_BUTTON, catcher, button->GetId());
    return reached;
}
