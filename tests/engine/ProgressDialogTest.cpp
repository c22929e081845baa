// The run's progress window: when it is refreshed, where its gauge stands, and how a
// Cancel reaches the run. The clock is the test's own.
#include "TestHarness.h"

#include <wx/button.h>

#include "engine/ProgressDialog.h"

using namespace std::chrono_literals;

namespace
{
class ProgressDialogTest : public ::testing::Test
{
protected:
    // The test's clock starts at its epoch and moves only when a test advances it, so every
    // refresh is predictable.
    std::chrono::steady_clock::time_point now{};
    // The lambda replaces the real clock and returns the current test time.
    ProgressDialog progress{"Importing", "Preparing", nullptr, [this] { return now; }};

    wxString shownMessage() { return progress.getWindow().GetMessage(); }
    int shownValue() { return progress.getWindow().GetValue(); }

    void pressCancel()
    {
        // Finds Cancel by id and sends it a click through its handler, as a user's press would.
        wxWindow* button = progress.getWindow().FindWindow(wxID_CANCEL);
        ASSERT_NE(nullptr, button);
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
};
} // namespace

TEST_F(ProgressDialogTest, RefreshesOnTheFirstStepAndThenByTime)
{
    progress.setTotal(1000);
    // The first step refreshes at once.
    EXPECT_TRUE(progress.step(1, "first"));
    EXPECT_EQ("first", shownMessage());

    // Just short of the interval, 500 steps change nothing on screen.
    now += ProgressDialog::refreshInterval - 1ms;
    for (int i = 0; i < 500; ++i)
        EXPECT_TRUE(progress.step(1, "later"));
    EXPECT_EQ("first", shownMessage()) << "no refresh before the interval has passed";

    now += 1ms;
    // Exactly one interval after the last refresh, the step refreshes.
    EXPECT_TRUE(progress.step(1, "due"));
    EXPECT_EQ("due", shownMessage());
    // 502 steps of 1000 on an 800-point gauge: 502 * 800 / 1000 = 401.
    EXPECT_EQ(int(502 * 800 / 1000), shownValue());

    EXPECT_TRUE(progress.update("new phase")) << "an update refreshes at once";
    EXPECT_EQ("new phase", shownMessage());
}

TEST_F(ProgressDialogTest, GaugeStaysBelowItsMaximumWhileTheRunGoesOn)
{
    // Twenty-five steps against a total of 10 overrun it; the gauge stops at 799 and the window
    // stays open.
    progress.setTotal(10);
    for (int i = 0; i < 25; ++i)
    {
        now += ProgressDialog::refreshInterval;
        EXPECT_TRUE(progress.step(1, "step"));
        EXPECT_LT(shownValue(), 800);
        EXPECT_TRUE(progress.getWindow().IsShown()) << "step " << i;
    }
    EXPECT_EQ(799, shownValue());
}

TEST_F(ProgressDialogTest, UnknownTotalPulses)
{
    // The harness fails the test on any toolkit assert.
    for (int i = 0; i < 3; ++i)
    {
        // Without setTotal the step pulses the gauge instead of setting a value.
        now += ProgressDialog::refreshInterval;
        EXPECT_TRUE(progress.step(1, "record"));
    }
    EXPECT_TRUE(progress.getWindow().IsShown());
    EXPECT_EQ("record", shownMessage());
}

TEST_F(ProgressDialogTest, CancelIsNoticedAtTheNextRefresh)
{
    progress.setTotal(100);
    EXPECT_TRUE(progress.step(1, "a"));
    // Pressing Cancel does not end the run yet; only the next refresh reads it.
    pressCancel();
    now += ProgressDialog::refreshInterval / 2;
    EXPECT_TRUE(progress.step(1, "b")) << "not refreshed yet";
    EXPECT_FALSE(progress.isCancelled());
    now += ProgressDialog::refreshInterval / 2;
    // A full interval has now passed since the last refresh, so this step refreshes and sees the
    // cancel.
    EXPECT_FALSE(progress.step(1, "c"));
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_FALSE(progress.step(1, "d")) << "stays cancelled";
    EXPECT_FALSE(progress.update("e"));
}

TEST(ProgressTest, CancelFromTheProgramSticks)
{
    // Built without a clock argument.
    ProgressDialog progress("Importing", "Preparing", nullptr);
    // A cancel from code takes effect at once, with no refresh needed.
    progress.cancel();
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_FALSE(progress.step(1, "x"));
}
