// Shared helpers of the benchmark programs: a stopwatch, a scratch folder, private
// Firebird lock and temp folders, the row count from the command line, and an assert
// handler that prints instead of opening a dialog.
#pragma once

#include <chrono>
#include <string>

namespace bench
{

class Stopwatch
{
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    void restart() { start_ = std::chrono::steady_clock::now(); }
    double seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// $QUARNELLO_BENCH_DIR when set, else a folder made with mkdtemp and removed at exit.
// The first call also points FIREBIRD_LOCK and FIREBIRD_TMP into it when they are unset.
const std::string& scratchDir();

// A fresh, empty folder below the scratch folder.
std::string makeDir(const std::string& name);

// argv[index] as a positive count, or the default when absent; exits on a bad value.
long countArg(int argc, char** argv, int index, long defaultValue);

// wx asserts print to stderr and end the program with status 3 (never a dialog).
void installAssertHandler();

} // namespace bench
