/*
 * Decides where the test body runs: the test process starts a private Xvfb and reruns only the
 * current test in a fresh copy of this binary, with DISPLAY pointing at that server and the child
 * mark set. The child's output goes to a temporary file, which is shown whenever it does not exit
 * cleanly with zero.
 */
#include "OwnDisplayChild.h"

#include "FileText.h"
#include "PrivateXServer.h"
#include "TestHarness.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace
{
constexpr const char* childMark = "QUARNELLO_OWN_DISPLAY_CHILD";
}

bool ranInAChildOnOwnDisplay(int width, int height)
{
    // The mark is set only in the child's environment, so the child runs the body instead of
    // starting a child of its own.
    if (std::getenv(childMark))
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    PrivateXServer display(width, height);
    if (!display.ok())
    {
        ADD_FAILURE() << "Xvfb did not start";
        return true;
    }
    const std::string said = testing_support::makeTempDir("child") + "/said";
    // Killed well before the test's own time limit, so that what it said is shown.
    const std::string command = std::string("DISPLAY=") + display.display() + " " + childMark
        + "=1 timeout -s KILL 80 '" + std::filesystem::canonical("/proc/self/exe").string()
        + "' '--gtest_filter=" + test->test_suite_name() + "." + test->name() + "' >'" + said
        + "' 2>&1";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
        << (WIFSIGNALED(raw) ? "ended by signal " + std::to_string(WTERMSIG(raw)) : "")
        << testing_support::fileText(said);
    return true;
}
