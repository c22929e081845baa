// The harness itself: expected dialogs are answered, stray ones fail the test
// instead of hanging it, and wx asserts become failures.
#include "TestHarness.h"

#include <gtest/gtest-spi.h>
#include "toolkit/MessageBox.h"

TEST(Harness, ExpectedMessageBoxIsAnswered)
{
    int rc = 0;
    // wxTEST_DIALOG runs the call and answers the box it opens with wxNO, and showMessageBox
    // passes that on as its result.
    wxTEST_DIALOG(rc = showMessageBox("Proceed?", "Question", wxYES_NO),
                  wxExpectModal<MessageBoxDialog>(wxNO));
    EXPECT_EQ(wxNO, rc);
}

TEST(Harness, UnexpectedDialogFailsAndIsCancelled)
{
    int rc = 0;
    // With no expectation given, the harness records a failure and ends the box as cancelled, so
    // the call returns wxCANCEL instead of waiting for a user.
    EXPECT_NONFATAL_FAILURE(rc = showMessageBox("Surprise", "Caption", wxOK | wxCANCEL),
                            "Unexpected modal dialog");
    EXPECT_EQ(wxCANCEL, rc);
}

TEST(Harness, WrongDialogInsideExpectationFails)
{
    // Two expectations but only one box shown: the unused second expectation produces the "was not
    // shown" failure.
    EXPECT_NONFATAL_FAILURE(
        wxTEST_DIALOG(showMessageBox("One", "A", wxOK),
                      wxExpectModal<MessageBoxDialog>(wxOK),
                      wxExpectModal<MessageBoxDialog>(wxOK)),
        "was not shown");
}

TEST(Harness, WxAssertBecomesFailure)
{
    // A wx assertion turns into a nonfatal test failure that carries the assertion's message.
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}

TEST(Harness, PrivateScratchFolder)
{
    const char* home = getenv("HOME");
    ASSERT_NE(nullptr, home);
    // HOME and FIREBIRD_LOCK must both point inside the harness's scratch folder.
    EXPECT_EQ(testing_support::scratchDir() + "/home", home);
    EXPECT_EQ(testing_support::scratchDir() + "/lock", getenv("FIREBIRD_LOCK"));
}
