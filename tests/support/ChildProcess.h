// A function run in a child process of the test, for what ends a process (a signal
// handler's _exit, a time limit): its exit status, its stderr and how long it ran.
//
//   testing_support::ChildProcess child([] { raise(SIGTERM); sleep(60); });
//   const testing_support::ChildEnd end = child.end();   // waits for it
#pragma once

#include <chrono>
#include <string>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{

struct ChildEnd
{
    int status;          // the exit status, or -1 when a signal ended it
    std::string said;    // on stderr
    double seconds;      // from start to end
};

class ChildProcess
{
public:
    // body runs with the default actions for SIGINT, SIGTERM and SIGHUP; returning from it
    // ends the child with 0.
    template <class Body>
    explicit ChildProcess(Body body) : started(std::chrono::steady_clock::now())
    {
        char path[] = "/tmp/quarnello-child-XXXXXX";
        out = mkstemp(path);
        unlink(path);
        pid = fork();
        if (pid == 0)
        {
            signal(SIGINT, SIG_DFL);
            signal(SIGTERM, SIG_DFL);
            signal(SIGHUP, SIG_DFL);
            dup2(out, STDERR_FILENO);
            body();
            _exit(0);
        }
    }
    ~ChildProcess()
    {
        if (pid > 0)
            end();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the child's end; after timeoutSeconds (0: none) it is killed, and the
    // status is -1.
    ChildEnd end(int timeoutSeconds = 0)
    {
        int raw = 0;
        const auto deadline = started + std::chrono::seconds(timeoutSeconds);
        while (waitpid(pid, &raw, timeoutSeconds > 0 ? WNOHANG : 0) == 0)
        {
            if (std::chrono::steady_clock::now() >= deadline)
            {
                kill(pid, SIGKILL);
                waitpid(pid, &raw, 0);
                break;
            }
            usleep(20 * 1000);
        }
        pid = -1;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::string said;
        char buffer[512];
        ssize_t count;
        lseek(out, 0, SEEK_SET);
        while ((count = read(out, buffer, sizeof buffer)) > 0)
            said.append(buffer, size_t(count));
        close(out);
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, said, took.count()};
    }

private:
    std::chrono::steady_clock::time_point started;
    int out = -1;
    pid_t pid = -1;
};

} // namespace testing_support
