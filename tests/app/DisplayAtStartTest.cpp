// The display at the program's start, as a user or a supervisor meets it: one that
// cannot be opened, and one lost while the toolkit opens it (an X server that dies, the
// process group of xvfb-run signalled). The program says so in a line of its own and
// ends with 1, or by the signal's rule when a signal came with the loss: never with
// the 255 of a wrong command line, with the toolkit's words alone, or by a crash.
#include "CuttingDisplay.h"
#include "PrivateXServer.h"
#include "ProgramRun.h"
#include "TestHarness.h"
#include "WatchedDisplay.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
class DisplayAtStartTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = testing_support::makeTempDir("display");
        home = dir + "/home";
        std::filesystem::create_directories(home);
        // Not well-formed: its run shows a box and waits, a display's whole exchange.
        project = dir + "/broken.dip";
        std::ofstream(project) << "<?xml version=\"1.0\"?>\n<root>\n<wizard>\n</root>\n";
    }

    void loseTheDisplayWhileItOpens(bool signalled);

    std::string dir, home, project;
};

// Whether output holds a line of the program's own that begins with start: the
// toolkit's own message about a lost display begins with the program's name too,
// inside a prefix of its own.
bool saysItself(const std::string& output, const std::string& start)
{
    return output.compare(0, start.size(), start) == 0
        || output.find("\n" + start) != std::string::npos;
}

// A display where no X server runs: nothing listens at its name, and no socket file
// of that number is left.
std::string unusedDisplay()
{
    for (int number = 5000 + getpid() % 1000; number < 7000; ++number)
    {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        if (std::filesystem::exists(path))
            continue;
        const int probe = socket(AF_UNIX, SOCK_STREAM, 0);
        const std::string name = std::string(1, '\0') + path;
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::copy(name.begin(), name.end(), address.sun_path);
        const bool free = bind(probe, reinterpret_cast<sockaddr*>(&address),
                               socklen_t(offsetof(sockaddr_un, sun_path) + name.size()))
            == 0;
        close(probe);
        if (free)
            return ":" + std::to_string(number);
    }
    return ":6999";
}
} // namespace

// DISPLAY names a display where no X server runs or a host that does not exist, or the
// toolkit's option --display names one where nothing runs: status 1, which a script may
// retry, and a line naming the display. A wrong command line, or a project file that
// does not exist, is still told as such.
TEST_F(DisplayAtStartTest, ADisplayThatCannotBeOpenedEndsWithOneAndNamesIt)
{
    const std::string nowhere = unusedDisplay();
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string display;  // DISPLAY; empty: not set
        int status;
        std::string said;  // a line of the program's own begins so
    };
    const Case cases[] = {
        {"DISPLAY where no X server runs", {"-p", project, "-i"}, nowhere, 1,
         "quarnello: cannot open the display " + nowhere + " to show the window on\n"},
        {"DISPLAY on a host that does not exist", {"-p", project, "-i"}, "nohost.invalid:5", 1,
         "quarnello: cannot open the display nohost.invalid:5 to show the window on\n"},
        {"--display where no X server runs", {"--display", nowhere, "-p", project, "-i"}, "", 1,
         "quarnello: cannot open the display " + nowhere + " to show the window on\n"},
        {"--display= where no X server runs", {"--display=" + nowhere, "-p", project, "-u"},
         "", 1, "quarnello: cannot open the display " + nowhere + " to show the window on\n"},
        {"a wrong command line as well", {"--display", nowhere, "-p", project}, "", 255,
         "A project run needs -i (insert) or -u (update), or both.\n"},
        {"a project file that does not exist as well",
         {"--display", nowhere, "-p", dir + "/missing.dip", "-i"}, "", 255,
         "quarnello: the project file \"" + dir + "/missing.dip\" was not found\n"},
        // An empty name leaves the display to the environment.
        {"--display= with no name, and DISPLAY where no X server runs",
         {"--display=", "-p", project, "-i"}, nowhere, 1,
         "quarnello: cannot open the display " + nowhere + " to show the window on\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramRun run(c.args, home, [&c] {
            unsetenv("WAYLAND_DISPLAY");
            if (c.display.empty())
                unsetenv("DISPLAY");
            else
                setenv("DISPLAY", c.display.c_str(), 1);
        });
        EXPECT_EQ(c.status, run.wait(30)) << run.output();
        EXPECT_TRUE(saysItself(run.output(), c.said)) << run.output();
        EXPECT_EQ(std::string::npos, run.output().find("Unable to initialize")) << run.output();
        EXPECT_TRUE(run.titles().empty()) << "a window was shown: " << run.titles().front();
    }
}

