// The embedded engine's lock folder for a user who may not use the shared one.
#include "database/EngineLockFolder.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{
// Runs with FIREBIRD_LOCK unset, and puts back what the test process had.
class EngineLockFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv("FIREBIRD_LOCK"))
            saved = value;
        ::unsetenv("FIREBIRD_LOCK");
        dir = testing_support::makeTempDir("lockfolder");
        home = dir + "/home";
        std::filesystem::create_directories(home);
    }
    void TearDown() override
    {
        if (saved.empty())
            ::unsetenv("FIREBIRD_LOCK");
        else
            ::setenv("FIREBIRD_LOCK", saved.c_str(), 1);
    }

    static std::string lockVariable()
    {
        const char* value = std::getenv("FIREBIRD_LOCK");
        return value ? value : "";
    }

    std::string saved, dir, home;
};
} // namespace

TEST_F(EngineLockFolderTest, TheEnginesOwnChoiceStandsWhereItWorks)
{
    // A shared folder that is missing is made by the engine itself.
    EXPECT_EQ("", chooseEngineLockFolder(dir + "/missing", home));
    // One this user may use (the test makes it its own).
    std::filesystem::create_directories(dir + "/shared");
    EXPECT_EQ("", chooseEngineLockFolder(dir + "/shared", home));
    EXPECT_EQ("", lockVariable());
    EXPECT_FALSE(std::filesystem::exists(home + "/.quarnello"));

    // A folder the user chose is never replaced.
    std::ofstream(dir + "/notafolder") << "x";
    ::setenv("FIREBIRD_LOCK", "/chosen", 1);
    EXPECT_EQ("", chooseEngineLockFolder(dir + "/notafolder", home));
    EXPECT_EQ("/chosen", lockVariable());
}

TEST_F(EngineLockFolderTest, AnUnusableSharedFolderGivesAPrivateOne)
{
    std::ofstream(dir + "/notafolder") << "x";
    const std::string chosen = chooseEngineLockFolder(dir + "/notafolder", home);
    EXPECT_EQ(home + "/.quarnello/firebird-lock", chosen);
    EXPECT_EQ(chosen, lockVariable());
    struct stat info;
    ASSERT_EQ(0, ::stat(chosen.c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777) << "no other user may reach the lock files";

    // Again, with the folders in place.
    ::unsetenv("FIREBIRD_LOCK");
    EXPECT_EQ(chosen, chooseEngineLockFolder(dir + "/notafolder", home));
}
