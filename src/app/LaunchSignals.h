// What every process that the program starts begins with, whichever way it is started
// (the toolkit's fork and exec, GLib's spawn, the C library's posix_spawn, system and
// popen): none of the signals blocked that the program has blocked since it started,
// and every signal that the program, or a library of it, has set to be ignored since
// then back at its default. Both a blocked set and an ignored signal survive fork and
// exec: the thread that takes the signals (SignalShutdown) has every other thread block
// them, and the toolkit ignores SIGPIPE as it starts, so a browser that a link starts
// would otherwise ignore kill and a logout. What the program was itself started with
// passes on as it came: a SIGHUP ignored under nohup stays ignored, a signal blocked by
// whoever started the program stays blocked.
#pragma once

#include <signal.h>
#include <spawn.h>

class LaunchSignals
{
public:
    // Notes the signal mask and the ignored signals that the process was started with;
    // once: later calls change nothing. The program calls it before any library's
    // initialiser runs (a library may set a signal to be ignored as it loads).
    static void noteInherited();
    // From now on, every child that fork makes begins as above at once, also one that
    // never executes another program (a fork handler); once, noting the inherited state
    // first when it has not been noted.
    static void coverForkedChildren();

    // The dispositions and the mask of the calling thread, as resetInChild found them.
    struct Saved
    {
        struct sigaction actions[NSIG];
        bool changed[NSIG];
        sigset_t mask;
    };
    // In a child that is about to execute another program, or that has just been made:
    // every signal that has a handler, or that the program has set to be ignored, back
    // at its default (first, so that no handler of the program runs in the child once a
    // signal gets through), then none blocked that was not blocked when the process
    // started. What it changed goes to saved when given (restore puts it back). Only
    // system calls: safe in a child made by fork or vfork.
    static void resetInChild(Saved* saved = nullptr);
    static void restore(const Saved& saved);

    // The signal mask that a child begins with instead of wouldHave (its launcher's, or
    // the one its launcher asked for).
    static sigset_t childMask(const sigset_t& wouldHave);
    // The signals that are ignored now and were not when the process started.
    static sigset_t ignoredSinceStart();
    // Attributes for posix_spawn that start the child as above, and otherwise as given
    // (nullptr: the defaults); destroy them with posix_spawnattr_destroy.
    static void childAttributes(const posix_spawnattr_t* given, posix_spawnattr_t& corrected);

    // The C library's own posix_spawn and posix_spawnp, whatever the program puts in
    // their place (with childAttributes, for the launches that it makes itself).
    using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                          const posix_spawnattr_t*, char* const[], char* const[]);
    static Spawn librarySpawn();
    static Spawn librarySpawnSearchingPath();
};
