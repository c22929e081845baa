// Counts the errors logged through the toolkit's log while it is the active log
// target; in the program each of them would reach the user as a box.
//
//   ErrorCount log;
//   ... code under test ...
//   EXPECT_EQ(0, log.errors);
#pragma once

#include <wx/log.h>

namespace testing_support
{
class ErrorCount : public wxLog
{
public:
    ErrorCount() : previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorCount() override { wxLog::SetActiveTarget(previous); }
    ErrorCount(const ErrorCount&) = delete;
    ErrorCount& operator=(const ErrorCount&) = delete;

    int errors = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Error)
            ++errors;
    }

private:
    wxLog* previous;
};
} // namespace testing_support
