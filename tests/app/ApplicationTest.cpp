// The application's outer failure handling: an exception escaping an event handler
// is shown and the program goes on with a new event loop; the fatal-error question
// decides the exit code; start-up work that fails is shown, not lost.
#include "MessageBoxCapture.h"

#include "app/Application.h"
#include "database/FRError.h"

#include <wx/evtloop.h>
#include <wx/frame.h>

#include <stdexcept>

// The first pass throws from a queued handler; the runner shows the error box and calls the loop
// function again, and the second pass ends its loop with 7, which the runner must return
// unchanged.
TEST(Application, ExceptionFromEventHandlerIsShownAndANewLoopRuns)
{
    int loopsRun = 0;
    bool handledAfterRestart = false;
    ShownMessageBox box;
    int rc = 0;
    wxTEST_DIALOG(
        rc = runMainLoopsReportingExceptions([&] {
            ++loopsRun;
            wxGUIEventLoop loop;
            wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "events");
            // CallAfter runs the lambda only once the loop is dispatching events; the frame is
            // destroyed first in both passes so no window from an ended pass stays open.
            frame->CallAfter([&, frame] {
                frame->Destroy();
                // loopsRun tells the passes apart: 1 throws, 2 records the handling and schedules
                // exit code 7.
                if (loopsRun == 1)
                    throw FRError("Setting not found: case");
                handledAfterRestart = true;
                loop.ScheduleExit(7);
            });
            return loop.Run();
        }),
        CaptureMessageBox(box));

    EXPECT_EQ(2, loopsRun);
    EXPECT_TRUE(handledAfterRestart);
    EXPECT_EQ(7, rc);
    EXPECT_EQ("Unexpected Error", box.caption);
    EXPECT_EQ("Setting not found: case", box.message);
    EXPECT_TRUE(box.style & wxICON_ERROR);
    // The error box is expected to have no parent window.
    EXPECT_EQ(nullptr, box.parent);
}

TEST(Application, OtherExceptionsPassThroughTheLoop)
{
    // An int is no exception the runner reports, so it must escape with its type intact.
    EXPECT_THROW(runMainLoopsReportingExceptions([]() -> int { throw 42; }), int);
}

TEST(Application, FatalErrorQuestionDecidesTheExitCode)
{
    struct Case
    {
        int answer;
        int exitCode;
        bool loopRuns;
    };
    // Yes runs the loop function again and returns its result, 5 here; No and any other answer
    // return 1 without running it.
    const Case cases[] = {
        {wxID_YES, 5, true}, // keep running: ends with the renewed loop's result
        {wxID_NO, 1, false},
        {wxID_CANCEL, 1, false} // closed some other way
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        bool loopRan = false;
        ShownMessageBox box;
        // -100 is neither expected result, so a call that never assigned code fails the check.
        int code = -100;
        wxTEST_DIALOG(code = askFatalErrorExitCode([&] {
                          loopRan = true;
                          return 5;
                      }),
                      CaptureMessageBox(box, c.answer));
        EXPECT_EQ(c.exitCode, code);
        EXPECT_EQ(c.loopRuns, loopRan);
        EXPECT_EQ("Fatal error", box.caption);
        EXPECT_TRUE(box.message.StartsWith("A fatal error has occured. If you know how to\n"));
        EXPECT_TRUE(box.message.EndsWith("Do you wish to try?")) << "no line break at the end";
        EXPECT_TRUE(box.style & wxYES_NO);
        EXPECT_TRUE(box.style & wxICON_ERROR);
    }
}

TEST(Application, StartUpWorkThatFailsIsShownNotLost)
{
    ShownMessageBox box;
    bool ok = true;
    // runReportingExceptions shows what() in the box and returns false; work that returns normally
    // yields true.
    wxTEST_DIALOG(ok = runReportingExceptions([] {
                      throw std::runtime_error("cannot attach to the database");
                  }),
                  CaptureMessageBox(box));
    EXPECT_FALSE(ok);
    EXPECT_EQ("Unexpected Error", box.caption);
    EXPECT_EQ("cannot attach to the database", box.message);

    bool ran = false;
    EXPECT_TRUE(runReportingExceptions([&] { ran = true; }));
    EXPECT_TRUE(ran);
}
