#include "engine/RunDialogs.h"

#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "database/ErrorBoxes.h"
#include "engine/ProgressDialog.h"
#include "toolkit/AdvancedMessageDialog.h"
#include "toolkit/ButtonSet.h"

RunDialogs::~RunDialogs() = default;

std::unique_ptr<Progress> RunDialogs::createProgress(const wxString& title,
                                                     const wxString& message, wxWindow* parent)
{
    return std::make_unique<ProgressDialog>(title, message, parent);
}

bool RunDialogs::confirmCommit(wxWindow* parent, int32_t imported, int32_t expected)
{
    // The commit questions carry the warning icon: the answer decides over the data.
    int answer;
    if (imported < expected)
        answer = wxMessageBox(wxString::Format(_("%d of %d records imported.\nDo you wish to commit?"),
                                               imported, expected),
                              _("Partial import"), wxYES_NO | wxICON_EXCLAMATION, parent);
    else
        answer = wxMessageBox(wxString::Format(_("All %d records imported.\nDo you wish to commit?"),
                                               imported),
                              _("Import complete"), wxYES_NO | wxICON_EXCLAMATION, parent);
    return answer == wxYES;
}

bool RunDialogs::confirmPartialRead(wxWindow* parent, const wxString& why, int32_t imported)
{
    return wxMessageBox(why + "\n\n"
                            + wxString::Format(_("%d records imported.\nDo you wish to commit?"),
                                               imported),
                        _("Partial import"), wxYES_NO | wxICON_EXCLAMATION, parent)
        == wxYES;
}

void RunDialogs::noteRecordsNotFound(const wxString&, int32_t)
{
}

void RunDialogs::showStopped(wxWindow* parent, const wxString& message)
{
    wxMessageBox(message, _("Import stopped"), wxOK | wxICON_ERROR, parent);
}

void RunDialogs::warnNoColumnsMapped(wxWindow* parent, const wxString& node,
                                     const wxString& table)
{
    wxMessageBox(wxString::Format(_("Input node: %s\nis mapped to database table: %s\nbut no columns are mapped."),
                                  node, table),
                 _("Warning"), wxOK | wxICON_EXCLAMATION, parent);
}

void RunDialogs::showDuplicateMapping(wxWindow* parent, const wxString& column,
                                      const wxString& firstNode, const wxString& secondNode)
{
    wxMessageBox(wxString::Format(_("Table column %s is referenced in nodes %s and %s"), column,
                                  firstNode, secondNode),
                 _("Duplicate mapping"), wxOK | wxICON_EXCLAMATION, parent);
}

bool RunDialogs::confirmTruncation(wxWindow* parent, const wxString& columns)
{
    const ButtonSet buttons(_("&Continue"), _("&Stop"));
    const wxString message = _("The following database columns are shorter than data found in input file:\r\n")
        + columns
        + _("\r\nFirebird will either report an error or automatically truncate input to column size.");
    return showAdvancedMessage(parent, wxOK | wxICON_EXCLAMATION, _("Possible truncated data"),
                               message, buttons)
        == wxOK;
}

void RunDialogs::showDatabaseError(const IBPP::Exception& e)
{
    showDatabaseOperationError(e);
}

void RunDialogs::showUnexpectedError(const std::exception& e)
{
    ::showUnexpectedError(e);
}

void RunDialogs::showComparison(wxDialog& dialog)
{
    dialog.ShowModal();
}

int RunDialogs::exitStatusIfCommitted(bool) const
{
    return 0;
}
