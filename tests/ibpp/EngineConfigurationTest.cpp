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
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include <signal.h>
#include <unistd.h>

using testing_support::FirebirdRoot;

namespace
{
// The processes this one started that are still there, running or ended but not
// collected.
std::vector<pid_t> childProcesses()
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
        pid_t parent = 0;
        if (rest >> state >> parent && parent == ::getpid())
            children.push_back(std::stoi(name));
    }
    return children;
}

// A signal's disposition for the object's lifetime; the one before comes back after.
class SignalDisposition
{
public:
    SignalDisposition(int signal, void (*handler)(int)) : signal_(signal)
    {
        struct sigaction action = {};
        action.sa_handler = handler;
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
              for (int round = 0; round < 500 && !stop_; ++round)
              {
                  const std::vector<pid_t> children = childProcesses();
                  if (!children.empty())
                  {
                      std::this_thread::sleep_for(std::chrono::milliseconds(300));
                      ::kill(children.front(), SIGKILL);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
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
        {
            std::filesystem::remove(root.confPath());
            pipe.emplace(root.confPath(), rescue);
        }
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
