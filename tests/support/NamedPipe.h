// A named pipe for tests of input that must not be opened. Opening a pipe for
// reading waits for a writer; should the code under test open it, a writer comes
// after a while (5 s unless told otherwise) and goes at once, so that the open
// returns (the reader sees an empty input) and the test fails instead of waiting
// for ever.
#pragma once

#include "TestHarness.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support
{
class NamedPipe
{
public:
    explicit NamedPipe(const std::string& path,
                       std::chrono::milliseconds rescueAfter = std::chrono::seconds(5))
        : pipePath(path), rescueRounds(static_cast<int>(rescueAfter / roundLength))
    {
        if (mkfifo(path.c_str(), 0600) != 0)
            ADD_FAILURE() << "mkfifo " << path;
        rescue = std::thread([this] { rescueAReader(); });
    }
    ~NamedPipe()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_all();
        rescue.join();
        unlink(pipePath.c_str());
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::string& path() const { return pipePath; }
    // Whether a reader had opened the pipe and had to be let go.
    bool wasOpened() const { return opened; }

private:
    void rescueAReader()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!done)
        {
            if (wake.wait_for(lock, roundLength, [this] { return done; }))
                return;
            if (++rounds < rescueRounds)
                continue;
            // Succeeds only while a reader holds the pipe open.
            int fd = ::open(pipePath.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
            {
                opened = true;
                ::close(fd);
            }
        }
    }

    static constexpr std::chrono::milliseconds roundLength{500};

    std::string pipePath;
    int rescueRounds;
    std::thread rescue;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    int rounds = 0;
    std::atomic<bool> opened{false};
};
} // namespace testing_support
