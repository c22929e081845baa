/*
 * Gives a run its windows: a ProgressDialog for progress, commit questions, and error and warning
 * boxes through the toolkit's message helpers. A question returns true only when its box answers
 * wxYES, or wxOK for the truncation question, so any other way of closing it counts as no.
 * noteRecordsNotFound ignores its arguments, and exitStatusIfCommitted returns -1 for either
 * argument.
 */
#include "engine/RunDialogs.h"

#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "database/ErrorBoxes.h"
#include "engine/ProgressDialog.h"
#include "toolkit/AdvancedMessageDialog.h"
#include "toolkit/ButtonSet.h"
#include "toolkit/MessageBox.h"

RunDialogs::~RunDialogs() = default;

std::unique_ptr<Progress> RunDialogs::createProgress(const wxString& title,
                                                     const wxString& message, wxWindow* parent)
{
    // No clock is passed, so the dialog times its refreshes with the steady clock.
    return std::make_unique<ProgressDialog>(title, message, parent);
}

bool RunDialogs::confirmCommit(wxWindow* parent, int32_t imported, int32_t expected)
{
    // The commit questions carry the warning icon: the answer decides over the data.
    int answer;
    // For example, 7 of 10 imported asks under "Partial import" with both counts, while 10 of 10
    // or more takes the "Import complete" wording with one count.
    if (imported < expected)
        answer = showBox(parent, _("Partial import"),
                         wxString::Format(_("%d of %d records imported.\nDo you wish to commit?"),
                                          imported, expected),
                         wxYES_NO | wxICON_EXCLAMATION);
    else
        answer = showBox(parent, _("Import complete"),
                         wxString::Format(_("All %d records imported.\nDo you wish to commit?"),
                                          imported),
                         wxYES_NO | wxICON_EXCLAMATION);
    return answer == wxYES;
}

bool RunDialogs::confirmPartialRead(wxWindow* parent, const wxString& why, int32_t imported)
{
    // The reason comes first, a blank line away from the count and the question.
    return showBox(parent, _("Partial import"),
                   why + "\n\n"
                       + wxString::Format(_("%d records imported.\nDo you wish to commit?"),
                                          imported),
                   wxYES_NO | wxICON_EXCLAMATION)
        == wxYES;
}

void RunDialogs::noteRecordsNotFound(const wxString&, int32_t)
{
}

void RunDialogs::showStopped(wxWindow* parent, const wxString& message)
{
    showBox(parent, _("Import stopped"), message, wxOK | wxICON_ERROR);
}

void RunDialogs::warnNoColumnsMapped(wxWindow* parent, const wxString& node,
                                     const wxString& table)
{
    showBox(parent, _("Warning"),
            wxString::Format(_("Input node: %s\nis mapped to database table: %s\nbut no columns are mapped."),
                             node, table),
            wxOK | wxICON_EXCLAMATION);
}

void RunDialogs::showDuplicateMapping(wxWindow* parent, const wxString& column,
                                      const wxString& firstNode, const wxString& secondNode)
{
    showBox(parent, _("Duplicate mapping"),
            wxString::Format(_("Table column %s is referenced in nodes %s and %s"), column,
                             firstNode, secondNode),
            wxOK | wxICON_EXCLAMATION);
}

bool RunDialogs::confirmTruncation(wxWindow* parent, const wxString& columns)
{
    const ButtonSet buttons(_("&Continue"), _("&Stop"));
    const wxString message = _("The following database columns are shorter than data found in input file:\r\n")
        + columns
        + _("\r\nFirebird will either report an error or automatically truncate input to column size.");
    // Only a wxOK result continues; any other answer from showAdvancedMessage counts as stop.
    return showAdvancedMessage(parent, wxOK | wxICON_EXCLAMATION, _("Possible truncated data"),
                               message, buttons)
        == wxOK;
}

void RunDialogs::showDatabaseError(const IBPP::Exception& e)
{
    showDatabaseOperationError(e);
}

// The global-scope qualifier reaches the free showUnexpectedError; without it the call would
// resolve to this member and recurse.
void RunDialogs::showUnexpectedError(const std::exception& e)
{
    ::showUnexpectedError(e);
}

void RunDialogs::showComparison(wxDialog& dialog)
{
    // Blocks until the comparison window is closed; its return code is ignored.
    dialog.ShowModal();
}

int RunDialogs::exitStatusIfCommitted(bool) const
{
    return -1;
}

// Each box of this class goes through here; showMessageBox takes the message before the caption.
int RunDialogs::showBox(wxWindow* parent, const wxString& caption, const wxString& message,
                        long style)
{
    return showMessageBox(message, caption, style, parent);
}
