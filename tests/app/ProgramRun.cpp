#include "ProgramRun.h"

#include "TopLevelWindows.h"

#include "app/AssertionLine.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// While one lives, a connection of the watch whose X server goes away (a test may end
// the program's display) fails its calls instead of ending the test process, as the
// toolkit's handler of a lost display would. Not while it is being opened: Xlib then
// ends the process before the connection can be given a handler (see displayEnds).
class LostDisplayTolerated
{
public:
    LostDisplayTolerated() : previous(XSetIOErrorHandler(carryOn)) {}
    ~LostDisplayTolerated() { XSetIOErrorHandler(previous); }
    LostDisplayTolerated(const LostDisplayTolerated&) = delete;
    LostDisplayTolerated& operator=(const LostDisplayTolerated&) = delete;
    // For each connection opened meanwhile.
    static void tolerate(Display* display) { XSetIOErrorExitHandler(display, carryOnAfter, nullptr); }

private:
    static int carryOn(Display*) { return 0; }
    static void carryOnAfter(Display*, void*) {}
    XIOErrorHandler previous;
};
} // namespace

std::string ProgramRun::programPath()
{
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path()
            / "quarnello")
        .string();
}

ProgramRun::ProgramRun(const std::vector<std::string>& args, const std::string& home,
                       const std::function<void()>& beforeStart,
                       const std::vector<std::string>& wrapper)
    : wrapped(!wrapper.empty())
{
    outputFile = testing_support::makeTempDir("run") + "/output.txt";
    const std::string program = programPath();
    pid = fork();
    if (pid == 0)
    {
        setenv("HOME", home.c_str(), 1);
        // As from an interactive shell, whatever the test runner ignores.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0)
        {
            dup2(out, 1);
            dup2(out, 2);
            if (out > 2)
                close(out);
        }
        if (beforeStart)
            beforeStart();
        std::vector<char*> argv;
        for (const std::string& w : wrapper)
            argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

ProgramRun::~ProgramRun()
{
    if (pid > 0)
    {
        if (wrapped && programPid() > 0)
            kill(programPid(), SIGKILL);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

pid_t ProgramRun::programPid() const
{
    if (!wrapped || pid <= 0)
        return pid;
    const std::string task = std::to_string(pid);
    std::ifstream children("/proc/" + task + "/task/" + task + "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

void ProgramRun::sendSignals(int signal, int times, int gapMs)
{
    for (int i = 0; i < times; ++i)
    {
        if (i > 0)
            usleep(gapMs * 1000);
        kill(signalledGroup > 0 ? -signalledGroup : pid, signal);
    }
    signalTime = std::chrono::steady_clock::now();
}

void ProgramRun::sendSignal(int signal)
{
    if (pid > 0)
        kill(pid, signal);
}

void ProgramRun::preload(const std::string& library)
{
    setenv("LD_PRELOAD", library.c_str(), 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = asan ? std::string(asan) + ":" : std::string();
    setenv("ASAN_OPTIONS", (options + "verify_asan_link_order=0").c_str(), 1);
}

bool ProgramRun::saw(const std::string& title) const
{
    return std::find(seen.begin(), seen.end(), title) != seen.end();
}

void ProgramRun::watchWindows()
{
    if (!watching)
        return;
    const LostDisplayTolerated lost;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    LostDisplayTolerated::tolerate(display);
    const std::vector<testing_support::TopLevelWindow> windows =
        testing_support::topLevelWindowsOf(display, programPid());
    // Called once this round's connection is closed: an action may end the display (an
    // X call on a connection whose server is gone would end the test).
    std::vector<std::function<void()>> due;
    for (const testing_support::TopLevelWindow& w : windows)
    {
        if (!saw(w.title))
        {
            seen.push_back(w.title);
            outputSeen[w.title] = readOutput();
            firstSeen[w.title] = std::chrono::steady_clock::now();
        }
        const auto keys = typeKeys.find(w.title);
        if (keys != typeKeys.end())
        {
            // Again only a while later: a button that a key has pressed is clicked a
            // moment after, unless its window loses the focus meanwhile, as it does
            // for an instant when it is given the focus again.
            const auto now = std::chrono::steady_clock::now();
            const auto typed = lastTyped.find(w.id);
            if (typed != lastTyped.end() && now - typed->second < std::chrono::seconds(1))
                continue;
            if (!testing_support::typeKeys(display, w.id, keys->second))
                continue;  // gone meanwhile, or not yet mapped: the next round tries again
            lastTyped[w.id] = now;
        }
        else if (closeTitles.count(w.title))
            testing_support::requestClose(display, w.id);
        for (Action& action : actions)
        {
            if (action.call && w.title == action.title
                && std::chrono::steady_clock::now() - firstSeen[w.title]
                       >= std::chrono::milliseconds(action.delayMs))
            {
                // With a connection of its own, opened once this round's is closed.
                due.push_back([this, call = std::move(action.call), window = w.id] {
                    if (!watching)
                        return;  // an action before it ended the display, and its windows
                    Display* own = XOpenDisplay(nullptr);
                    if (own)
                        LostDisplayTolerated::tolerate(own);
                    call(own, window);
                    if (own)
                        XCloseDisplay(own);
                });
                action.call = nullptr;
            }
        }
    }
    // The main window alone for a while: the program waits for its user.
    const std::string& title = windows.empty() ? std::string() : windows[0].title;
    const std::string suffix = "Quarnello";
    const bool onlyMain = windows.size() == 1 && title.size() >= suffix.size()
        && title.compare(title.size() - suffix.size(), suffix.size(), suffix) == 0;
    idleRounds = onlyMain ? idleRounds + 1 : 0;
    if (idleAction && idleRounds >= 10 && mainWindowKeys.empty())
    {
        due.push_back(std::move(idleAction));
        idleAction = nullptr;
    }
    // Typed until they show a window: on a display that other tests share, another
    // window may take the focus between the keys.
    if (mainWindowKeysTyped && windows.size() > 1)
        mainWindowKeys.clear();
    else if (!mainWindowKeys.empty() && idleRounds >= 10
             && testing_support::typeKeys(display, windows[0].id, mainWindowKeys))
    {
        mainWindowKeysTyped = true;
        idleRounds = 0;
    }
    if (closeMain && idleRounds >= 10)
    {
        testing_support::requestClose(display, windows[0].id);
        idleRounds = 0;
    }
    XCloseDisplay(display);
    for (const std::function<void()>& call : due)
        call();
}

int ProgramRun::wait(int timeoutSeconds)
{
    int status = -1;
    // Keys that could never be typed would leave the program waiting for its answer
    // until the time is up: the test fails at once, saying why.
    if (!typeKeys.empty() || !mainWindowKeys.empty())
    {
        Display* display = XOpenDisplay(nullptr);
        std::map<std::string, std::string> toType = typeKeys;
        if (!mainWindowKeys.empty())
            toType["the main window"] = mainWindowKeys;
        for (const auto& [title, keys] : toType)
        {
            const std::string problem =
                display ? testing_support::keyTypingProblem(display, keys) : "no X display";
            if (!problem.empty())
            {
                ADD_FAILURE() << "cannot answer the windows titled \"" << title << "\": " << problem;
                timeoutSeconds = 0;
            }
        }
        if (display)
            XCloseDisplay(display);
    }
    for (int round = 0; round < timeoutSeconds * 5; ++round)
    {
        int raw = 0;
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid)
        {
            pid = -1;
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            break;
        }
        watchWindows();
        usleep(200 * 1000);
    }
    if (pid > 0)
    {
        std::string titlesSeen;
        for (const std::string& t : seen)
            titlesSeen += " \"" + t + "\"";
        if (timeoutSeconds > 0)
            ADD_FAILURE() << "the program did not end; windows seen:" << titlesSeen;
        if (wrapped && programPid() > 0)
            kill(programPid(), SIGKILL);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    outputText = readOutput();
    // A failed assertion lets the program go on, so that its user can save the work;
    // to a test it is a fault wherever it happened, whatever the test looks at.
    if (holdsAssertionLine(outputText))
        ADD_FAILURE() << "the program failed an assertion; its error output:\n" << outputText;
    return status;
}

std::string ProgramRun::readOutput() const
{
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ProgramRun::outputWhenSeen(const std::string& title) const
{
    const auto found = outputSeen.find(title);
    return found == outputSeen.end() ? std::string() : found->second;
}

bool ProgramRun::catches(int signal) const
{
    // Until it runs the program, the child is a copy of the test process, with its
    // handlers.
    std::error_code error;
    const std::string proc = "/proc/" + std::to_string(programPid());
    if (std::filesystem::read_symlink(proc + "/exe", error).string() != programPath())
        return false;
    std::ifstream status(proc + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 7, "SigCgt:") == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

std::vector<std::string> ProgramRun::windowTitlesOf(pid_t pid)
{
    std::vector<std::string> titles;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return titles;
    for (const testing_support::TopLevelWindow& window : testing_support::topLevelWindowsOf(display, pid))
        titles.push_back(window.title);
    XCloseDisplay(display);
    return titles;
}
