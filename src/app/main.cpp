// The program's entry point; everything else lives in the library so tests link it.
#include "app/Application.h"
#include "app/CommandLineOptions.h"
#include "app/SignalShutdown.h"
#include "database/DatabaseConnection.h"
#include "database/EngineLockFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

wxIMPLEMENT_APP_NO_MAIN(Application);

namespace
{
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

// Whether the command line names the display through the toolkit's own option, which
// the toolkit takes off it as it starts.
bool namesADisplay(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--display") == 0 ? i + 1 < argc
                                                   : std::strncmp(argv[i], "--display=", 10) == 0)
            return true;
    }
    return false;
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
        return 255;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland) && !namesADisplay(argc, argv))
    {
        // The window cannot open, but a wrong command line is still told as such, by
        // the rules the program reads it with once the toolkit runs. Read here only
        // without a display: starting with one, the toolkit first takes its own options
        // (--display, --name, --class ...) off the command line.
        if (!commandLineIsWellFormed(argc, argv))
            return 255;
        std::fprintf(stderr, "quarnello: no display to show the window on (neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    // From here on a signal is noted, never lost: the toolkit takes a while to start,
    // and a handler installed only then would miss one sent meanwhile.
    SignalShutdown::catchSignals();
    // Before the client library is first used, and while no other thread runs. Where the
    // embedded engine is left to fail, the first attach through it says why.
    DatabaseConnection::setEmbeddedEngineAdvice(chooseEngineLockFolder().advice);
    return wxEntry(argc, argv);
}
