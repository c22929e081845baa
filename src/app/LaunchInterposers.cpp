// The program's own definitions of the C library's calls that start a program, built
// into the executable alone and exported from it (CMakeLists.txt), so that the calls of
// the toolkit, GLib and the client library reach them before the C library's: each
// starts its child as LaunchSignals says. A child made by fork is covered by the fork
// handler (LaunchSignals::coverForkedChildren); these cover the rest: posix_spawn and
// posix_spawnp (GLib spawns through them where it can), system and popen (which the C
// library runs through an internal spawn that no definition here reaches), and the exec
// calls that a child made by vfork, or by clone, executes.
#include "app/LaunchSignals.h"
#include "app/ShellCommand.h"

#include <cerrno>
#include <cstdio>

#include <dlfcn.h>
#include <spawn.h>
#include <unistd.h>

namespace
{
using Exec = int (*)(const char*, char* const[]);
using ExecWithEnvironment = int (*)(const char*, char* const[], char* const[]);
using Close = int (*)(FILE*);

// The C library's definition of name, past these.
template <class Function>
Function library(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Looked up before main, while one thread runs: never in a child, where the loader's
// lock may be held by a thread that the child does not have.
struct LibraryCalls
{
    ExecWithEnvironment execve = library<ExecWithEnvironment>("execve");
    Exec execv = library<Exec>("execv");
    Exec execvp = library<Exec>("execvp");
    ExecWithEnvironment execvpe = library<ExecWithEnvironment>("execvpe");
    Close pclose = library<Close>("pclose");
};
const LibraryCalls& libraryCalls()
{
    static const LibraryCalls calls;
    return calls;
}
const LibraryCalls& lookedUpEarly = libraryCalls();

// Runs an exec call of the C library with the signals as a child begins with them; if
// it fails (the calling process goes on), puts them back.
template <class Call>
int executeAsChild(Call call)
{
    LaunchSignals::Saved saved;
    LaunchSignals::resetInChild(&saved);
    const int result = call();
    const int error = errno;
    LaunchSignals::restore(saved);
    errno = error;
    return result;
}

int spawnAsChild(LaunchSignals::Spawn spawn, pid_t* pid, const char* path,
                 const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* given,
                 char* const argv[], char* const envp[])
{
    posix_spawnattr_t attributes;
    LaunchSignals::childAttributes(given, attributes);
    const int error = spawn(pid, path, actions, &attributes, argv, envp);
    posix_spawnattr_destroy(&attributes);
    return error;
}
} // namespace

extern "C" {

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    return spawnAsChild(LaunchSignals::librarySpawn(), pid, path, actions, attributes, argv, envp);
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    return spawnAsChild(LaunchSignals::librarySpawnSearchingPath(), pid, file, actions,
                        attributes, argv, envp);
}

int system(const char* command)
{
    return ShellCommand::run(command);
}

FILE* popen(const char* command, const char* mode)
{
    return ShellCommand::open(command, mode);
}

int pclose(FILE* stream)
{
    return ShellCommand::opened(stream) ? ShellCommand::close(stream)
                                        : libraryCalls().pclose(stream);
}

int execve(const char* path, char* const argv[], char* const envp[])
{
    return executeAsChild([&] { return libraryCalls().execve(path, argv, envp); });
}

int execv(const char* path, char* const argv[])
{
    return executeAsChild([&] { return libraryCalls().execv(path, argv); });
}

int execvp(const char* file, char* const argv[])
{
    return executeAsChild([&] { return libraryCalls().execvp(file, argv); });
}

int execvpe(const char* file, char* const argv[], char* const envp[])
{
    return executeAsChild([&] { return libraryCalls().execvpe(file, argv, envp); });
}

} // extern "C"
