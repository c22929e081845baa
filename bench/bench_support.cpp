// Shared helpers of the benchmark programs; see bench_support.h.
#include "bench_support.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace bench
{
namespace
{
std::string g_scratch;
bool g_ownScratch = false;

void removeOwnScratch()
{
    if (g_ownScratch && !std::getenv("QUARNELLO_KEEP_SCRATCH"))
    {
        std::error_code ec;
        std::filesystem::remove_all(g_scratch, ec);
    }
}

void assertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                   const wxString& msg)
{
    std::fprintf(stderr, "wx assert %s:%d in %s: %s %s\n", file.utf8_string().c_str(), line,
                 func.utf8_string().c_str(), cond.utf8_string().c_str(),
                 msg.utf8_string().c_str());
    std::exit(3);
}
} // namespace

const std::string& scratchDir()
{
    if (!g_scratch.empty())
        return g_scratch;
    if (const char* dir = std::getenv("QUARNELLO_BENCH_DIR"); dir && *dir)
    {
        g_scratch = dir;
        std::filesystem::create_directories(g_scratch);
    }
    else
    {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "quarnello-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
        {
            std::perror("mkdtemp");
            std::exit(2);
        }
        g_scratch = tmpl;
        g_ownScratch = true;
        std::atexit(removeOwnScratch);
    }
    const std::pair<const char*, const char*> firebirdDirs[] = {{"FIREBIRD_LOCK", "lock"},
                                                                 {"FIREBIRD_TMP", "tmp"}};
    for (const auto& [var, sub] : firebirdDirs)
        if (!std::getenv(var))
        {
            const std::string dir = g_scratch + "/" + sub;
            std::filesystem::create_directories(dir);
            setenv(var, dir.c_str(), 1);
        }
    return g_scratch;
}

std::string makeDir(const std::string& name)
{
    const std::string dir = scratchDir() + "/" + name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

long countArg(int argc, char** argv, int index, long defaultValue)
{
    if (index >= argc)
        return defaultValue;
    char* end = nullptr;
    const long n = std::strtol(argv[index], &end, 10);
    if (end == argv[index] || *end != '\0' || n <= 0)
    {
        std::fprintf(stderr, "%s: not a positive count: %s\n", argv[0], argv[index]);
        std::exit(2);
    }
    return n;
}

void installAssertHandler() { wxSetAssertHandler(assertHandler); }

} // namespace bench
