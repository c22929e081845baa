// An X server of the test's own (Xvfb), for a program whose pictures must not meet
// the windows that other tests show on the shared display; stopped by its pid.
#pragma once

#include <string>

#include <sys/types.h>

class PrivateXServer
{
public:
    // Starts Xvfb with one screen of the given size and depth 24; ok() tells whether
    // it came up. With ownGroup, in a process group of its own, which a program may join
    // (processGroup): xvfb-run's display and the program it runs share one so.
    PrivateXServer(int width, int height, bool ownGroup = false);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ok() const { return !displayName.empty(); }
    // ":<n>", for DISPLAY.
    const std::string& display() const { return displayName; }
    // Moves the mouse pointer to a place on the screen; false when it cannot.
    bool movePointer(int x, int y) const;
    // The server's process group, when it was started in one of its own.
    pid_t processGroup() const { return group; }
    // Ends the server now, as an X server that dies or a remote session that drops:
    // its clients lose their display.
    void end();

private:
    pid_t pid = -1;
    pid_t group = -1;
    std::string displayName;
};
