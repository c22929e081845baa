// The run options dialog: its starting values and its three enabling rules.
#include "TestHarness.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include "engine/ImportOptionsDialog.h"

namespace
{
// Calls one of the dialog's update-UI handlers directly on a fresh event, with no event loop
// involved, and reports whether the handler enabled the control; the pointer to member lets one
// helper check all three rules.
bool enabledBy(ImportOptionsDialog& d, void (ImportOptionsDialog::*rule)(wxUpdateUIEvent&))
{
    wxUpdateUIEvent event;
    (d.*rule)(event);
    return event.GetEnabled();
}
} // namespace

TEST(ImportOptionsDialogTest, StartsWithAQuickInsertThatReportsErrors)
{
    wxFrame frame(nullptr, wxID_ANY, "options");
    ImportOptionsDialog d(&frame);
    EXPECT_EQ("Data import", d.GetTitle());
    EXPECT_TRUE(d.quickImportRadio->GetValue());
    EXPECT_FALSE(d.compareRadio->GetValue());
    // The expected flags pair by position with the boxes listed below: insert, update, report
    // errors, identical, different, not in database, missing from input. So only update, identical
    // and missing from input start cleared.
    EXPECT_EQ((std::vector<bool>{true, false, true, false, true, true, false}),
              (std::vector<bool>{d.insertCheck->GetValue(), d.updateCheck->GetValue(),
                                 d.reportErrorsCheck->GetValue(), d.identicalCheck->GetValue(),
                                 d.differentCheck->GetValue(), d.notInDatabaseCheck->GetValue(),
                                 d.missingFromInputCheck->GetValue()}));
    EXPECT_EQ(wxID_OK, d.startButton->GetId());
    EXPECT_EQ(wxID_CANCEL, d.cancelButton->GetId());
    EXPECT_EQ("&Start", d.startButton->GetLabel());
}

TEST(ImportOptionsDialogTest, EnablingRules)
{
    // Each row sets the radio choice and three check boxes, then gives the expected enabled state
    // of the quick-import options, the comparison options and the Start button.
    struct Case
    {
        bool compare, insert, update, report;
        bool quickOptions, compareOptions, start;
    };
    // In these rows Start follows insert or update when quick import is chosen, so Report errors
    // alone leaves it disabled.
    const Case cases[] = {
        {false, true, false, true, true, false, true},
        {false, false, true, false, true, false, true},
        {false, false, false, true, true, false, false},  // "Report errors" alone
        {true, false, false, false, false, true, true},   // compare needs no check box
    };
    wxFrame frame(nullptr, wxID_ANY, "options");
    for (const Case& c : cases)
    {
        // A new dialog for each case keeps values set by an earlier case out of the next one.
        ImportOptionsDialog d(&frame);
        d.quickImportRadio->SetValue(!c.compare);
        d.compareRadio->SetValue(c.compare);
        d.insertCheck->SetValue(c.insert);
        d.updateCheck->SetValue(c.update);
        d.reportErrorsCheck->SetValue(c.report);
        // Missing from input already starts cleared, so after this loop every comparison box is
        // cleared and the compare row shows Start enabled with none of them ticked.
        for (wxCheckBox* box : {d.identicalCheck, d.differentCheck, d.notInDatabaseCheck})
            box->SetValue(false);
        EXPECT_EQ(c.quickOptions, enabledBy(d, &ImportOptionsDialog::OnUpdateQuickOptions));
        EXPECT_EQ(c.compareOptions, enabledBy(d, &ImportOptionsDialog::OnUpdateCompareOptions));
        EXPECT_EQ(c.start, enabledBy(d, &ImportOptionsDialog::OnUpdateStart));
    }
}
