// Answers the multiple-choice dialog in which the user picks a table's key columns.
#pragma once

#include "TestHarness.h"

#include <wx/checklst.h>
#include <wx/choicdlg.h>

#include <vector>

// Ticks the given key columns in the multiple-choice dialog and presses OK, or (with
// cancel) presses Cancel; records the candidates it offered.
class PickKeyColumns : public wxExpectModalBase<wxMultiChoiceDialog, PickKeyColumns>
{
public:
    explicit PickKeyColumns(std::vector<int> ticks, wxArrayString* offered = nullptr,
                            bool cancel = false)
        : ticks(std::move(ticks)), offered(offered), cancel(cancel) {}

protected:
    int OnInvoked(wxMultiChoiceDialog* dialog) const override
    {
        if (offered)
        {
            offered->clear();
            auto* list = dynamic_cast<wxCheckListBox*>(
                wxWindow::FindWindowByName("listBox", dialog));
            for (unsigned i = 0; list && i < list->GetCount(); ++i)
                offered->Add(list->GetString(i));
        }
        if (cancel)
            return wxID_CANCEL;
        wxArrayInt selections;
        for (int t : ticks)
            selections.Add(t);
        dialog->SetSelections(selections);
        dialog->TransferDataFromWindow();  // what OK does before the dialog ends
        return wxID_OK;
    }

private:
    std::vector<int> ticks;
    wxArrayString* offered;
    bool cancel;
};
