#include "app/ShellCommand.h"

#include "app/LaunchSignals.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
struct OpenCommand
{
    FILE* stream;
    int descriptor;
    pid_t shell;
};
// The streams that open gave and close has not had yet: a later shell must not hold
// their ends (close waits for the end of its own shell only).
std::mutex openCommandsLock;
std::vector<OpenCommand> openCommands;

// Starts "sh -c command" with actions (nullptr: none); 0 or the error.
int startShell(pid_t& shell, const char* command, const posix_spawn_file_actions_t* actions)
{
    posix_spawnattr_t attributes;
    LaunchSignals::childAttributes(nullptr, attributes);
    const char* arguments[] = {"sh", "-c", "--", command, nullptr};
    const int error = LaunchSignals::librarySpawn()(&shell, "/bin/sh", actions, &attributes,
                                                    const_cast<char* const*>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    return error;
}

int waitFor(pid_t shell)
{
    int status = 0;
    while (waitpid(shell, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}
} // namespace

int ShellCommand::run(const char* command)
{
    if (!command)
        return run("exit 0") == 0;
    pid_t shell = 0;
    if (const int error = startShell(shell, command, nullptr))
    {
        errno = error;
        // As if the shell had ended with _exit(127), as the C library has it.
        return 127 << 8;
    }
    return waitFor(shell);
}

FILE* ShellCommand::open(const char* command, const char* mode)
{
    const bool reading = mode && mode[0] == 'r';
    if (!command || !mode || (mode[0] != 'r' && mode[0] != 'w'))
    {
        errno = EINVAL;
        return nullptr;
    }
    const bool closedOnExec = std::strchr(mode + 1, 'e') != nullptr;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return nullptr;
    const int ours = reading ? ends[0] : ends[1];
    const int shells = reading ? ends[1] : ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Also when the pipe got the standard descriptor's number: the action then clears
    // its close-on-exec flag.
    posix_spawn_file_actions_adddup2(&actions, shells, reading ? STDOUT_FILENO : STDIN_FILENO);
    std::lock_guard<std::mutex> hold(openCommandsLock);
    for (const OpenCommand& other : openCommands)
        posix_spawn_file_actions_addclose(&actions, other.descriptor);
    pid_t shell = 0;
    const int error = startShell(shell, command, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(shells);
    if (error)
    {
        ::close(ours);
        errno = error;
        return nullptr;
    }
    if (!closedOnExec)
        fcntl(ours, F_SETFD, 0);
    FILE* stream = fdopen(ours, reading ? "r" : "w");
    if (!stream)
    {
        const int failure = errno;
        ::close(ours);
        waitFor(shell);
        errno = failure;
        return nullptr;
    }
    openCommands.push_back({stream, ours, shell});
    return stream;
}

int ShellCommand::close(FILE* stream)
{
    pid_t shell = 0;
    {
        std::lock_guard<std::mutex> hold(openCommandsLock);
        auto found = openCommands.begin();
        while (found != openCommands.end() && found->stream != stream)
            ++found;
        if (found == openCommands.end())
        {
            errno = EINVAL;
            return -1;
        }
        shell = found->shell;
        openCommands.erase(found);
    }
    fclose(stream);
    return waitFor(shell);
}

bool ShellCommand::opened(FILE* stream)
{
    std::lock_guard<std::mutex> hold(openCommandsLock);
    for (const OpenCommand& command : openCommands)
        if (command.stream == stream)
            return true;
    return false;
}
