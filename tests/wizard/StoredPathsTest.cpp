// The folder the program was started in, read from the working folder as the program
// reads it, when that folder has been removed since.
#include "ErrorCount.h"
#include "TestHarness.h"

#include "wizard/StoredPaths.h"

#include <filesystem>

#include <unistd.h>

namespace
{
// Sits in a folder that is then removed (as a shell left in a deleted folder), and
// goes back to where it was at its end; the start folder is read anew both times.
class InARemovedFolder
{
public:
    InARemovedFolder() : back(std::filesystem::current_path())
    {
        const std::string gone = testing_support::makeTempDir("gone");
        EXPECT_EQ(0, chdir(gone.c_str()));
        EXPECT_EQ(0, rmdir(gone.c_str()));
        readStartFolderWith(nullptr);
    }
    ~InARemovedFolder()
    {
        std::filesystem::current_path(back);
        readStartFolderWith(nullptr);
    }
    InARemovedFolder(const InARemovedFolder&) = delete;
    InARemovedFolder& operator=(const InARemovedFolder&) = delete;

private:
    std::filesystem::path back;
};
} // namespace

// Nothing goes to the toolkit's log, whose box an unattended run would wait on: only a
// relative path that needs the folder is refused, saying why; the paths that need no
// start folder are stored as typed.
TEST(StoredPaths, AStartFolderRemovedSinceRefusesOnlyThePathsThatNeedIt)
{
    struct Case
    {
        const char* name;
        const char* server;  // null: an input file
        const char* typed;
        bool refused;
    };
    const Case cases[] = {
        {"a relative input file", nullptr, "in.csv", true},
        {"an absolute input file", nullptr, "/data/in.csv", false},
        {"a name that is no file here: an alias", "", "people.fdb", false},
        {"a server's path", "localhost", "people.fdb", false},
    };
    const InARemovedFolder removed;
    const testing_support::ErrorCount log;
    EXPECT_EQ("", startFolder());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const StoredPath stored = c.server ? storedDatabasePath(c.server, c.typed)
                                           : storedInputPath(c.typed);
        if (c.refused)
        {
            EXPECT_EQ("", stored.path);
            EXPECT_EQ("The path \"in.csv\" cannot be made a full path: the folder the program "
                      "was started in no longer exists.",
                      stored.refusal);
        }
        else
        {
            EXPECT_EQ(c.typed, stored.path);
            EXPECT_EQ("", stored.refusal);
        }
    }
    EXPECT_EQ(0, log.errors);
}
