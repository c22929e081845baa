// The embedded engine's lock folder for a user who may not use the shared one: a private
// folder only where the engine keeps a database file to itself, advice otherwise.
#include "database/DatabaseConnection.h"
#include "database/EngineLockFolder.h"
#include "FirebirdRoot.h"
#include "RecordingMessages.h"
#include "TempDatabase.h"
#include "TestHarness.h"
#include "ibpp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using testing_support::FirebirdRoot;

namespace
{
using ServerModeReader = std::function<std::optional<std::string>()>;

ServerModeReader mode(const std::optional<std::string>& text)
{
    return [text] { return text; };
}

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
        // A shared folder this user may not use, whoever runs the test.
        unusable = dir + "/notafolder";
        std::ofstream(unusable) << "x";
    }
    void TearDown() override
    {
        DatabaseConnection::setEmbeddedEngineAdvice("");
        DatabaseConnection::getInstance().reset();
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

    std::string saved, dir, home, unusable;
};

// Says in order what the connection layer reported.
class OrderedMessages : public RecordingMessages
{
public:
    void show(Severity severity, const wxString& caption, const wxString& message,
              wxWindow* parent) override
    {
        order.push_back(caption.utf8_string());
        RecordingMessages::show(severity, caption, message, parent);
    }
    void engineError(const IBPP::Exception& e) override
    {
        order.push_back("engine error");
        RecordingMessages::engineError(e);
    }
    std::vector<std::string> order;
};
} // namespace

TEST_F(EngineLockFolderTest, TheEnginesOwnChoiceStandsWhereItWorks)
{
    // Nothing here needs the engine's configuration.
    const ServerModeReader unasked = [] {
        ADD_FAILURE() << "the server mode was read";
        return std::optional<std::string>("Super");
    };
    // A shared folder that is missing is made by the engine itself.
    EngineLockChoice choice = chooseEngineLockFolder(dir + "/missing", home, unasked);
    EXPECT_EQ("", choice.folder);
    // One this user may use (the test makes it its own).
    std::filesystem::create_directories(dir + "/shared");
    choice = chooseEngineLockFolder(dir + "/shared", home, unasked);
    EXPECT_EQ("", choice.folder);
    EXPECT_EQ("", choice.advice);
    EXPECT_EQ("", lockVariable());
    EXPECT_FALSE(std::filesystem::exists(home + "/.quarnello"));

    // A folder the user chose is never replaced.
    ::setenv("FIREBIRD_LOCK", "/chosen", 1);
    choice = chooseEngineLockFolder(unusable, home, unasked);
    EXPECT_EQ("", choice.folder);
    EXPECT_EQ("", choice.advice);
    EXPECT_EQ("/chosen", lockVariable());
}

