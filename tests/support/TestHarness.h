// What every test program shares: a wx application started without a main loop,
// wx asserts and unexpected modal dialogs turned into test failures, and a private
// scratch folder (HOME, FIREBIRD_LOCK, FIREBIRD_TMP) per test process.
#pragma once

#include <gtest/gtest.h>
#include <wx/string.h>
#include <wx/modalhook.h>

#include <functional>
#include <string>

// Dialog hook for wxTEST_DIALOG that reports to GoogleTest instead of asserting,
// and cancels a dialog nobody expected instead of showing it.
#include <wx/msgdlg.h>
class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

#include "toolkit/MessageBoxDialog.h"

// The program's message box (what showMessageBox shows) is answered as the toolkit's
// would be: wxExpectModal<MessageBoxDialog>(wxNO) or (wxID_NO).
template <>
class wxExpectModal<MessageBoxDialog> : public wxExpectDismissableModal<MessageBoxDialog>
{
public:
    explicit wxExpectModal(int id) : wxExpectDismissableModal<MessageBoxDialog>(id) {}

protected:
    wxString GetDefaultDescription() const override
    {
        return wxString::Format("a message box answered with %d", m_id);
    }
};

class GTestModalHook : public wxTestingModalHook
{
public:
    GTestModalHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
        : wxTestingModalHook(file, line, func), file_(file ? file : "?"), line_(line) {}

protected:
    int Enter(wxDialog* dlg) override
    {
        int rc = wxTestingModalHook::Enter(dlg);
        return rc == wxID_NONE ? wxID_CANCEL : rc;
    }
    void ReportFailure(const wxString& msg) override
    {
        ADD_FAILURE_AT(file_, line_) << msg.utf8_string();
    }
    wxString DescribeUnexpectedDialog(wxDialog* dlg) const override
    {
        if (auto* box = dynamic_cast<MessageBoxDialog*>(dlg))
            return wxString::Format("A message box \"%s\": \"%s\"", box->getCaption(),
                                    box->getMessage());
        return wxTestingModalHook::DescribeUnexpectedDialog(dlg);
    }

private:
    const char* file_;
    int line_;
};

namespace testing_support
{
// The private scratch folder of this test process (removed at exit).
const std::string& scratchDir();

// A fresh folder below the scratch folder.
std::string makeTempDir(const std::string& prefix = "t");

// Success when program is found on PATH; otherwise a failure that names it and the
// package that brings it, so that a test which runs an outside program fails at once
// saying what is missing, e.g. ASSERT_TRUE(programOnPath("Xvfb", "xvfb")).
::testing::AssertionResult programOnPath(const std::string& program, const std::string& package);

// Waits until condition holds, looking every few milliseconds; false when it did not
// within seconds.
bool waitFor(const std::function<bool()>& condition, int seconds = 20);

// While one lives, the catch-all hook lets `dialog` run modally for real (a wizard
// driven through its own RunWizard, its steps queued with CallAfter) instead of
// failing the test and cancelling it.
class RealModalRun
{
public:
    explicit RealModalRun(const wxDialog* dialog);
    ~RealModalRun();
    RealModalRun(const RealModalRun&) = delete;
    RealModalRun& operator=(const RealModalRun&) = delete;
};
bool isRealModalRun(const wxDialog* dialog);
}
