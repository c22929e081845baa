// A window manager (Debian's openbox) on a test's own X display, for the tests of what
// a user sees under one: the order in which windows are stacked and which is active
// is then the manager's to keep, and differs from a display without one. Stopped by
// its pid.
#pragma once

#include <string>

#include <sys/types.h>

class WindowManager
{
public:
    // Starts openbox on display and waits until it manages the display; ok() tells
    // whether it does.
    explicit WindowManager(const std::string& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool ok() const { return managing; }
    // What openbox wrote, for a failure's message.
    std::string output() const;

private:
    pid_t pid = -1;
    bool managing = false;
    std::string outputFile;
};
