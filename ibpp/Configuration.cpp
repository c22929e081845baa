// The engine's configuration as the client library reads it.
#include "Internal.h"

#include <firebird/Interface.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// Ends the child's answer, so that a child that died half-way (having written part of
// the text, or none) is not taken for one that answered with a short or empty mode.
// A setting's text never holds it.
constexpr char answerEnd = '\0';
// A firebird.conf that cannot be read (a named pipe, a file on a mount that hangs) would
// keep the child, and the start-up waiting on it, for ever.
constexpr std::chrono::seconds readingLimit(5);
// A child killed while stuck in the kernel (on a hung mount) ends only when that call
// returns: it is waited for this long at most, then left to the system.
constexpr std::chrono::milliseconds reapingLimit(500);

// In the child: the setting's text through the library's configuration manager.
std::string readServerMode()
{
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::IFirebirdConf* conf = master->getConfigManager()->getFirebirdConf();
    const char* value = conf->asString(conf->getKey("ServerMode"));
    std::string mode = value ? value : "";
    conf->release();
    return mode;
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count > 0)
            done += static_cast<size_t>(count);
        else if (count < 0 && errno != EINTR)
            return false;
    }
    return true;
}

enum class Reading
{
    answered,
    ended,    // the child closed the pipe (it ended) before its answer was complete
    timedOut  // the child still runs
};

// Reads the child's answer from fd until its end byte, until the child ends, or until
// the deadline.
Reading readAnswer(int fd, Clock::time_point deadline, std::string& answer)
{
    std::string text;
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return Reading::timedOut;
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno != EINTR)
            return Reading::ended;
        if (ready <= 0)
            continue;
        char buffer[256];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno != EINTR)
            return Reading::ended;
        if (count == 0)
            return Reading::ended;
        if (count < 0)
            continue;
        text.append(buffer, static_cast<size_t>(count));
        const size_t end = text.find(answerEnd);
        if (end != std::string::npos)
        {
            answer = text.substr(0, end);
            return Reading::answered;
        }
    }
}

// In the child, while every signal is blocked: it runs none of the program's code, so
// none of its signal handlers either. A SIGTERM that the program's handler only noted
// would leave a child stuck on an unreadable firebird.conf to be ended by SIGKILL alone.
// Caught signals go back to their default action, as across exec; ignored ones stay
// ignored.
void dropInheritedHandlers()
{
    for (int signal = 1; signal < NSIG; ++signal)
    {
        struct sigaction action = {};
        // The C library refuses the signals it keeps for itself.
        if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_DFL
            || action.sa_handler == SIG_IGN)
            continue;
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
    }
}

// In the child: whether it is bound to end with the process that started it, however
// that ends (killed, or by _exit from a signal handler), so that it never stays behind
// on a hung read with no one to kill it. The kernel kills it when the thread that forked
// it ends; that thread waits in ConfiguredServerMode until the child has answered or has
// been killed, so this is the process's end or later. A parent that ended before the
// request was made is seen by the child's new parent process id.
bool boundToParent(pid_t parent)
{
    return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == parent;
}

// Collects the child's end, waiting no longer than the limit. Where SIGCHLD is ignored
// the kernel has collected it already, and waitpid fails with ECHILD.
void reap(pid_t child)
{
    const Clock::time_point deadline = Clock::now() + reapingLimit;
    for (;;)
    {
        const pid_t done = ::waitpid(child, nullptr, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR) || Clock::now() >= deadline)
            return;
        ::usleep(5 * 1000);
    }
}
} // namespace

namespace IBPP
{

std::optional<std::string> ConfiguredServerMode()
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    const Clock::time_point deadline = Clock::now() + readingLimit;
    const pid_t parent = ::getpid();
    // Blocked across the fork, so that a signal that reaches the child before it has
    // dropped the program's handlers waits for the default action; one that reaches this
    // process meanwhile is handled once the mask is back.
    sigset_t all, previousMask;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previousMask);
    const pid_t child = ::fork();
    if (child == 0)
    {
        dropInheritedHandlers();
        if (!boundToParent(parent))
            ::_exit(1);
        sigset_t none;
        sigemptyset(&none);
        ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
        ::close(channel[0]);
        const bool written = writeAll(channel[1], readServerMode() + answerEnd);
        // Nothing of the parent's is run or flushed on the way out.
        ::_exit(written ? 0 : 1);
    }
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::close(channel[1]);
    if (child < 0)
    {
        ::close(channel[0]);
        return std::nullopt;
    }
    std::string mode;
    const Reading reading = readAnswer(channel[0], deadline, mode);
    ::close(channel[0]);
    // Only a child that still holds its end of the pipe is known to be alive, so that
    // its process id cannot have gone to another process meanwhile.
    if (reading == Reading::timedOut)
        ::kill(child, SIGKILL);
    reap(child);
    // A complete answer counts however the child's end is learnt, or whether it is.
    if (reading != Reading::answered)
        return std::nullopt;
    return mode;
}

} // namespace IBPP
