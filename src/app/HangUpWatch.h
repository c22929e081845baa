// Notices at once that the other end of a connection has gone (its socket hung up),
// on a thread of its own, whatever the thread that uses the connection is doing: the
// program's X display, whose loss the toolkit sees only when the GUI thread next talks
// to it, which a long database call may put off for minutes.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

class HangUpWatch
{
public:
    // Watches the connection on descriptor (a copy of it, so that whoever owns the
    // descriptor may close it meanwhile) and calls onHangUp once, on the watch's own
    // thread, when its other end has closed or failed. It never reads from the
    // connection: whatever arrives there stays for its owner. Without a descriptor it
    // can copy, it watches nothing.
    HangUpWatch(int descriptor, std::function<void()> onHangUp);
    // Stops watching; onHangUp is not called after it has returned.
    ~HangUpWatch();
    HangUpWatch(const HangUpWatch&) = delete;
    HangUpWatch& operator=(const HangUpWatch&) = delete;

    bool watching() const { return watched >= 0; }

private:
    void run();

    int watched = -1;       // the watch's own copy of the descriptor
    int stopRequest[2] = {-1, -1};  // a pipe whose end of writing wakes the thread to stop
    std::function<void()> onHangUp;
    std::thread thread;
};
