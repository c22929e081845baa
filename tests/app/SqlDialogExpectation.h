// Answers the SQL statement dialog inside wxTEST_DIALOG the way a user would: reads the
// statement it was given, then runs a script of edits and Execute presses; the answer
// is OK when an Execute succeeded, else Cancel.
#pragma once

#include "TestHarness.h"

#include <functional>
#include <vector>

#include "app/SqlDialog.h"

struct ShownSql
{
    wxString title;
    wxString statement;  // the text the dialog was opened with
    int executeFailures = 0;
};

class ExpectSqlDialog : public wxExpectModalBase<SqlDialog, ExpectSqlDialog>
{
public:
    // Each step edits the dialog (or not) and then presses Execute; no steps: Cancel.
    using Step = std::function<void(SqlDialog&)>;

    ExpectSqlDialog(ShownSql& shown, std::vector<Step> steps = {})
        : shown(&shown), steps(std::move(steps)) {}

    static Step keep() { return [](SqlDialog&) {}; }
    static Step type(const wxString& sql)
    {
        return [sql](SqlDialog& d) { d.setSql(sql); };
    }

protected:
    int OnInvoked(SqlDialog* dialog) const override
    {
        shown->title = dialog->GetTitle();
        shown->statement = dialog->getSql();
        for (const Step& step : steps)
        {
            step(*dialog);
            if (dialog->execute())
                return wxID_OK;
            ++shown->executeFailures;
        }
        return wxID_CANCEL;
    }

private:
    ShownSql* shown;
    std::vector<Step> steps;
};
