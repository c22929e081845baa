// A failed assertion in the program: one line on the error output, and the program goes
// on where the toolkit's own handler would have offered to end it.
#include "ErrorOutputFile.h"
#include "ProgramRun.h"
#include "TestHarness.h"

#include <gtest/gtest-spi.h>

#include "app/AssertionLine.h"

#include <wx/debug.h>

TEST(AssertionLine, AnAssertionIsOneLineOfTheErrorOutputAndTheProgramGoesOn)
{
    testing_support::ErrorOutputFile output(testing_support::makeTempDir("assert") + "/stderr.txt");
    // The tests' own handler fails the test: it comes back at once, whatever happens.
    const wxAssertHandler_t tests = wxSetAssertHandler(nullptr);
    sendAssertionsToErrorOutput();
    bool wentOn = false;
    const int idx = -1;
    const int line = __LINE__ + 1;
    wxASSERT_MSG(idx >= 0, "invalid row index\nof the grid");
    wentOn = true;
    writeAssertionLine("grid.cpp", 12, wxString(), wxString(), wxString());
    wxSetAssertHandler(tests);
    output.restore();

    EXPECT_TRUE(wentOn);
    const std::string expected = std::string("quarnello: assertion failed: ") + __FILE__ + "("
                                 + std::to_string(line)
                                 + "): assert \"idx >= 0\" failed in TestBody(): invalid row "
                                   "index of the grid\n"
                                 + "quarnello: assertion failed: grid.cpp(12): \n";
    EXPECT_EQ(expected, output.text());
    EXPECT_TRUE(holdsAssertionLine(output.text()));
    EXPECT_TRUE(holdsAssertionLine("quarnello: a line\nquarnello: assertion failed: x.cpp(1): \n"));
    EXPECT_FALSE(holdsAssertionLine("quarnello: ended by SIGTERM\n"));
    EXPECT_FALSE(holdsAssertionLine("the text quarnello: assertion failed: inside a line\n"));
}

// A test that runs the built program fails on an assertion line on its error output,
// even where the program went on to end as the test expects.
TEST(AssertionLine, ARunOfTheProgramThatSaysAnAssertionFailsTheTest)
{
    const std::string home = testing_support::makeTempDir("home");
    for (const bool asserted : {false, true})
    {
        SCOPED_TRACE(asserted ? "an assertion line" : "none");
        const std::string line = asserted ? "quarnello: assertion failed: grid.cpp(1): " : "";
        // The line written ahead of the program, which then shows its usage and ends.
        ProgramRun run({"-h"}, home, {},
                       {"sh", "-c", "printf '%s\\n' \"$0\" >&2; exec \"$@\"", line});
        if (asserted)
            EXPECT_NONFATAL_FAILURE(EXPECT_EQ(255, run.wait()), "the program failed an assertion");
        else
            EXPECT_EQ(255, run.wait());
    }
}
