/*
 * Forks Xvfb with -displayfd pointing at a pipe and reads back the display number it writes there.
 * It keeps the pid so that end can terminate and reap it; movePointer opens its own short-lived
 * connection to that display.
 */
#include "PrivateXServer.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

PrivateXServer::PrivateXServer(int width, int height, bool ownGroup)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(pipeFds[1]);
    pid = fork();
    if (pid == 0)
    {
        if (ownGroup)
            setpgid(0, 0);
        close(pipeFds[0]);
        // If exec fails, the child exits with 127 and its write end closes, so the parent's read
        // below sees end of file and gets no number.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (ownGroup && pid > 0)
    {
        setpgid(pid, pid);  // made by both, so that it is made before anyone joins
        group = pid;
    }
    close(pipeFds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    char c;
    // Reading stops at a newline, after 20 s without data, at end of file, or at once when fork
    // failed. For example, "99\n" gives ":99"; nothing read leaves displayName empty, so ok() is
    // false.
    while (pid > 0 && poll(&wait, 1, 20000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (!number.empty())
        displayName = ":" + number;
}

PrivateXServer::~PrivateXServer()
{
    end();
}

void PrivateXServer::end()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Set to -1 so that a later end, or the destructor, does nothing more.
    pid = -1;
}

bool PrivateXServer::movePointer(int x, int y) const
{
    Display* xDisplay = ok() ? XOpenDisplay(displayName.c_str()) : nullptr;
    if (!xDisplay)
        return false;
    XWarpPointer(xDisplay, None, DefaultRootWindow(xDisplay), 0, 0, 0, 0, x, y);
    XSync(xDisplay, False);
    XCloseDisplay(xDisplay);
    return true;
}
