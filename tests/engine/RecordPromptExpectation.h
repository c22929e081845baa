// Answers the record prompt inside wxTEST_DIALOG and records what it showed:
//   wxTEST_DIALOG(run(), wxExpectModal<RecordDialog>(wxID_OK).keepAlwaysShow(false));
#pragma once

#include "TestHarness.h"

#include <wx/button.h>
#include <wx/grid.h>

#include <utility>
#include <vector>

#include "engine/RecordDialog.h"

// Filled by the expectation only when into() was given; each row pairs a grid row label with the
// text of that row's first cell.
struct ShownRecordPrompt
{
    wxString message;
    std::vector<std::pair<wxString, wxString>> rows;  // column, value
    bool offersSetNull = false;
};

template <>
class wxExpectModal<RecordDialog> : public wxExpectModalBase<RecordDialog>
{
public:
    explicit wxExpectModal(int answer) : answer(answer) {}

    // Leaves "&Always show this type of message" ticked (true) or clears it.
    wxExpectModal keepAlwaysShow(bool on) const
    {
        // Works on a copy, so keepAlwaysShow and into can be chained on one temporary expectation.
        wxExpectModal e(*this);
        e.alwaysShow = on;
        return e;
    }
    wxExpectModal into(ShownRecordPrompt& shown) const
    {
        wxExpectModal e(*this);
        e.shown = &shown;
        return e;
    }

protected:
    int OnInvoked(RecordDialog* dlg) const override
    {
        if (shown)
        {
            shown->message = dlg->getMessage();
            // Cleared first, so a reused ShownRecordPrompt holds only the last prompt's rows.
            shown->rows.clear();
            wxGrid* grid = dlg->getGrid();
            for (int r = 0; r < grid->GetNumberRows(); ++r)
                shown->rows.emplace_back(grid->GetRowLabelValue(r), grid->GetCellValue(r, 0));
            // Set-null counts as offered when the dialog has a window with wxID_APPLY.
            shown->offersSetNull = dlg->FindWindow(wxID_APPLY) != nullptr;
        }
        // Runs whether or not into() was given; it sets the tick before the answer is returned as
        // the modal result.
        dlg->setAlwaysShow(alwaysShow);
        return answer;
    }

private:
    int answer;
    // True by default, so the tick stays set unless keepAlwaysShow(false) clears it.
    bool alwaysShow = true;
    ShownRecordPrompt* shown = nullptr;
};
