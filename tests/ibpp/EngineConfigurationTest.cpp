// The engine's configuration as the client library reads it, read so that the process
// may still choose its lock folder afterwards.
#include "FirebirdRoot.h"
#include "NamedPipe.h"
#include "TempDatabase.h"
#include "TestHarness.h"
#include "ibpp.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::FirebirdRoot;

namespace
{
// The processes the given one started that are still there, running or ended but not
// collected.
std::vector<pid_t> childProcesses(pid_t parent = ::getpid())
{
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error))
    {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string line;
        std::getline(std::ifstream(entry.path() / "stat"), line);
        // "pid (command) state parent ...": the command may hold blanks and parentheses.
        const size_t commandEnd = line.rfind(')');
        if (commandEnd == std::string::npos)
            continue;
        std::istringstream rest(line.substr(commandEnd + 1));
        char state = 0;
        pid_t itsParent = 0;
        if (rest >> state >> itsParent && itsParent == parent)
            children.push_back(std::stoi(name));
    }
    return children;
}

// The first child the given process starts within the time, or 0; looked for until
// `stop` is set, if given.
pid_t awaitChild(pid_t parent, std::chrono::milliseconds within,
                 const std::atomic<bool>* stop = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline && !(stop && *stop))
    {
        const std::vector<pid_t> children = childProcesses(parent);
        if (!children.empty())
            return children.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// Whether the process (not necessarily ours) is gone, or ended and waiting to be
// collected by whoever is its parent now, within the time.
bool endsWithin(pid_t pid, std::chrono::milliseconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;)
    {
        std::string line;
        std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), line);
        const size_t commandEnd = line.rfind(')');
        if (commandEnd == std::string::npos || line.compare(commandEnd, 3, ") Z") == 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A signal's disposition for the object's lifetime; the one before comes back after.
// A handler restarts the calls it interrupts, as the program's do.
class SignalDisposition
{
public:
    SignalDisposition(int signal, void (*handler)(int)) : signal_(signal)
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal_, &action, &previous_);
    }
    ~SignalDisposition() { ::sigaction(signal_, &previous_, nullptr); }
    SignalDisposition(const SignalDisposition&) = delete;
    SignalDisposition& operator=(const SignalDisposition&) = delete;

private:
    int signal_;
    struct sigaction previous_;
};