TEST_F(EngineLockFolderTest, AnUnusableSharedFolderGivesAPrivateOne)
{
    const std::string chosen = chooseEngineLockFolder(unusable, home, mode("")).folder;
    EXPECT_EQ(home + "/.quarnello/firebird-lock", chosen);
    EXPECT_EQ(chosen, lockVariable());
    struct stat info;
    ASSERT_EQ(0, ::stat(chosen.c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777) << "no other user may reach the lock files";

    // Again, with the folders in place.
    ::unsetenv("FIREBIRD_LOCK");
    EXPECT_EQ(chosen, chooseEngineLockFolder(unusable, home, mode("")).folder);
}

// In SuperClassic and Classic the engine opens a database file shared, and two engines
// with two lock folders write over each other's pages: no private folder then.
TEST_F(EngineLockFolderTest, APrivateFolderOnlyWhereTheEngineKeepsTheFileToItself)
{
    const struct
    {
        std::optional<std::string> mode;
        bool privateFolder;
    } cases[] = {
        {"", true},                   // not set: the engine's default, Super
        {"Super", true},
        {"threadeddedicated", true},  // Super's other name, in any case
        {"Bogus", true},              // a name the engine does not know: it runs Super
        {"Classic", false},
        {"MultiProcess", false},
        {"superclassic", false},
        {"ThreadedShared", false},
        {std::nullopt, false},        // not read: nothing says a private folder is safe
    };
    for (const auto& c : cases)
    {
        const std::string label = c.mode ? "ServerMode \"" + *c.mode + "\"" : "mode not read";
        SCOPED_TRACE(label);
        ::unsetenv("FIREBIRD_LOCK");
        std::filesystem::remove_all(home + "/.quarnello");
        if (c.mode)
        {
            EXPECT_EQ(c.privateFolder, serverModeOpensFilesAlone(*c.mode));
        }
        const EngineLockChoice choice = chooseEngineLockFolder(unusable, home, mode(c.mode));
        if (c.privateFolder)
        {
            EXPECT_EQ(home + "/.quarnello/firebird-lock", choice.folder);
            EXPECT_EQ(choice.folder, lockVariable());
            EXPECT_EQ("", choice.advice);
            continue;
        }
        EXPECT_EQ("", choice.folder);
        EXPECT_EQ("", lockVariable()) << "the shared folder is left to fail";
        EXPECT_FALSE(std::filesystem::exists(home + "/.quarnello"));
        // Why, and the two ways out.
        const std::string advice = choice.advice.utf8_string();
        EXPECT_NE(std::string::npos, advice.find(unusable)) << advice;
        if (c.mode)
        {
            EXPECT_NE(std::string::npos, advice.find("ServerMode = " + *c.mode)) << advice;
        }
        EXPECT_NE(std::string::npos, advice.find("sudo adduser $USER firebird")) << advice;
        EXPECT_NE(std::string::npos, advice.find("set FIREBIRD_LOCK")) << advice;
    }
}

// The mode as the engine reads it: a root of the test's own whose firebird.conf says
// Classic. The user hears why before the attach fails.
TEST_F(EngineLockFolderTest, AClassicEngineIsExplainedBeforeTheFirstAttach)
{
    FirebirdRoot root("ServerMode = Classic\n");
    const EngineLockChoice choice = chooseEngineLockFolder(unusable, home, IBPP::ConfiguredServerMode);
    EXPECT_EQ("", choice.folder);
    EXPECT_EQ("", lockVariable());
    EXPECT_FALSE(std::filesystem::exists(home + "/.quarnello"));
    ASSERT_NE(std::string::npos, choice.advice.utf8_string().find("ServerMode = Classic"))
        << choice.advice.utf8_string();

    DatabaseConnection::setEmbeddedEngineAdvice(choice.advice);
    EXPECT_EQ("", DatabaseConnection::adviceBeforeAttach("localhost"))
        << "a server keeps its own lock folder";
    OrderedMessages said;
    ScopedMessageHandler use(said);
    // The attach fails here as it fails where the shared folder is refused.
    EXPECT_FALSE(DatabaseConnection::getInstance().connectDatabase(
        "", wxString::FromUTF8(dir + "/none.fdb"), "SYSDBA", "", "UTF8"));
    ASSERT_EQ((std::vector<std::string>{"Firebird lock folder", "engine error"}), said.order);
    EXPECT_EQ(MessageHandler::Severity::error, said.messages[0].severity);
    EXPECT_EQ(choice.advice, said.messages[0].message);
}

// With the setting left at its default the private folder is chosen, and it is the one
// the engine then uses.
TEST_F(EngineLockFolderTest, TheDefaultModeGivesThePrivateFolderTheEngineUses)
{
    FirebirdRoot root("#ServerMode = Super\n");
    const EngineLockChoice choice = chooseEngineLockFolder(unusable, home, IBPP::ConfiguredServerMode);
    ASSERT_EQ(home + "/.quarnello/firebird-lock", choice.folder);
    EXPECT_EQ("", choice.advice);
    testing_support::TempDatabase tdb;
    EXPECT_TRUE(testing_support::holdsLockTable(choice.folder));
}
