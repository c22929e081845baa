// A configuration root of the test's own for the Firebird client library: links to the
// installed files beside a firebird.conf with the given text, named in the FIREBIRD
// variable for the object's lifetime (the variable as it was comes back afterwards).
//
//   FirebirdRoot root("ServerMode = Classic\n");
//   EXPECT_EQ("Classic", IBPP::ConfiguredServerMode().value());
//
// The library reads its configuration once per process, at the first attach: the root
// counts for that attach and for what a child process reads, so a test that attaches
// through it keeps it to its own process (as CTest runs every test case).
#pragma once

#include <string>

namespace testing_support
{

class FirebirdRoot
{
public:
    explicit FirebirdRoot(const std::string& conf);
    ~FirebirdRoot();
    FirebirdRoot(const FirebirdRoot&) = delete;
    FirebirdRoot& operator=(const FirebirdRoot&) = delete;

    const std::string& path() const { return path_; }
    std::string confPath() const { return path_ + "/firebird.conf"; }

private:
    std::string path_;
    bool hadVariable = false;
    std::string previous;
};

// Whether an engine of this process or another keeps its lock table in the folder now
// (the file fb_lock_… is there while a database is attached).
bool holdsLockTable(const std::string& folder);

} // namespace testing_support
