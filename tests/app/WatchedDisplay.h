// Points the test's own X clients (the watch over the program's windows) at another
// display while it lives.
#pragma once

#include <cstdlib>
#include <string>

class WatchedDisplay
{
public:
    explicit WatchedDisplay(const std::string& display) : own(std::getenv("DISPLAY"))
    {
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~WatchedDisplay() { setenv("DISPLAY", own.c_str(), 1); }
    WatchedDisplay(const WatchedDisplay&) = delete;
    WatchedDisplay& operator=(const WatchedDisplay&) = delete;

private:
    std::string own;
};
