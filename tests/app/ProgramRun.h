// Runs the built program as a user runs it, as a child process on the test's X
// display, with its own HOME; closes the windows it shows as a user would (the
// window manager's close request), and tells how it ended.
//
//   ProgramRun run({"-p", project, "-i", "-c"}, home);
//   run.closeWindowsTitled({"Database error"});   // answer these boxes
//   run.closeMainWindowWhenIdle();                 // then close the main window
//   EXPECT_EQ(1, run.wait());
//   run.titles();                                  // every window title seen
#pragma once

#include "TestHarness.h"

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

struct _XDisplay;

class ProgramRun
{
public:
    // beforeStart runs in the child just before the program replaces it: what the
    // program inherits from whoever starts it (signal dispositions, environment, powers,
    // descriptors: its output is already in place).
    // wrapper: a command that runs the program in turn (timeout ...); signals go to it,
    // the windows watched are the program's.
    ProgramRun(const std::vector<std::string>& args, const std::string& home,
               const std::function<void()>& beforeStart = {},
               const std::vector<std::string>& wrapper = {});
    ~ProgramRun();

    void closeWindowsTitled(const std::set<std::string>& titles) { closeTitles = titles; }
    // Answers the windows of this title with keys typed as a user would (X key names,
    // e.g. "alt+k" for a button labelled "S&kip": testing_support::typeKeys), instead
    // of closing them. Keys that cannot be typed on the display fail the test at once.
    void typeInWindowsTitled(const std::string& title, const std::string& keys)
    {
        typeKeys[title] = keys;
    }
    // Closes the main window once it has been the only window for a while.
    void closeMainWindowWhenIdle() { closeMain = true; }
    // Types keys into the main window when it has been the only window for a while (a
    // user who goes on from where the run left the window: "alt+p r"), and again each
    // time it stays alone for a while after them, until a window of the program shows.
    void typeInMainWindowWhenIdle(const std::string& keys) { mainWindowKeys = keys; }
    // Calls action once a window of this title has been shown for delayMs.
    void actWhenShown(const std::string& title, int delayMs, std::function<void()> action)
    {
        actOnWindowWhenShown(title, delayMs,
                             [action = std::move(action)](_XDisplay*, unsigned long) { action(); });
    }
    // Calls action with the window, on a connection to the display, once a window of
    // this title has been shown for delayMs (a user who looks at what it shows).
    void actOnWindowWhenShown(const std::string& title, int delayMs,
                              std::function<void(_XDisplay*, unsigned long window)> action)
    {
        actions.push_back({title, delayMs, std::move(action)});
    }
    // Sends signal to the program once a window of this title is shown (a shell's
    // "kill" or Ctrl-C at that moment), or delayMs after it was first seen; times
    // signals gapMs apart (coreutils "timeout" signals the program, then its group).
    void signalWhenShown(const std::string& title, int signal, int delayMs = 0, int times = 1,
                         int gapMs = 10)
    {
        actWhenShown(title, delayMs,
                     [this, signal, times, gapMs] { sendSignals(signal, times, gapMs); });
    }
    // Calls action once the program's main window has been the only window for a while
    // (the run is over, the program waits for its user), after the keys of
    // typeInMainWindowWhenIdle have been typed.
    void actWhenIdle(std::function<void()> action) { idleAction = std::move(action); }
    // Sends signal to the program then (times signals 10 ms apart).
    void signalWhenIdle(int signal, int times = 1)
    {
        actWhenIdle([this, signal, times] { sendSignals(signal, times); });
    }
    // When the last signal of signalWhenShown or signalWhenIdle was sent.
    std::chrono::steady_clock::time_point signalSentAt() const { return signalTime; }
    // Sends the signals of signalWhenShown and signalWhenIdle to this process group
    // instead of to the program: one that the program joined in beforeStart, as the
    // program and the display of xvfb-run share one.
    void signalProcessGroup(pid_t group) { signalledGroup = group; }

    // Sends signal to the program now.
    void sendSignal(int signal);
    // The program's process (0 until it has started under a wrapper), for a thread of
    // the test that signals it.
    pid_t processId() const { return programPid(); }
    // True once the program has its own handler for signal.
    bool catches(int signal) const;

    // The program's display is about to end (the test ends its X server): from now on
    // the watch no longer connects to it. Xlib ends a process whose server dies while it
    // opens a connection to it, before a handler for the connection can be set; and once
    // the server is gone its number may be taken by another test's X server, which may
    // end just as well. Actions on its windows not yet called are dropped.
    void displayEnds() { watching = false; }

    // Waits for the end (at most timeoutSeconds, then kills it); the exit status, or
    // -1 when it did not exit by itself.
    int wait(int timeoutSeconds = 90);

    const std::vector<std::string>& titles() const { return seen; }
    bool saw(const std::string& title) const;
    const std::string& output() const { return outputText; }
    // What the program had written to its output when a window of this title was
    // first seen.
    std::string outputWhenSeen(const std::string& title) const;

    // The built program beside the tests folder.
    static std::string programPath();
    // In beforeStart: has the program load library before its own (LD_PRELOAD). A
    // sanitized build checks that its own runtime comes first: that check is turned off.
    static void preload(const std::string& library);
    // The titles of the viewable top-level windows of process pid on the display.
    static std::vector<std::string> windowTitlesOf(pid_t pid);

private:
    void watchWindows();
    void sendSignals(int signal, int times, int gapMs = 10);
    // The program's process: the child of the wrapper when there is one (0 until it
    // has started).
    pid_t programPid() const;
    std::string readOutput() const;

    pid_t pid = -1;
    bool wrapped = false;
    std::string outputFile;
    std::string outputText;
    std::set<std::string> closeTitles;
    std::map<std::string, std::string> typeKeys;  // by window title
    std::map<unsigned long, std::chrono::steady_clock::time_point> lastTyped;  // by window
    bool closeMain = false;
    std::string mainWindowKeys;
    bool mainWindowKeysTyped = false;
    pid_t signalledGroup = -1;
    std::function<void()> idleAction;  // emptied once called
    std::map<std::string, std::string> outputSeen;  // by window title
    std::map<std::string, std::chrono::steady_clock::time_point> firstSeen;  // by window title
    struct Action
    {
        std::string title;
        int delayMs;
        std::function<void(_XDisplay*, unsigned long)> call;  // emptied once called
    };
    std::vector<Action> actions;
    std::chrono::steady_clock::time_point signalTime;
    int idleRounds = 0;
    bool watching = true;
    std::vector<std::string> seen;
};
