// Starts the stand-in browser, instead of the toolkit's gtk_show_uri, through one of the
// C library's or GLib's ways of starting a program, from the thread and at the moment at
// which the toolkit starts a browser (the About box's link): each way reaches the
// program's own calls as the toolkit's and the libraries' own launches would. Loaded
// into the program by LD_PRELOAD.
//
//   LAUNCH_WAY       fork (then execv), fork_execl, vfork, clone (a child sharing the memory, as the C library's
//                    own spawn makes), posix_spawn, posix_spawnp, system, popen,
//                    g_spawn (GLib's spawn where it can use posix_spawn); anything else:
//                    the toolkit's own gtk_show_uri
//   LAUNCH_PROGRAM   the stand-in to start, with the address as its argument (found as
//                    xdg-open in PATH for posix_spawnp)
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

typedef int gboolean;
typedef unsigned int guint32;
struct GdkScreen;
struct GError;

// GLib's spawn, looked up in the program rather than linked: the program has GLib.
using GSpawnAsync = gboolean (*)(const char*, char**, char**, int, void (*)(void*), void*,
                                 pid_t*, GError**);
constexpr int gSpawnDoNotReapChild = 1 << 1;
constexpr int gSpawnSearchPath = 1 << 2;
constexpr int gSpawnLeaveDescriptorsOpen = 1 << 0;

namespace
{
char* argumentsOf[3];

int executeStandIn(void*)
{
    execv(argumentsOf[0], argumentsOf);
    _exit(127);
}

// Starts program with uri the named way; true once it is on its way.
bool launch(const std::string& way, const char* program, const char* uri)
{
    argumentsOf[0] = const_cast<char*>(program);
    argumentsOf[1] = const_cast<char*>(uri);
    argumentsOf[2] = nullptr;
    pid_t child = -1;
    if (way == "fork")
    {
        child = fork();
        if (child == 0)
            executeStandIn(nullptr);
    }
    else if (way == "fork_execl")
    {
        // The C library's execl reaches its execve by an internal call.
        child = fork();
        if (child == 0)
        {
            execl(program, program, uri, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    else if (way == "vfork")
    {
        child = vfork();
        if (child == 0)
            executeStandIn(nullptr);
    }
    else if (way == "clone")
    {
        static char stack[64 * 1024];
        child = clone(executeStandIn, stack + sizeof stack, CLONE_VM | CLONE_VFORK | SIGCHLD, nullptr);
    }
    else if (way == "posix_spawn")
        return posix_spawn(&child, program, nullptr, nullptr, argumentsOf, environ) == 0;
    else if (way == "posix_spawnp")
    {
        // The name that the test puts first in PATH for the stand-in.
        argumentsOf[0] = const_cast<char*>("xdg-open");
        return posix_spawnp(&child, argumentsOf[0], nullptr, nullptr, argumentsOf, environ) == 0;
    }
    else if (way == "system")
        return system((std::string(program) + " --detach " + uri).c_str()) == 0;
    else if (way == "popen")
        // Left open: closing it would wait for the stand-in.
        return popen((std::string("exec ") + program + " " + uri).c_str(), "r") != nullptr;
    else if (way == "g_spawn")
    {
        const auto spawn = reinterpret_cast<GSpawnAsync>(dlsym(RTLD_DEFAULT, "g_spawn_async"));
        return spawn
            && spawn(nullptr, argumentsOf, nullptr,
                     gSpawnDoNotReapChild | gSpawnLeaveDescriptorsOpen | gSpawnSearchPath, nullptr,
                     nullptr, &child, nullptr);
    }
    return child > 0;
}
} // namespace

extern "C" gboolean gtk_show_uri(GdkScreen* screen, const char* uri, guint32 timestamp, GError** error)
{
    const char* way = std::getenv("LAUNCH_WAY");
    const char* program = std::getenv("LAUNCH_PROGRAM");
    if (!way || !program || !*way)
    {
        using ShowUri = gboolean (*)(GdkScreen*, const char*, guint32, GError**);
        static const auto showUri = reinterpret_cast<ShowUri>(dlsym(RTLD_NEXT, "gtk_show_uri"));
        return showUri(screen, uri, timestamp, error);
    }
    return launch(way, program, uri);
}