// Kills the first child this process starts, a while after it has started, unless
// stopped first.
class ChildKiller
{
public:
    ChildKiller()
        : thread_([this] {
              const pid_t child = awaitChild(::getpid(), std::chrono::seconds(5), &stop_);
              if (child == 0)
                  return;
              std::this_thread::sleep_for(std::chrono::milliseconds(300));
              ::kill(child, SIGKILL);
          })
    {
    }
    ~ChildKiller()
    {
        stop_ = true;
        thread_.join();
    }
    ChildKiller(const ChildKiller&) = delete;
    ChildKiller& operator=(const ChildKiller&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The root's firebird.conf path, the file taken away to make room for a named pipe.
std::string freedConfPath(const FirebirdRoot& root)
{
    std::filesystem::remove(root.confPath());
    return root.confPath();
}

volatile sig_atomic_t signalsNoted = 0;

// As the program treats a first SIGTERM or SIGINT: noted, to be acted on later.
void noteSignal(int)
{
    signalsNoted = signalsNoted + 1;
}

// As the program treats a second one: it ends at once.
void endAtOnce(int)
{
    ::_exit(3);
}
} // namespace

// Runs in a process that has not read the configuration yet (no attach before it), as
// CTest runs it: reading it in this process would fix the lock folder and the root.
TEST(EngineConfiguration, ServerModeIsReadWithoutFixingTheLockFolder)
{
    {
        FirebirdRoot root("ServerMode = Classic\n");
        EXPECT_EQ("Classic", IBPP::ConfiguredServerMode().value_or("<not read>"));
    }
    {
        // Read afresh from the root the variable names now.
        FirebirdRoot root("#ServerMode = Classic\n");
        EXPECT_EQ("", IBPP::ConfiguredServerMode().value_or("<not read>"));
    }

    // A lock folder named after the reading is the one the engine uses.
    const std::string lockFolder = testing_support::makeTempDir("lock");
    ::setenv("FIREBIRD_LOCK", lockFolder.c_str(), 1);
    testing_support::TempDatabase tdb;
    EXPECT_TRUE(testing_support::holdsLockTable(lockFolder))
        << "the engine took another lock folder than FIREBIRD_LOCK names";
}

// The mode counts only when the child's whole answer came, in time, however this process
// learns of the child's end (a parent may leave SIGCHLD ignored across exec, and then
// the kernel collects the child); and no child is left behind. Like the test above, in a
// process that has not read the configuration itself.
TEST(EngineConfiguration, OnlyAWholeAnswerInTimeCounts)
{
    using namespace std::chrono;
    // The reading's limit is a few seconds; the rescue that lets a reader of the named
    // pipe go (so that a child left to read it cannot hang the test) comes well after.
    const seconds limit(5), rescue(15);
    const struct
    {
        const char* label;
        bool unreadable;  // firebird.conf a named pipe nobody writes to
        bool ignoreChildren;
        bool killChild;   // by another hand, half-way
        std::optional<std::string> expected;
        seconds within;
    } cases[] = {
        {"the kernel collects the child", false, true, false, "Classic", limit},
        {"a configuration that cannot be read", true, false, false, std::nullopt,
         limit + seconds(2)},
        {"one that cannot be read, the kernel collects the child", true, true, false,
         std::nullopt, limit + seconds(2)},
        {"the child killed before it answers, the kernel collects it", true, true, true,
         std::nullopt, limit - seconds(1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The child reads the configuration afresh: this process has not read it.
        FirebirdRoot root("ServerMode = Classic\n");
        std::optional<testing_support::NamedPipe> pipe;
        if (c.unreadable)
            pipe.emplace(freedConfPath(root), rescue);
        std::optional<std::string> mode;
        const steady_clock::time_point start = steady_clock::now();
        {
            SignalDisposition children(SIGCHLD, c.ignoreChildren ? SIG_IGN : SIG_DFL);
            std::optional<ChildKiller> killer;
            if (c.killChild)
                killer.emplace();
            mode = IBPP::ConfiguredServerMode();
        }
        const auto took = duration_cast<milliseconds>(steady_clock::now() - start);
        EXPECT_EQ(c.expected.value_or("<not read>"), mode.value_or("<not read>"));
        EXPECT_LT(took.count(), duration_cast<milliseconds>(c.within).count()) << "ms";
        EXPECT_EQ(std::vector<pid_t>(), childProcesses()) << "a child was left behind";
    }
}

// Whatever this process does with a signal (the program only notes SIGTERM and SIGINT
// at first), the child ends on it as any reader would, and the reading ends with it at
// once, without an answer, rather than at its time limit.
TEST(EngineConfiguration, TheChildEndsOnASignalThisProcessCatches)
{
    using namespace std::chrono;
    for (const int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(strsignal(signal));
        FirebirdRoot root("");
        // Let go long after the test is over, by either outcome.
        testing_support::NamedPipe conf(freedConfPath(root), seconds(15));
        SignalDisposition noted(signal, noteSignal);
        auto reading = std::async(std::launch::async, IBPP::ConfiguredServerMode);
        const pid_t child = awaitChild(::getpid(), seconds(2));
        ASSERT_NE(0, child) << "no child started";
        ::kill(child, signal);
        EXPECT_EQ(std::future_status::ready, reading.wait_for(seconds(2)))
            << "the child went on reading after the signal";
        EXPECT_EQ("<not read>", reading.get().value_or("<not read>"));
        EXPECT_EQ(std::vector<pid_t>(), childProcesses()) << "a child was left behind";
    }
}

// However the process that reads ends while its child runs (killed, or by _exit from its
// own handler, as the program ends on a second signal), the child ends with it rather
// than stay behind on the read, with no one left to wait for it.
TEST(EngineConfiguration, TheChildEndsWithTheProcessThatReads)
{
    using namespace std::chrono;
    const struct
    {
        const char* label;
        int signal;
    } cases[] = {
        {"the process killed", SIGKILL},
        {"the process ended by its handler", SIGTERM},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        FirebirdRoot root("");
        testing_support::NamedPipe conf(freedConfPath(root), seconds(15));
        const pid_t reader = ::fork();
        if (reader == 0)
        {
            SignalDisposition ends(SIGTERM, endAtOnce);
            IBPP::ConfiguredServerMode();
            ::_exit(0);
        }
        ASSERT_LT(0, reader);
        const pid_t child = awaitChild(reader, seconds(2));
        ::kill(reader, c.signal);
        int status = 0;
        ::waitpid(reader, &status, 0);
        ASSERT_NE(0, child) << "no child started";
        EXPECT_TRUE(c.signal == SIGKILL ? WIFSIGNALED(status)
                                          : WIFEXITED(status) && WEXITSTATUS(status) == 3)
            << "the reading process did not end as meant: " << status;
        const bool ended = endsWithin(child, seconds(1));
        EXPECT_TRUE(ended) << "the child stayed after the process that started it ended";
        if (!ended)
            ::kill(child, SIGKILL);
    }
}
