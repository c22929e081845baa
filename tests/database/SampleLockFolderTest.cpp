// The sample's scripts choose the lock folder for isql-fb by the program's rule, reading
// the ServerMode from the firebird.conf the engine reads as the client library does.
#include "database/EngineLockFolder.h"
#include "FileText.h"
#include "FirebirdRoot.h"
#include "TestHarness.h"
#include "ibpp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using testing_support::FirebirdRoot;

namespace
{
// What the sourced script leaves in FIREBIRD_LOCK, and what it says, for a user who may
// not use the shared folder (a file here, whoever runs the test).
struct ScriptRun
{
    std::string lockFolder;
    std::string said;
};

ScriptRun sourceFirebirdEnv(const std::string& home, const std::string& unusable)
{
    const std::string dir = testing_support::makeTempDir("script");
    const std::string command =
        "env -u FIREBIRD_LOCK HOME='" + home + "' quarnello_shared_lock='" + unusable
        + "' sh -c 'set -eu; . \"$0\"; printf %s \"${FIREBIRD_LOCK:-}\"' '"
        + QUARNELLO_SOURCE_DIR "/sample/firebird-env.sh' >'" + dir + "/out' 2>'" + dir
        + "/err'";
    EXPECT_EQ(0, std::system(command.c_str())) << testing_support::fileText(dir + "/err");
    return {testing_support::fileText(dir + "/out"), testing_support::fileText(dir + "/err")};
}
} // namespace

TEST(SampleLockFolder, TheScriptsFollowTheServerModeTheEngineReads)
{
    const std::string unusable = testing_support::makeTempDir("shared") + "/notafolder";
    std::ofstream(unusable) << "x";
    const struct
    {
        const char* conf;
        bool privateFolder;
    } cases[] = {
        {"", true},
        {"#ServerMode = Classic\n", true},
        {"ServerMode = Super\n", true},
        {"ServerMode = Bogus\n", true},
        {"ServerMode = Classic\n", false},
        {"  servermode=\"SuperClassic\"  # shared with the server\n", false},
        {"ServerMode = ThreadedShared\n", false},
        {"ServerMode = multiprocess\n", false},
        // The engine takes the first setting.
        {"ServerMode = Super\nServerMode = Classic\n", true},
        {"ServerMode = Classic\nServerMode = Super\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("firebird.conf: ") + c.conf);
        FirebirdRoot root(c.conf);
        // The program's rule, on what the client library reads, agrees with the table.
        const std::optional<std::string> mode = IBPP::ConfiguredServerMode();
        ASSERT_TRUE(mode);
        EXPECT_EQ(c.privateFolder, serverModeOpensFilesAlone(*mode)) << "ServerMode " << *mode;

        const std::string home = testing_support::makeTempDir("home");
        const ScriptRun run = sourceFirebirdEnv(home, unusable);
        if (c.privateFolder)
        {
            EXPECT_EQ(home + "/.quarnello/firebird-lock", run.lockFolder);
            EXPECT_TRUE(std::filesystem::is_directory(run.lockFolder));
            EXPECT_EQ("", run.said);
            continue;
        }
        EXPECT_EQ("", run.lockFolder) << "the shared folder is left to fail";
        EXPECT_FALSE(std::filesystem::exists(home + "/.quarnello"));
        EXPECT_NE(std::string::npos, run.said.find("ServerMode = " + *mode)) << run.said;
        EXPECT_NE(std::string::npos, run.said.find("sudo adduser $USER firebird")) << run.said;
        EXPECT_NE(std::string::npos, run.said.find("set FIREBIRD_LOCK")) << run.said;
    }
}
