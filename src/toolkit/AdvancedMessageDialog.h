#pragma once

#include "toolkit/BoxDialog.h"

// The program's own message box with a heading: an icon, a bold heading, a message, an
// optional check box such as "Do not show this warning again" and the buttons of a
// ButtonSet (see BoxDialog). It ends with wxOK, wxCANCEL, wxYES or wxNO for the
// clicked button; closing it from the title bar or with Esc gives Cancel.
class AdvancedMessageDialog : public BoxDialog
{
public:
    // The title is the application's name.
    AdvancedMessageDialog(wxWindow* parent, const wxArtID& art, const wxString& heading,
                          const wxString& message, const ButtonSet& buttons,
                          const wxString& checkBoxLabel);
    ~AdvancedMessageDialog() override;

private:
    int resultOf(int id) const override;
};

// The icon of a message style: exactly wxICON_ERROR gives the error icon, exactly
// wxICON_INFORMATION the information icon, anything else the warning icon.
wxArtID messageArtId(int style);

// Shows the message modally over parent, or over the window in front when parent is
// null or cannot take input (windowInFront), and returns wxOK, wxCANCEL, wxYES or wxNO,
// or wxID_CANCEL when a set without Cancel was closed from the title bar or with Esc. ticked, when given, receives the check box's state. An
// empty check-box label shows no check box.
int showAdvancedMessage(wxWindow* parent, int style, const wxString& heading,
                        const wxString& message, const ButtonSet& buttons,
                        bool* ticked = nullptr,
                        const wxString& checkBoxLabel = wxEmptyString);
