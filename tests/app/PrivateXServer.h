// An X server of the test's own (Xvfb), for a program whose pictures must not meet
// the windows that other tests show on the shared display; stopped by its pid.
#pragma once

#include <string>

#include <sys/types.h>

class PrivateXServer
{
public:
    // Starts Xvfb with one screen of the given size and depth 24; ok() tells whether
    // it came up.
    PrivateXServer(int width, int height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ok() const { return !displayName.empty(); }
    // ":<n>", for DISPLAY.
    const std::string& display() const { return displayName; }
    // Moves the mouse pointer to a place on the screen; false when it cannot.
    bool movePointer(int x, int y) const;

private:
    pid_t pid = -1;
    std::string displayName;
};
