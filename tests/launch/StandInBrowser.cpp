// Stands in for a browser (or whatever the program starts): writes how it was started,
// its /proc/self/status and its arguments, to a file of its own in the folder that
// STAND_IN_RECORDS names, then waits until a signal ends it (a minute at most, so that
// none outlives its test). Whatever it records is what it was started with: it changes
// nothing of its signals, as a shell would (dash unblocks every signal as it starts).
//
//   stand_in_browser [--detach] ARGS...
//   --detach  records and waits in a child of its own and ends at once, so that whoever
//             waits for it (system) goes on
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <time.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--detach") == 0)
    {
        first = 2;
        const pid_t child = fork();
        if (child != 0)
            return child < 0 ? 1 : 0;
    }
    const char* folder = std::getenv("STAND_IN_RECORDS");
    if (!folder)
        return 2;
    std::ostringstream record;
    {
        std::ifstream status("/proc/self/status");
        record << status.rdbuf();
    }
    record << "Started as:\t" << argv[0];
    for (int i = first; i < argc; ++i)
        record << ' ' << argv[i];
    record << "\n";
    // Whole or not at all: the test reads it as soon as it is there.
    const std::string name = std::string(folder) + "/" + std::to_string(getpid());
    {
        std::ofstream out(name + ".part");
        out << record.str();
    }
    std::rename((name + ".part").c_str(), (name + ".status").c_str());
    for (int tenths = 0; tenths < 600; ++tenths)
    {
        const timespec tenth = {0, 100000000};
        nanosleep(&tenth, nullptr);
    }
    return 0;
}
