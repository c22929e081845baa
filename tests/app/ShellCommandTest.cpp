// The program's own system, popen and pclose, which stand in for the C library's in the
// whole program (LaunchInterposers.cpp), keep their callers' ground: the shell's status,
// its output read and its input written, a stream closed on exec only when asked, and no
// shell that holds the pipe of another stream open (whose reader would then never see
// its end).
#include "TestHarness.h"

#include "app/ShellCommand.h"

#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>

namespace
{
std::string readAll(FILE* stream)
{
    std::string text;
    char buffer[256];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, got);
    return text;
}
} // namespace

TEST(ShellCommand, RunGivesTheShellsStatus)
{
    const struct
    {
        const char* command;
        bool exited;
        int code;  // the exit code, or the signal that ended the shell
    } cases[] = {
        {"exit 0", true, 0},
        {"exit 3", true, 3},
        {"no-such-command-anywhere 2>/dev/null", true, 127},
        {"kill -TERM $$", false, SIGTERM},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        const int status = ShellCommand::run(c.command);
        ASSERT_EQ(c.exited, WIFEXITED(status)) << status;
        EXPECT_EQ(c.code, c.exited ? WEXITSTATUS(status) : WTERMSIG(status));
    }
    EXPECT_NE(0, ShellCommand::run(nullptr)) << "there is a shell";
}

TEST(ShellCommand, OpenReadsOrWritesAndCloseGivesTheStatus)
{
    FILE* output = ShellCommand::open("printf 'one\\ntwo'; exit 4", "r");
    ASSERT_NE(nullptr, output);
    EXPECT_EQ("one\ntwo", readAll(output));
    const int status = ShellCommand::close(output);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(4, WEXITSTATUS(status));

    const std::string file = testing_support::makeTempDir("shell") + "/written";
    FILE* input = ShellCommand::open(("cat > '" + file + "'").c_str(), "w");
    ASSERT_NE(nullptr, input);
    fputs("written through the pipe\n", input);
    EXPECT_EQ(0, ShellCommand::close(input));
    std::ifstream written(file);
    std::ostringstream text;
    text << written.rdbuf();
    EXPECT_EQ("written through the pipe\n", text.str());

    errno = 0;
    EXPECT_EQ(nullptr, ShellCommand::open("true", "x"));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(-1, ShellCommand::close(stdin)) << "not a stream that open gave";
}

TEST(ShellCommand, StreamsAreClosedOnExecOnlyWhenAskedAndNoShellHoldsAnother)
{
    FILE* kept = ShellCommand::open("cat > /dev/null", "w");
    FILE* closedOnExec = ShellCommand::open("cat > /dev/null", "we");
    ASSERT_NE(nullptr, kept);
    ASSERT_NE(nullptr, closedOnExec);
    EXPECT_EQ(0, fcntl(fileno(kept), F_GETFD) & FD_CLOEXEC);
    EXPECT_NE(0, fcntl(fileno(closedOnExec), F_GETFD) & FD_CLOEXEC);

    // The descriptors that a third shell holds open.
    FILE* listing = ShellCommand::open("ls /proc/$$/fd", "r");
    ASSERT_NE(nullptr, listing);
    std::set<int> held;
    std::istringstream names(readAll(listing));
    for (int descriptor = 0; names >> descriptor;)
        held.insert(descriptor);
    EXPECT_EQ(0, ShellCommand::close(listing));
    EXPECT_TRUE(held.count(STDOUT_FILENO)) << "its output is the pipe";
    EXPECT_FALSE(held.count(fileno(kept))) << "it holds another stream's pipe";
    EXPECT_FALSE(held.count(fileno(closedOnExec))) << "it holds another stream's pipe";
    // This one first: were its shell holding the other's pipe, the other's would never
    // see the end of its input.
    EXPECT_EQ(0, ShellCommand::close(closedOnExec));
    EXPECT_EQ(0, ShellCommand::close(kept));
}
