// Answers the decimal-digits warning (an AdvancedMessageDialog) inside wxTEST_DIALOG,
// recording what it said and ticking or clearing its check box.
#pragma once

#include "TestHarness.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "toolkit/AdvancedMessageDialog.h"

// What a shown AdvancedMessageDialog said; ticks its check box when asked.
struct ShownWarning
{
    wxString texts;  // every static text, line breaks made blanks
    int count = 0;
};

class ExpectWarning : public wxExpectModalBase<AdvancedMessageDialog, ExpectWarning>
{
public:
    ExpectWarning(ShownWarning& shown, bool tick) : shown(&shown), tick(tick) {}

protected:
    int OnInvoked(AdvancedMessageDialog* dialog) const override
    {
        ++shown->count;
        shown->texts.clear();
        collect(dialog);
        shown->texts.Replace("\n", " ");
        if (auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName("check", dialog)))
            box->SetValue(tick);
        else
            ADD_FAILURE() << "no check box";
        return wxID_OK;
    }

private:
    void collect(wxWindow* window) const
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                shown->texts += text->GetLabel() + " ";
            collect(child);
        }
    }

    ShownWarning* shown;
    bool tick;
};
