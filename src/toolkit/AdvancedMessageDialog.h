#pragma once

#include "toolkit/BaseDialog.h"
#include "toolkit/ButtonSet.h"

#include <wx/artprov.h>

class wxCheckBox;

// The program's own message box: an icon, a bold heading, a message (both wrapped to a
// balanced width), an optional check box such as "Do not show this warning again" and
// the buttons of a ButtonSet. Closing it from the title bar or with Esc gives Cancel.
class AdvancedMessageDialog : public BaseDialog
{
public:
    AdvancedMessageDialog(wxWindow* parent, const wxArtID& art, const wxString& heading,
                          const wxString& message, const ButtonSet& buttons,
                          const wxString& checkBoxLabel);
    ~AdvancedMessageDialog() override;

    // The check box's state; false without a check box.
    bool isChecked() const;

    // Ends the dialog with wxOK, wxCANCEL, wxYES or wxNO for the clicked button.
    void OnButton(wxCommandEvent& event);

private:
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    // Ends as the Cancel button would, or with wxID_CANCEL when there is none.
    void cancel();
    void endWith(int result);

    wxCheckBox* checkBox;
    bool hasCancelButton;
};

// The icon of a message style: exactly wxICON_ERROR gives the error icon, exactly
// wxICON_INFORMATION the information icon, anything else the warning icon.
wxArtID messageArtId(int style);

// Shows the message modally (parent null: the active window) and returns wxOK,
// wxCANCEL, wxYES or wxNO, or wxID_CANCEL when a set without Cancel was closed from
// the title bar or with Esc. ticked, when given, receives the check box's state. An
// empty check-box label shows no check box.
int showAdvancedMessage(wxWindow* parent, int style, const wxString& heading,
                        const wxString& message, const ButtonSet& buttons,
                        bool* ticked = nullptr,
                        const wxString& checkBoxLabel = wxEmptyString);
