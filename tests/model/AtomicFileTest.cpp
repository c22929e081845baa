// The atomic file save: the rights of the temporary file while it is being written.
#include "TestHarness.h"

#include "model/AtomicFile.h"

#include <wx/filename.h>
#include <wx/stream.h>

#include <filesystem>
#include <sys/stat.h>

namespace
{
// The rights of the one temporary file beside the target; -1 when there is not one.
int temporaryMode(const std::string& dir)
{
    int mode = -1, found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
        {
            struct stat info;
            if (::stat(entry.path().c_str(), &info) == 0)
                mode = int(info.st_mode & 07777);
            ++found;
        }
    }
    return found == 1 ? mode : -1;
}
} // namespace

TEST(AtomicFile, AnOwnerOnlyFileIsNeverReadableByOthersWhileItIsWritten)
{
    const mode_t savedMask = ::umask(022);
    const std::string dir = testing_support::makeTempDir("atomic");
    const wxString target = dir + "/secret.dip";
    struct Case
    {
        FileAccess access;
        int whileWriting;
    } cases[] = {
        {FileAccess::ownerOnly, 0600},
        {FileAccess::asBefore, 0644},
    };
    for (const Case& c : cases)
    {
        int seen = -2;
        auto write = [&](wxOutputStream& out) {
            seen = temporaryMode(dir);
            out.Write("password", 8);
            return true;
        };
        wxString error;
        ASSERT_TRUE(writeFileAtomically(target, write, error, c.access)) << error;
        EXPECT_EQ(c.whileWriting, seen) << std::oct << seen;
        wxRemoveFile(target);
    }
    ::umask(savedMask);
}
