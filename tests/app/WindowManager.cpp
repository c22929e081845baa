/*
 * Starts openbox in a forked child with its stdout and stderr sent to a file in a fresh temporary
 * directory, then polls the display until the manager announces itself or the child exits.
 * managed() opens its own connection for each check, and the destructor terminates and reaps the
 * child.
 */
#include "WindowManager.h"

#include "TestHarness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Whether a window manager that follows the desktop conventions has announced itself
// on the display (the window it names on the root names itself in turn).
bool managed(const std::string& display)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    auto named = [&](Window window) -> Window {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        Window result = None;
        if (XGetWindowProperty(x, window, check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                               &after, &data) == Success && data)
        {
            if (items == 1 && format == 32)
                result = *reinterpret_cast<Window*>(data);
            XFree(data);
        }
        return result;
    };
    const Window own = named(DefaultRootWindow(x));
    // The root's property must name a window whose own property names itself; a None at either
    // step means unmanaged.
    const bool result = own != None && named(own) == own;
    XCloseDisplay(x);
    return result;
}
} // namespace

WindowManager::WindowManager(const std::string& display)
{
    const std::string dir = testing_support::makeTempDir("wm");
    outputFile = dir + "/openbox.txt";
    pid = fork();
    if (pid == 0)
    {
        setenv("DISPLAY", display.c_str(), 1);
        // Its own configuration, not the user's: the default one of the package.
        setenv("HOME", dir.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        // If the file cannot be opened, the child keeps the test's inherited stdout and stderr.
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0)
        {
            dup2(out, 1);
            dup2(out, 2);
        }
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // 200 rounds with 50 ms sleeps give up after about ten seconds of sleeping, leaving managing
    // false.
    for (int round = 0; round < 200 && pid > 0 && !managing; ++round)
    {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
        {
            // An exited child, such as a failed exec returning 127, is already reaped, so the
            // destructor must not signal that pid.
            pid = -1;
            break;
        }
        managing = managed(display);
        if (!managing)
            usleep(50 * 1000);
    }
}

WindowManager::~WindowManager()
{
    // A failed fork or an early exit leaves pid at -1, with nothing to stop.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::string WindowManager::output() const
{
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
