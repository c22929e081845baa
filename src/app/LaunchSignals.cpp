#include "app/LaunchSignals.h"

#include <atomic>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

namespace
{
// As the process was started: noted once, before any other thread runs, and only read
// from then on (also in a child made by fork or vfork).
sigset_t inheritedMask;
bool inheritedIgnored[NSIG];
std::atomic<bool> inheritedNoted{false};

bool ignoredNow(int signal)
{
    struct sigaction current;
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The C library's definition of name, past the program's own (LaunchInterposers.cpp).
LaunchSignals::Spawn libraryFunction(const char* name)
{
    return reinterpret_cast<LaunchSignals::Spawn>(dlsym(RTLD_NEXT, name));
}
} // namespace

void LaunchSignals::noteInherited()
{
    if (inheritedNoted.load())
        return;
    pthread_sigmask(SIG_BLOCK, nullptr, &inheritedMask);
    for (int signal = 1; signal < NSIG; ++signal)
        inheritedIgnored[signal] = ignoredNow(signal);
    inheritedNoted = true;
}

void LaunchSignals::coverForkedChildren()
{
    static std::atomic<bool> covered{false};
    if (covered.exchange(true))
        return;
    noteInherited();
    // Looked up now, while nothing else runs: never in a child, where the loader's lock
    // may be held by a thread that the child does not have.
    librarySpawn();
    librarySpawnSearchingPath();
    pthread_atfork(nullptr, nullptr, [] { resetInChild(); });
}

void LaunchSignals::resetInChild(Saved* saved)
{
    for (int signal = 1; signal < NSIG; ++signal)
    {
        if (saved)
            saved->changed[signal] = false;
        struct sigaction current;
        if (signal == SIGKILL || signal == SIGSTOP || sigaction(signal, nullptr, &current) != 0)
            continue;
        const bool handled = current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
        const bool ignoredSince = current.sa_handler == SIG_IGN && !inheritedIgnored[signal];
        if (!handled && !ignoredSince)
            continue;
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        if (sigaction(signal, &byDefault, nullptr) == 0 && saved)
        {
            saved->actions[signal] = current;
            saved->changed[signal] = true;
        }
    }
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    if (saved)
        saved->mask = mask;
    const sigset_t forChild = childMask(mask);
    pthread_sigmask(SIG_SETMASK, &forChild, nullptr);
}

void LaunchSignals::restore(const Saved& saved)
{
    pthread_sigmask(SIG_SETMASK, &saved.mask, nullptr);
    for (int signal = 1; signal < NSIG; ++signal)
        if (saved.changed[signal])
            sigaction(signal, &saved.actions[signal], nullptr);
}

sigset_t LaunchSignals::childMask(const sigset_t& wouldHave)
{
    sigset_t mask;
    sigandset(&mask, &wouldHave, &inheritedMask);
    return mask;
}

sigset_t LaunchSignals::ignoredSinceStart()
{
    sigset_t ignored;
    sigemptyset(&ignored);
    for (int signal = 1; signal < NSIG; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP && !inheritedIgnored[signal] && ignoredNow(signal))
            sigaddset(&ignored, signal);
    return ignored;
}

void LaunchSignals::childAttributes(const posix_spawnattr_t* given, posix_spawnattr_t& corrected)
{
    posix_spawnattr_init(&corrected);
    short flags = 0;
    // Without a mask of its own, the child would have its launcher's.
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (given)
    {
        posix_spawnattr_getflags(given, &flags);
        if (flags & POSIX_SPAWN_SETSIGMASK)
            posix_spawnattr_getsigmask(given, &mask);
        if (flags & POSIX_SPAWN_SETSIGDEF)
            posix_spawnattr_getsigdefault(given, &defaults);
        pid_t group = 0;
        posix_spawnattr_getpgroup(given, &group);
        posix_spawnattr_setpgroup(&corrected, group);
        int policy = 0;
        posix_spawnattr_getschedpolicy(given, &policy);
        posix_spawnattr_setschedpolicy(&corrected, policy);
        sched_param parameters = {};
        posix_spawnattr_getschedparam(given, &parameters);
        posix_spawnattr_setschedparam(&corrected, &parameters);
    }
    const sigset_t childsMask = childMask(mask);
    posix_spawnattr_setsigmask(&corrected, &childsMask);
    // A handled signal is reset by the execution anyway; an ignored one is not.
    const sigset_t ignored = ignoredSinceStart();
    sigorset(&defaults, &defaults, &ignored);
    posix_spawnattr_setsigdefault(&corrected, &defaults);
    posix_spawnattr_setflags(&corrected, flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

LaunchSignals::Spawn LaunchSignals::librarySpawn()
{
    static const Spawn spawn = libraryFunction("posix_spawn");
    return spawn;
}

LaunchSignals::Spawn LaunchSignals::librarySpawnSearchingPath()
{
    static const Spawn spawn = libraryFunction("posix_spawnp");
    return spawn;
}
