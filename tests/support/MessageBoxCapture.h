// An expectation for wxTEST_DIALOG that answers a message box and records what it
// showed: caption, message, style and parent.
#pragma once

#include "TestHarness.h"


struct ShownMessageBox
{
    wxString caption;
    wxString message;
    long style = 0;
    wxWindow* parent = nullptr;
};

class CaptureMessageBox
    : public wxExpectModalBase<MessageBoxDialog, CaptureMessageBox>
{
public:
    CaptureMessageBox(ShownMessageBox& into, int answer = wxID_OK) : into_(&into), answer_(answer) {}

protected:
    int OnInvoked(MessageBoxDialog* dlg) const override
    {
        into_->caption = dlg->getCaption();
        into_->message = dlg->getMessage();
        into_->style = dlg->getStyle();
        into_->parent = dlg->GetParent();
        return answer_;
    }

private:
    ShownMessageBox* into_;
    int answer_;
};
