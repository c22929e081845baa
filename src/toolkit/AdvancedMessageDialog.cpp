/*
 * Shows the program's message box. showAdvancedMessage picks an icon for the style with
 * messageArtId and builds the dialog over whatever windowInFront returns for parent. It then runs
 * the dialog modally and reads the check box afterwards. resultOf turns the id of the clicked
 * button into a message-box flag.
 */
#include "toolkit/AdvancedMessageDialog.h"

#include "toolkit/WindowInFront.h"

#include <wx/app.h>

AdvancedMessageDialog::AdvancedMessageDialog(wxWindow* parent, const wxArtID& art,
                                             const wxString& heading,
                                             const wxString& message,
                                             const ButtonSet& buttons,
                                             const wxString& checkBoxLabel)
    : BoxDialog(parent, art, heading, message, buttons, checkBoxLabel)
{
    // Without an application object, the title stays as BoxDialog set it.
    if (wxTheApp)
        SetTitle(wxTheApp->GetAppName());
}

AdvancedMessageDialog::~AdvancedMessageDialog() = default;

int AdvancedMessageDialog::resultOf(int id) const
{
    switch (id)
    {
        case wxID_OK: return wxOK;
        case wxID_CANCEL: return wxCANCEL;
        case wxID_YES: return wxYES;
        case wxID_NO: return wxNO;
        // Any id other than the four standard buttons gives 0.
        default: return 0;
    }
}

wxArtID messageArtId(int style)
{
    // The whole style is compared, so wxICON_ERROR | wxYES_NO falls through to the warning icon.
    if (style == wxICON_ERROR)
        return wxART_ERROR;
    if (style == wxICON_INFORMATION)
        return wxART_INFORMATION;
    return wxART_WARNING;
}

int showAdvancedMessage(wxWindow* parent, int style, const wxString& heading,
                        const wxString& message, const ButtonSet& buttons, bool* ticked,
                        const wxString& checkBoxLabel)
{
    AdvancedMessageDialog dialog(windowInFront(parent), messageArtId(style), heading, message,
                                 buttons, checkBoxLabel);
    int result = dialog.ShowModal();
    // Read after ShowModal returns, while the dialog still exists; a null ticked skips this.
    if (ticked)
        *ticked = dialog.isChecked();
    return result;
}
