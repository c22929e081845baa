// A display of the test's own in front of a real X server (one without access control,
// as PrivateXServer's): every client that connects to it is put through to the server,
// and once the server has sent cutAfterBytes bytes in all, every connection is cut and
// no new one taken, as when the X server dies. Cut anywhere in the exchange with which
// a toolkit opens its display, the program meets a display lost at that very moment,
// which a timed kill hits only by chance. Serves on a thread of its own while it lives.
//
//   CuttingDisplay display(server.display(), 20000, [&] { kill(pid, SIGTERM); });
//   ... a program with DISPLAY=display.display() ...
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class CuttingDisplay
{
public:
    // cutAfterBytes -1: never cut. beforeCut runs on the serving thread just before the
    // cut (a signal sent with the loss, as to the process group of xvfb-run).
    CuttingDisplay(const std::string& server, long cutAfterBytes,
                   std::function<void()> beforeCut = {});
    ~CuttingDisplay();
    CuttingDisplay(const CuttingDisplay&) = delete;
    CuttingDisplay& operator=(const CuttingDisplay&) = delete;

    bool ok() const { return !displayName.empty(); }
    // ":<n>", for DISPLAY.
    const std::string& display() const { return displayName; }
    // What the server has sent to the clients so far.
    long bytesFromServer() const { return fromServer.load(); }
    bool cut() const { return wasCut.load(); }

private:
    void serve();

    std::string serverDisplay;  // ":<n>"
    long cutAfter;
    std::function<void()> beforeCut;
    int listener = -1;
    int wake[2] = {-1, -1};
    std::string displayName;
    std::atomic<long> fromServer{0};
    std::atomic<bool> wasCut{false};
    std::thread thread;
};
