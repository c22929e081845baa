// The engine's configuration as the client library reads it, read so that the process
// may still choose its lock folder afterwards.
#include "FirebirdRoot.h"
#include "TempDatabase.h"
#include "TestHarness.h"
#include "ibpp.h"

#include <cstdlib>

using testing_support::FirebirdRoot;

// Runs in a process that has not read the configuration yet (no attach before it), as
// CTest runs it: reading it in this process would fix the lock folder and the root.
TEST(EngineConfiguration, ServerModeIsReadWithoutFixingTheLockFolder)
{
    {
        FirebirdRoot root("ServerMode = Classic\n");
        EXPECT_EQ("Classic", IBPP::ConfiguredServerMode().value_or("<not read>"));
    }
    {
        // Read afresh from the root the variable names now.
        FirebirdRoot root("#ServerMode = Classic\n");
        EXPECT_EQ("", IBPP::ConfiguredServerMode().value_or("<not read>"));
    }

    // A lock folder named after the reading is the one the engine uses.
    const std::string lockFolder = testing_support::makeTempDir("lock");
    ::setenv("FIREBIRD_LOCK", lockFolder.c_str(), 1);
    testing_support::TempDatabase tdb;
    EXPECT_TRUE(testing_support::holdsLockTable(lockFolder))
        << "the engine took another lock folder than FIREBIRD_LOCK names";
}
