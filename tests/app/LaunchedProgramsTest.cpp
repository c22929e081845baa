// A program that the program starts (the About box's link starts a browser) begins with
// none of the signals blocked that the program blocks for the thread that takes them,
// and none ignored that the program or its toolkit has set to be ignored: a kill or a
// logout ends it. Through the built program, its About box's link activated with keys as
// a user would, for each way a program may be started: the toolkit's own (xdg-open,
// forked by the toolkit when the desktop names no browser), the desktop's browser (GIO
// starts it through its launcher), and each way of the C library and GLib, taken at the
// same moment from the same thread (tests/preload/LaunchInsteadOfShowUri.cpp).
#include "PrivateXServer.h"
#include "ProgramRun.h"
#include "TestHarness.h"
#include "WatchedDisplay.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace
{
using testing_support::waitFor;

struct LaunchCase
{
    const char* name;
    const char* way;  // LaunchInsteadOfShowUri's way; nullptr: the toolkit's own
    bool desktopNamesABrowser = false;  // a default browser for https in the user's settings
    bool nohup = false;                 // the program started with SIGHUP ignored
};

void PrintTo(const LaunchCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string besideTheTests(const std::string& name)
{
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

unsigned long long bitOf(int signal)
{
    return 1ull << (signal - 1);
}

// What a stand-in wrote of itself (tests/launch/StandInBrowser.cpp).
struct Started
{
    pid_t pid = 0;
    unsigned long long blocked = 0;
    unsigned long long ignored = 0;
    std::string startedAs;
};

std::vector<Started> startedIn(const std::string& records)
{
    std::vector<Started> started;
    for (const auto& file : std::filesystem::directory_iterator(records))
    {
        if (file.path().extension() != ".status")
            continue;
        Started one;
        one.pid = std::stoi(file.path().stem().string());
        std::ifstream in(file.path());
        std::string line;
        while (std::getline(in, line))
        {
            const size_t tab = line.find(":\t");
            if (tab == std::string::npos)
                continue;
            const std::string key = line.substr(0, tab), value = line.substr(tab + 2);
            if (key == "SigBlk")
                one.blocked = std::stoull(value, nullptr, 16);
            else if (key == "SigIgn")
                one.ignored = std::stoull(value, nullptr, 16);
            else if (key == "Started as")
                one.startedAs = value;
        }
        started.push_back(one);
    }
    return started;
}

// Gone, or a zombie that nobody has waited for yet.
bool ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    const size_t name = text.rfind(')');
    return name == std::string::npos || name + 2 >= text.size() || text[name + 2] == 'Z'
        || text[name + 2] == 'X';
}

// A user's default browser for web addresses, as a desktop keeps it: the stand-in.
void nameDefaultBrowser(const std::string& home, const std::string& browser)
{
    std::filesystem::create_directories(home + "/.local/share/applications");
    std::filesystem::create_directories(home + "/.config");
    std::ofstream(home + "/.local/share/applications/stand-in-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=" << browser
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    std::ofstream(home + "/.config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/https=stand-in-browser.desktop\n"
           "x-scheme-handler/http=stand-in-browser.desktop\n";
}
} // namespace

class LaunchedProgramsTest : public testing::TestWithParam<LaunchCase>
{
};

TEST_P(LaunchedProgramsTest, ALaunchedBrowserCanBeEndedBySignals)
{
    const LaunchCase& c = GetParam();
    // Keys typed on a display of its own: on the shared one another test's window may
    // hold the focus they go to.
    PrivateXServer display(1280, 1024);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    const WatchedDisplay watched(display.display());
    const std::string standIn = besideTheTests("stand_in_browser");
    const std::string home = testing_support::makeTempDir("home");
    const std::string records = testing_support::makeTempDir("started");
    // The stand-in first in PATH under the names the toolkit tries (xdg-open; kfmclient
    // on KDE) and those of Debian's browser alternatives.
    const std::string programs = testing_support::makeTempDir("bin");
    for (const char* name : {"xdg-open", "kfmclient", "sensible-browser", "x-www-browser", "www-browser"})
        std::filesystem::create_symlink(standIn, programs + "/" + name);
    if (c.desktopNamesABrowser)
        nameDefaultBrowser(home, standIn);
    const std::string path = programs + ":" + std::getenv("PATH");
    const std::string preload = besideTheTests("liblaunch_instead_of_show_uri.so");

    ProgramRun run({}, home, [&] {
        setenv("PATH", path.c_str(), 1);
        setenv("STAND_IN_RECORDS", records.c_str(), 1);
        if (c.way)
        {
            ProgramRun::preload(preload);
            setenv("LAUNCH_WAY", c.way, 1);
            setenv("LAUNCH_PROGRAM", standIn.c_str(), 1);
        }
        // As from a terminal: nothing blocked, nothing ignored but what nohup ignores.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signal = 1; signal < NSIG; ++signal)
            if (signal != SIGKILL && signal != SIGSTOP)
                ::signal(signal, SIG_DFL);
        if (c.nohup)
            ::signal(SIGHUP, SIG_IGN);
    });
    run.closeWindowsTitled({"Data import wizard"});
    run.typeInMainWindowWhenIdle("alt+h a");
    // The link comes before the box's button; Return opens it, Escape closes the box.
    run.typeInWindowsTitled("About Quarnello", "shift+Tab Return Escape");
    std::vector<Started> started;
    std::vector<pid_t> stillRunning;
    run.actWhenIdle([&] {
        waitFor([&] { return !startedIn(records).empty(); }, 20);
        started = startedIn(records);
        for (const Started& browser : started)
        {
            kill(browser.pid, SIGTERM);
            if (!waitFor([&] { return ended(browser.pid); }, 10))
                stillRunning.push_back(browser.pid);
        }
        run.sendSignal(SIGTERM);
    });
    EXPECT_EQ(128 + SIGTERM, run.wait(60)) << run.output();
    EXPECT_NE(std::string::npos, run.output().find("quarnello: ended by SIGTERM")) << run.output();
    EXPECT_TRUE(run.saw("About Quarnello"));

    ASSERT_FALSE(started.empty()) << "the link started nothing";
    const unsigned long long ignoredAtStart = c.nohup ? bitOf(SIGHUP) : 0;
    for (const Started& browser : started)
    {
        SCOPED_TRACE(browser.startedAs);
        EXPECT_NE(std::string::npos, browser.startedAs.find("https://quarnello.org"));
        // The program blocks these for the thread that takes them.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGRTMIN + 2, SIGRTMIN + 3})
            EXPECT_EQ(0u, browser.blocked & bitOf(signal)) << "blocked: signal " << signal;
        EXPECT_EQ(0u, browser.blocked) << std::hex << "SigBlk " << browser.blocked;
        // The toolkit ignores SIGPIPE; what the program was started with passes on. (The
        // C library's posix_spawn, which system and popen use too, leaves its own two
        // signals, 32 and 33, ignored in every child it starts, whoever starts it: not
        // signals that anyone sends to a browser.)
        const unsigned long long libraryOwn = bitOf(32) | bitOf(33);
        EXPECT_EQ(ignoredAtStart, browser.ignored & ~libraryOwn)
            << std::hex << "SigIgn " << browser.ignored;
    }
    for (const pid_t pid : stillRunning)
    {
        ADD_FAILURE() << "still running after SIGTERM: " << pid;
        kill(pid, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, LaunchedProgramsTest,
    testing::Values(LaunchCase{"TheToolkitsXdgOpen", nullptr},
                    LaunchCase{"TheDesktopsBrowserThroughGio", nullptr, true},
                    LaunchCase{"UnderNohup", nullptr, false, true},
                    LaunchCase{"Fork", "fork"}, LaunchCase{"ForkThenExecl", "fork_execl"},
                    LaunchCase{"Vfork", "vfork"},
                    LaunchCase{"CloneSharingTheMemory", "clone"},
                    LaunchCase{"PosixSpawn", "posix_spawn"}, LaunchCase{"PosixSpawnp", "posix_spawnp"},
                    LaunchCase{"System", "system"}, LaunchCase{"Popen", "popen"},
                    LaunchCase{"GLibSpawn", "g_spawn"}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });
