/*
 * Returns a factory that makes a new ProgressDialog over the captured parent on each call.
 */
#include "app/ProgressWindows.h"

#include "engine/ProgressDialog.h"

InputAnalysis::ProgressFactory progressWindows(wxWindow* parent)
{
    return [parent](const wxString& title, const wxString& message) -> std::unique_ptr<Progress> {
        return std::make_unique<ProgressDialog>(title, message, parent);
    };
}
