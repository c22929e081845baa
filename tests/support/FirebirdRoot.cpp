/*
 * Builds a Firebird configuration folder for the test: links to every installed file except
 * firebird.conf, beside a firebird.conf holding the given text, with FIREBIRD naming the folder
 * until the destructor puts the variable back as it was. holdsLockTable looks for an fb_lock_ file
 * in a folder.
 */
#include "FirebirdRoot.h"
#include "TestHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testing_support
{

FirebirdRoot::FirebirdRoot(const std::string& conf) : path_(makeTempDir("fbroot"))
{
    namespace fs = std::filesystem;
    // firebird.conf is left out so that the file written below is a real file, not a link to the
    // installed one.
    for (const fs::directory_entry& entry :
         fs::directory_iterator("/usr/lib/x86_64-linux-gnu/firebird/3.0"))
        if (entry.path().filename() != "firebird.conf")
            fs::create_symlink(entry.path(), path_ + "/" + entry.path().filename().string());
    std::ofstream(confPath()) << conf;
    // Whether the variable existed is kept apart from its value, so the destructor can unset it
    // instead of setting it empty.
    if (const char* value = std::getenv("FIREBIRD"))
    {
        hadVariable = true;
        previous = value;
    }
    ::setenv("FIREBIRD", path_.c_str(), 1);
}

FirebirdRoot::~FirebirdRoot()
{
    if (hadVariable)
        ::setenv("FIREBIRD", previous.c_str(), 1);
    else
        ::unsetenv("FIREBIRD");
}

bool holdsLockTable(const std::string& folder)
{
    // With the error code, a missing or unreadable folder yields no entries and the answer is
    // false instead of an exception; rfind at position 0 tests for the prefix.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind("fb_lock_", 0) == 0)
            return true;
    return false;
}

} // namespace testing_support
