// Sends the program a signal while its libraries initialise, before the program's main
// runs (a caller that stops the program as it starts: a service stopped at once, a
// "timeout" that is up): from the initialiser of this library, loaded into the program
// by LD_PRELOAD, which runs after the executable's own first step (its pre-initialiser)
// and before the other libraries' initialisers and main.
//
//   SIGNAL_WHILE_LOADING   the signal's number; taken out of the environment as it is
//                          sent, so that no program that the program starts sends it again
#include <cstdlib>

#include <signal.h>
#include <unistd.h>

namespace
{
__attribute__((constructor)) void signalWhileLoading()
{
    const char* number = std::getenv("SIGNAL_WHILE_LOADING");
    if (!number)
        return;
    const int signal = std::atoi(number);
    unsetenv("SIGNAL_WHILE_LOADING");
    if (signal > 0)
        kill(getpid(), signal);
}
} // namespace
