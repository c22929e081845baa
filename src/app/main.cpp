// The program's entry point; everything else lives in the library so tests link it.
#include "app/Application.h"
#include "app/CommandLineOptions.h"
#include "app/LaunchSignals.h"
#include "app/LostDisplay.h"
#include "app/SignalShutdown.h"
#include "database/DatabaseConnection.h"
#include "database/EngineLockFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

wxIMPLEMENT_APP_NO_MAIN(Application);

namespace
{
// Before any library's initialiser: the signals that the process was started with, as
// every process it starts is to begin with them (the toolkit sets one to be ignored as
// it starts, the client library may as it loads); then a signal that comes while the
// libraries initialise is noted, for the program to end by its rule once it runs.
void noteSignalsFirst(int, char**, char**)
{
    LaunchSignals::noteInherited();
    SignalShutdown::noteEarlySignals();
}
__attribute__((section(".preinit_array"), used)) void (*noteSignalsFirstOfAll)(int, char**, char**) =
    noteSignalsFirst;

// status, unless a signal has come since the libraries began to initialise: noted then,
// it ends the program by its rule now.
int unlessSignalled(int status)
{
    if (const int signal = SignalShutdown::caughtSignal())
        SignalShutdown::endProcess(signal);
    return status;
}

// Opens each of the standard descriptors that whoever started the program left closed
// ("2>&-") on /dev/null: the next file or socket opened would take its number, and what
// the program writes to its error output would go there (into the connection to the
// display, say).
void keepStandardDescriptorsTaken()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor)
    {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number, which is this one: those below are open by now.
        const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor)
        {
            dup2(opened, descriptor);
            close(opened);
        }
    }
}

// The toolkit's own option that names the display, which the toolkit takes off the
// command line as it starts: the display it names (the last one given; nullptr without
// one), and the command line without it, as the program reads it then.
struct DisplayOption
{
    const char* named = nullptr;
    std::vector<char*> rest;
};

DisplayOption takeDisplayOption(int argc, char** argv)
{
    DisplayOption option;
    for (int i = 0; i < argc; ++i)
    {
        if (i > 0 && std::strcmp(argv[i], "--display") == 0 && i + 1 < argc)
            option.named = argv[++i];
        else if (i > 0 && std::strncmp(argv[i], "--display=", 10) == 0)
            option.named = argv[i] + 10;
        else
            option.rest.push_back(argv[i]);
    }
    // An empty name names none: the toolkit then opens the display the environment
    // names.
    if (option.named && !*option.named)
        option.named = nullptr;
    return option;
}

// The display the toolkit tried to open, for the line that says it could not: the one
// the command line names, otherwise those the environment names.
std::string displaysTried(const DisplayOption& option)
{
    if (option.named)
        return option.named;
    std::string tried;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
            tried += (tried.empty() ? "" : " or ") + std::string(value);
    }
    return tried;
}

// How the program ends when the toolkit could not open its display. Not as a wrong
// command line (255, which a script does not retry): a display that is not there now
// may be there later.
int endWithoutTheDisplay(DisplayOption option)
{
    // A display ended together with the program (xvfb-run's process group signalled):
    // the signal arrived before the display went, though it may not be noted yet.
    if (const int signal = SignalShutdown::signalTakenSoFar())
        SignalShutdown::endProcess(signal);
    if (!commandLineCanRun(int(option.rest.size()), option.rest.data()))
        return 255;
    std::fprintf(stderr, "quarnello: cannot open the display %s to show the window on\n",
                 displaysTried(option).c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    keepStandardDescriptorsTaken();
    // The usage needs no window, so it needs no display either; it ends as the help
    // switch always has, with 255.
    if (asksForHelp(argc, argv))
    {
        std::fputs(commandLineUsage(argv[0]).utf8_str(), stdout);
        return unlessSignalled(255);
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    DisplayOption displayOption = takeDisplayOption(argc, argv);
    if ((!display || !*display) && (!wayland || !*wayland) && !displayOption.named)
    {
        // The window cannot open, but a wrong command line, or a project file that is
        // not there, is still told as such, by the rules the program reads it with once
        // the toolkit runs. Read here only without a display: starting with one, the
        // toolkit first takes its own options (--display, --name, --class ...) off the
        // command line.
        if (!commandLineCanRun(int(displayOption.rest.size()), displayOption.rest.data()))
            return unlessSignalled(255);
        std::fprintf(stderr, "quarnello: no display to show the window on (neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set)\n");
        return unlessSignalled(1);
    }
    // From here on a signal is noted, never lost: the toolkit takes a while to start,
    // and a handler installed only then would miss one sent meanwhile. And before any
    // thread starts (the toolkit's, the client library's): each keeps the signals
    // blocked, as this thread does from now on, for the thread that takes them.
    SignalShutdown::catchSignals();
    // Before the toolkit connects to the display: one lost while the toolkit opens it
    // ends the program in order too.
    endInOrderOnLostDisplay();
    // Before the client library is first used, and while no other thread runs. Where the
    // embedded engine is left to fail, the first attach through it says why.
    DatabaseConnection::setEmbeddedEngineAdvice(chooseEngineLockFolder().advice);
    const int status = wxEntry(argc, argv);
    return Application::displayNotOpened() ? endWithoutTheDisplay(displayOption) : status;
}
