// The harness itself: expected dialogs are answered, stray ones fail the test
// instead of hanging it, and wx asserts become failures.
#include "TestHarness.h"

#include <gtest/gtest-spi.h>
#include <wx/msgdlg.h>

TEST(Harness, ExpectedMessageBoxIsAnswered)
{
    int rc = 0;
    wxTEST_DIALOG(rc = wxMessageBox("Proceed?", "Question", wxYES_NO),
                  wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_EQ(wxNO, rc);
}

TEST(Harness, UnexpectedDialogFailsAndIsCancelled)
{
    int rc = 0;
    EXPECT_NONFATAL_FAILURE(rc = wxMessageBox("Surprise", "Caption", wxOK | wxCANCEL),
                            "Unexpected modal dialog");
    EXPECT_EQ(wxCANCEL, rc);
}

TEST(Harness, WrongDialogInsideExpectationFails)
{
    EXPECT_NONFATAL_FAILURE(
        wxTEST_DIALOG(wxMessageBox("One", "A", wxOK),
                      wxExpectModal<wxMessageDialog>(wxOK),
                      wxExpectModal<wxMessageDialog>(wxOK)),
        "was not shown");
}

TEST(Harness, WxAssertBecomesFailure)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}

TEST(Harness, PrivateScratchFolder)
{
    const char* home = getenv("HOME");
    ASSERT_NE(nullptr, home);
    EXPECT_EQ(testing_support::scratchDir() + "/home", home);
    EXPECT_EQ(testing_support::scratchDir() + "/lock", getenv("FIREBIRD_LOCK"));
}
