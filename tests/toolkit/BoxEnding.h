// How a test ends one of the program's boxes as its user would: a click on the button
// of an id, the title bar's close box or Esc.
#pragma once

#include "TestHarness.h"

#include <wx/button.h>
#include <wx/dialog.h>

enum BoxEnding { CloseBox = -100, EscapeKey = -101 };

inline void endBox(wxDialog* dialog, int how)
{
    if (how == CloseBox)
        dialog->Close();
    else if (how == EscapeKey)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(dialog);
        dialog->ProcessWindowEvent(key);
    }
    else
    {
        auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(how));
        ASSERT_NE(nullptr, button) << "no button " << how;
        wxCommandEvent click(wxEVT_BUTTON, how);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);  // reaches the dialog upwards
    }
}
