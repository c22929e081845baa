/*
 * Implements the message handler by handing each request to a dialog helper: plain messages go to
 * showMessageBox with one OK button, dismissible warnings to showAdvancedMessage with a check box,
 * and engine errors to showEngineError.
 */
#include "app/MessageBoxHandler.h"

#include "database/ErrorBoxes.h"
#include "toolkit/AdvancedMessageDialog.h"
#include "toolkit/MessageBox.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

void MessageBoxHandler::show(Severity severity, const wxString& caption,
                             const wxString& message, wxWindow* parent)
{
    // Only Severity::error gets the error icon; any other severity gets the exclamation icon.
    const long icon = severity == Severity::error ? wxICON_ERROR : wxICON_EXCLAMATION;
    showMessageBox(message, caption, wxOK | icon, parent);
}

bool MessageBoxHandler::showDismissible(const wxString& heading, const wxString& message,
                                        const wxString& checkBoxLabel, wxWindow* parent)
{
    // Starts false, so false is returned unless the dialog sets it through the pointer.
    bool ticked = false;
    showAdvancedMessage(parent, wxICON_EXCLAMATION, heading, message, ButtonSet(_("OK")),
                        &ticked, checkBoxLabel);
    return ticked;
}

void MessageBoxHandler::engineError(const IBPP::Exception& e)
{
    showEngineError(e, false);
}
