// The C library's system, popen and pclose made anew on posix_spawn, so that the shell
// that they start begins as LaunchSignals says (the C library's own start it through an
// internal call that nothing can stand in front of, with its caller's signal mask and
// every signal the program ignores still ignored). As the C library's, except that
// system leaves SIGINT and SIGQUIT to the program while it waits: the program ends in
// order on them whatever it runs (SignalShutdown).
#pragma once

#include <cstdio>

class ShellCommand
{
public:
    // As system(3): the shell's wait status, 127 << 8 when the shell could not be
    // started, -1 when it could not be waited for; for nullptr, whether there is a shell.
    static int run(const char* command);
    // As popen(3): mode "r" or "w", with "e" for a stream closed on exec.
    static FILE* open(const char* command, const char* mode);
    // As pclose(3), for a stream that open gave: the shell's wait status; -1 for any other
    // stream, left open.
    static int close(FILE* stream);
    // Whether open gave stream (and close has not had it since).
    static bool opened(FILE* stream);
};