// The connection to the display cut at points spread over the whole exchange with which
// the toolkit opens it and the program shows its window and first box (most of them
// early, where the toolkit opens it), after a run that lets the exchange go through
// measured it. signalled: SIGTERM comes with the loss.
void DisplayAtStartTest::loseTheDisplayWhileItOpens(bool signalled)
{
    PrivateXServer server(1280, 1024);
    ASSERT_TRUE(server.ok()) << "Xvfb did not start";
    // The test's watch over the program's windows looks at the server itself.
    const WatchedDisplay watched(server.display());
    long whole = 0;
    {
        CuttingDisplay display(server.display(), -1);
        ASSERT_TRUE(display.ok());
        ProgramRun run({"-p", project, "-i"}, home,
                       [&display] { setenv("DISPLAY", display.display().c_str(), 1); });
        run.actWhenShown("Error", 0, [&] {
            whole = display.bytesFromServer();
            run.sendSignal(SIGKILL);
        });
        run.wait(60);
    }
    ASSERT_GT(whole, 0) << "the program never showed its box";

    const int points = 24;
    int cuts = 0;
    for (int i = 0; i < points; ++i)
    {
        const long cutAt = whole * i / points;
        SCOPED_TRACE("cut after " + std::to_string(cutAt) + " of " + std::to_string(whole)
                     + " bytes");
        std::atomic<pid_t> program{0};
        CuttingDisplay display(server.display(), cutAt, [&] {
            if (signalled && program.load() > 0)
                kill(program.load(), SIGTERM);
        });
        ASSERT_TRUE(display.ok());
        ProgramRun run({"-p", project, "-i"}, home,
                       [&display] { setenv("DISPLAY", display.display().c_str(), 1); });
        program = run.processId();
        // Should the cut never come, the run ends as it does with its display.
        run.closeWindowsTitled({"Error"});
        run.closeMainWindowWhenIdle();
        const int status = run.wait(30);
        const std::string& out = run.output();
        cuts += display.cut() ? 1 : 0;
        // The loss noticed by the toolkit's start, by a request, or by the display's
        // opening itself.
        const bool saidTheLoss = saysItself(out, "quarnello: ended by the loss of the display "
                                                     + display.display())
            || saysItself(out, "quarnello: cannot open the display " + display.display()
                                   + " to show the window on\n");
        if (signalled && status == 128 + SIGTERM)
            EXPECT_TRUE(saysItself(out, "quarnello: ended by SIGTERM")) << out;
        else if (display.cut())
        {
            // With a signal, the loss may be noticed before it.
            EXPECT_EQ(1, status) << out;
            EXPECT_TRUE(saidTheLoss) << out;
        }
        else
            EXPECT_EQ(1, status) << out;
    }
    // The exchange differs a little from run to run; nearly every point is reached.
    EXPECT_GE(cuts, points - 2);
}

TEST_F(DisplayAtStartTest, ADisplayLostWhileTheToolkitOpensItEndsWithALine)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    loseTheDisplayWhileItOpens(false);
}

// As when the process group of xvfb-run, which holds the program and its X server, is
// signalled as the program starts.
TEST_F(DisplayAtStartTest, ADisplayLostWithASignalWhileTheToolkitOpensItEndsByEitherRule)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    loseTheDisplayWhileItOpens(true);
}
