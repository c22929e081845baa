/*
 * Implements WriteBackPrompt as modal message boxes over the parent window. Each box suspends the
 * busy cursor while it is shown.
 */
#include "comparer/WriteBackPrompt.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include "database/ErrorBoxes.h"
#include "ibpp.h"
#include "toolkit/AdvancedMessageDialog.h"

WriteBackPrompt::RowAnswer WriteBackMessageBoxes::askRowFailed(const wxString& heading,
                                                               const wxString& message,
                                                               bool& autoSkip)
{
    wxBusyCursorSuspender notBusy;
    bool ticked = false;
    const int answer = showAdvancedMessage(parent, wxICON_WARNING, heading, message,
                                           ButtonSet(_("&Skip record"), _("&Commit"), _("&Rollback")),
                                           &ticked, _("Automatically skip records"));
    autoSkip = ticked;
    switch (answer)
    {
    // The first button (Skip) returns wxYES and the second (Commit) returns wxNO. Anything else,
    // including closing the box, rolls back.
    case wxYES:
        return RowAnswer::skip;
    case wxNO:
        return RowAnswer::commit;
    default:
        return RowAnswer::rollback;
    }
}

void WriteBackMessageBoxes::showCommandFailed(const std::exception& e)
{
    wxBusyCursorSuspender notBusy;
    // Engine exceptions get the database error box; every other exception gets the unexpected
    // error box.
    if (const auto* engine = dynamic_cast<const IBPP::Exception*>(&e))
        showDatabaseOperationError(*engine, parent);
    else
        showUnexpectedError(e, parent);
}

bool WriteBackMessageBoxes::confirmDelete(const wxString& heading, const wxString& message)
{
    wxBusyCursorSuspender notBusy;
    // The question is there to stop a Delete: Return and Space cancel, only the Delete
    // button itself deletes.
    ButtonSet buttons(_("&Delete"), _("Cancel"));
    buttons.setDefaultId(wxID_CANCEL);
    // Only the Delete button returns wxOK; every other way out counts as a refusal.
    return showAdvancedMessage(parent, wxICON_WARNING, heading, message, buttons) == wxOK;
}
