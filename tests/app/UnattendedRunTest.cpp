// The unattended run as a user starts it: the built program with "-p project -i -c"
// on the test's display, with a private HOME, against an embedded database that the
// test has let go of before the program opens it. Its exit status tells a script
// whether every record was written and committed.
#include "FirebirdRoot.h"
#include "NamedPipe.h"
#include "PrivateXServer.h"
#include "ProgramRun.h"
#include "ProjectFile.h"
#include "SlowCommit.h"
#include "TempDatabase.h"
#include "TopLevelWindows.h"
#include "WatchedDisplay.h"

#include "app/SignalShutdown.h"

#include <ibpp.h>

#include <wx/app.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <map>
#include <random>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct DisplayLossCase;

// A library loaded into the program in some tests (tests/preload/), built beside the
// test program.
std::string besideTheTests(const std::string& name)
{
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

// Calls action delayMs after the window of this title, once shown, has gone: answered
// by the keys typed into it, the work its answer begins (a commit) is under way then.
void actWhenAnswered(ProgramRun& run, const std::string& title, int delayMs,
                     std::function<void()> action)
{
    run.actOnWindowWhenShown(
        title, 0, [&run, title, delayMs, action = std::move(action)](_XDisplay* display, unsigned long) {
            const auto shown = [&] {
                for (const testing_support::TopLevelWindow& w :
                     testing_support::topLevelWindowsOf(display, run.processId()))
                    if (w.title == title)
                        return true;
                return false;
            };
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (display && shown() && std::chrono::steady_clock::now() < deadline)
                usleep(20 * 1000);
            usleep(delayMs * 1000);
            action();
        });
}

class UnattendedRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = testing_support::makeTempDir("unattended");
        home = dir + "/home";
        std::filesystem::create_directories(home);
        database = dir + "/target.fdb";
        IBPP::Database db = IBPP::DatabaseFactory("", database, "SYSDBA", "", "", "UTF8", "");
        db->Create(3);
        db->Disconnect();
        ddl({"create table people (id integer not null primary key, name varchar(40), "
             "fullname varchar(40))"});
    }

    // Runs statements, then lets go of the file so that the program can open it.
    void ddl(const std::vector<std::string>& statements)
    {
        IBPP::Database db = connect();
        testing_support::runStatements(db, statements);
        db->Disconnect();
    }

    std::vector<std::string> rows(const std::string& sql)
    {
        IBPP::Database db = connect();
        std::vector<std::string> result = testing_support::queryRows(db, sql);
        db->Disconnect();
        return result;
    }

    IBPP::Database connect()
    {
        IBPP::Database db = IBPP::DatabaseFactory("", database, "SYSDBA", "", "", "UTF8", "");
        db->Connect();
        return db;
    }

    std::string writeInput(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A project as the wizard saves one (see writeCsvProject), of this test's database.
    std::string writeProject(const std::map<std::string, std::string>& changes,
                             const std::vector<StoredColumn>& columns,
                             const std::string& table = "PEOPLE")
    {
        std::map<std::string, std::string> values = {{"database_path", database}};
        for (const auto& [key, value] : changes)
            values[key] = value;
        const std::string path = dir + "/project.dip";
        writeCsvProject(path, values, columns, table);
        return path;
    }

    std::string projectFor(const std::string& input,
                           const std::vector<StoredColumn>& columns = defaultColumns())
    {
        return writeProject({{"input_file", input}}, columns);
    }

    static std::vector<StoredColumn> defaultColumns()
    {
        return {{"ID", "ID", true}, {"NAME", "NAME"}};
    }

    // Starts project with more arguments over a table that holds only (1, 'Old').
    // Closes the boxes of these titles as they come, then the main window; skipPrompts
    // answers the record prompts with "S&kip record" instead.
    std::unique_ptr<ProgramRun> startOverOneOldRow(const std::string& project,
                                                   const std::vector<std::string>& more,
                                                   const std::set<std::string>& boxes,
                                                   bool skipPrompts)
    {
        ddl({"delete from people", "insert into people (id, name) values (1, 'Old')"});
        std::vector<std::string> args = {"-p", project};
        args.insert(args.end(), more.begin(), more.end());
        auto run = std::make_unique<ProgramRun>(args, home);
        if (skipPrompts)
            run->typeInWindowsTitled("Warning", "alt+k");
        run->closeWindowsTitled(boxes);
        run->closeMainWindowWhenIdle();
        return run;
    }

    std::vector<std::string> idsAndNames()
    {
        return rows("select cast(id as varchar(9)) || '|' || name from people order by id");
    }

    // What the engine's full validation finds wrong in the database (gfix -v -full):
    // nothing, once a process that used it ended in order.
    std::string validationFindings()
    {
        const std::string said = dir + "/validation.txt";
        const std::string command = "gfix -v -full -user SYSDBA '" + database + "' >'" + said + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(said);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (status != 0 && text.empty())
            text = "gfix ended with " + std::to_string(status);
        return text;
    }

    struct SessionEnd
    {
        int status = -1;
        std::string output;
        std::string display;  // the program's
        std::chrono::steady_clock::duration afterTheLoss{};  // from the display's end to the program's
        std::vector<std::string> titles;  // of the windows seen
        bool saw(const std::string& title) const
        {
            return std::find(titles.begin(), titles.end(), title) != titles.end();
        }
        // When it ended and what it said, for a failure's message.
        std::string told() const
        {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(afterTheLoss).count();
            return "ended " + std::to_string(ms) + " ms after the loss of its display, saying:\n" + output;
        }
    };
    SessionEnd runUntilTheDisplayGoes(const DisplayLossCase& c, int signalled);
    // A session of the program with args on an X server of its own, whose process group
    // the program shares when signalled is not 0. arrange answers the program's windows
    // and, at the moment it chooses, calls the function it is given: the display goes
    // then, by signalled sent to the group, or by the server's end alone.
    using LossArrangement = std::function<void(ProgramRun&, const std::function<void()>& goes)>;
    // Calls session once for each kind of statement of a run that does not return (a
    // trigger that runs for 30 seconds, a wait on a row that another transaction holds,
    // which may never end), over an empty table: session starts the program with
    // "-i -c", which writes record 1 and then waits in the statement of record 2, and
    // ends it. Nothing is committed afterwards.
    void forEachLongStatementOfTheRun(const std::function<void()>& session);
    // beforeStart: more of what the program inherits (ProgramRun).
    SessionEnd loseTheDisplay(const std::vector<std::string>& args, int signalled,
                              const LossArrangement& arrange,
                              const std::function<void()>& beforeStart = {});

    // An input of count rows, which the run takes a few seconds to write.
    std::string manyRowsProject(int count)
    {
        std::string csv = "ID,NAME\n";
        for (int i = 1; i <= count; ++i)
            csv += std::to_string(i) + ",Name " + std::to_string(i) + "\n";
        return projectFor(writeInput("people.csv", csv));
    }

    std::string dir, home, database;
};

const char* const cleanCsv = "ID,NAME\n1,Ada\n2,Brian\n3,Cleo\n";

// The keys that type text on the test display's keyboard.
std::string keysTyping(const std::string& text);
// Types keys into the window once, delayMs after it was first shown.
void typeOnceWhenShown(ProgramRun& run, const std::string& title, int delayMs, const std::string& keys);

// An X server of the test's own, which the test's watch looks at while it lives. A box
// takes the input focus as it comes up, and on the shared display a key that another
// test types into its own window at that moment (Return) closes or answers the box
// before the watch has seen it.
class OwnDisplay
{
public:
    OwnDisplay()
        : server(1280, 1024), watched(server.ok() ? server.display() : std::getenv("DISPLAY"))
    {
    }
    bool ok() const { return server.ok(); }
    // For ProgramRun's beforeStart: the program shows its windows there.
    std::function<void()> forTheProgram() const
    {
        return [this] { setenv("DISPLAY", server.display().c_str(), 1); };
    }

private:
    PrivateXServer server;
    WatchedDisplay watched;
};

// A second connection, isql-fb's, that has run statements in a transaction it never
// ends: the rows they wrote stay locked until it is killed. (Ended by SIGTERM, isql-fb
// would commit.)
class LockHolder
{
public:
    LockHolder(const std::string& database, const std::string& statements, const std::string& dir)
    {
        const std::string held = dir + "/held";
        const std::string said = dir + "/holder.txt";
        int in[2];
        if (pipe(in) != 0)
            ADD_FAILURE() << "pipe";
        pid = fork();
        if (pid == 0)
        {
            const int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in[0], 0);
            dup2(out, 1);
            dup2(out, 2);
            close(in[1]);
            execlp("isql-fb", "isql-fb", "-q", "-user", "SYSDBA", database.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        input = in[1];
        // isql-fb writes its output only at its end: a file it makes tells that the
        // statements before have run.
        const std::string script = statements + "\nshell touch " + held + ";\n";
        const ssize_t written = write(input, script.data(), script.size());
        EXPECT_EQ(ssize_t(script.size()), written);
        for (int round = 0; round < 600 && !std::filesystem::exists(held); ++round)
            usleep(50 * 1000);
        EXPECT_TRUE(std::filesystem::exists(held)) << "isql-fb: " << std::ifstream(said).rdbuf();
        std::filesystem::remove(held);
    }
    ~LockHolder()
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(input);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t pid = -1;
    int input = -1;
};

// The embedded engine's lock folder when FIREBIRD_LOCK is unset; the server's package
// gives it to its own user and group.
const char* const sharedLockFolder = "/tmp/firebird";

// Takes from this process, and from whatever it runs, root's powers to pass over file
// permissions and to give files to another user: root then meets the permissions of
// files it does not own as a user outside their group does. (With the first two gone
// but not the others, the engine would still hand its lock files to the server's user
// and then find them closed to itself.) An ordinary user has none of them to lose.
void dropFilePowers()
{
    const int powers[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_CHOWN, CAP_FOWNER};
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, sets) != 0)
        return;
    for (const int power : powers)
    {
        prctl(PR_CAPBSET_DROP, power, 0, 0, 0);
        const __u32 bit = 1u << (power % 32);
        sets[power / 32].effective &= ~bit;
        sets[power / 32].permitted &= ~bit;
        sets[power / 32].inheritable &= ~bit;
    }
    syscall(SYS_capset, &header, sets);
}

// The program as a user outside the group "firebird" starts it from a job runner that
// leaves SIGCHLD ignored: with no lock folder of its own chosen, it must find out the
// engine's ServerMode in a child whose end the kernel collects.
void startOutsideTheFirebirdGroupIgnoringChildren()
{
    signal(SIGCHLD, SIG_IGN);
    unsetenv("FIREBIRD_LOCK");
    dropFilePowers();
}

// Whether a process started so finds the shared lock folder there and closed to it.
bool sharedLockFolderRefusedOnStart()
{
    const pid_t probe = fork();
    if (probe == 0)
    {
        startOutsideTheFirebirdGroupIgnoringChildren();
        struct stat info;
        const bool refused = stat(sharedLockFolder, &info) == 0
            && access(sharedLockFolder, R_OK | W_OK | X_OK) != 0;
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    return probe > 0 && waitpid(probe, &status, 0) == probe && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}
} // namespace

TEST_F(UnattendedRunTest, ACleanImportCommitsAndEndsWithZero)
{
    const std::string project = projectFor(writeInput("people.csv", cleanCsv));
    ProgramRun run({"-p", project, "-i", "-c"}, home);
    EXPECT_EQ(0, run.wait()) << run.output();
    EXPECT_EQ((std::vector<std::string>{"1|Ada|<null>", "2|Brian|<null>", "3|Cleo|<null>"}),
              rows("select cast(id as varchar(9)), name, fullname from people order by id"));
}

// Where the engine keeps a database file to itself (ServerMode Super), a user who may
// not use the shared lock folder imports through a private one, without a word about
// the lock folder, even when the kernel collects the program's children.
TEST_F(UnattendedRunTest, AnIgnoredSIGCHLDStillLetsTheServerModeBeRead)
{
    if (!sharedLockFolderRefusedOnStart())
        GTEST_SKIP() << sharedLockFolder << " is missing here, or open to this user even "
                     << "without root's file powers (a member of the group firebird)";
    testing_support::FirebirdRoot root("ServerMode = Super\n");
    const std::string project = projectFor(writeInput("people.csv", cleanCsv));
    ProgramRun run({"-p", project, "-i", "-c"}, home, startOutsideTheFirebirdGroupIgnoringChildren);
    run.closeWindowsTitled({"Firebird lock folder", "Database error"});
    run.closeMainWindowWhenIdle();
    EXPECT_EQ(0, run.wait()) << run.output();
    EXPECT_FALSE(run.saw("Firebird lock folder"));
    EXPECT_EQ(std::string::npos, run.output().find("lock folder")) << run.output();
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.quarnello/firebird-lock"))
        << "the private lock folder was not chosen";
    EXPECT_EQ((std::vector<std::string>{"1|Ada", "2|Brian", "3|Cleo"}),
              rows("select cast(id as varchar(9)), name from people order by id"));
}

TEST_F(UnattendedRunTest, FailuresEndWithOneAndCommitNothing)
{
    struct Case
    {
        const char* name;
        std::function<std::string()> project;
        std::set<std::string> boxes;  // the captions of the boxes the run shows
        std::string said;  // on the error output before the first of them is shown
    };
    const Case cases[] = {
        {"wrong database path",
         [&] {
             return writeProject({{"input_file", writeInput("people.csv", cleanCsv)},
                                  {"database_path", dir + "/missing.fdb"}},
                                 defaultColumns());
         },
         {"Database error"}, dir + "/missing.fdb"},
        {"input that fails analysis",
         [&] { return projectFor(writeInput("people.csv", "ID,NAME\n")); },
         {"Warning", "Error"}, "quarnello: No data found in input file (only column names)"},
        {"a stored mapping the database no longer has",
         [&] {
             return projectFor(writeInput("people.csv", cleanCsv),
                               {{"ID", "ID", true}, {"NAME", "NICKNAME"}});
         },
         {"Mismatched columns"}, "PEOPLE.NICKNAME"},
        {"a stored node the input no longer has",
         [&] {
             return projectFor(writeInput("people.csv", cleanCsv),
                               {{"ID", "ID", true}, {"NAME", "NAME"}, {"AGE", "FULLNAME"}});
         },
         {"Input structure changed"}, "AGE"},
        {"a record that fails",
         [&] { return projectFor(writeInput("people.csv", "ID,NAME\n1,Ada\nx,Brian\n3,Cleo\n")); },
         {"Warning", "Import stopped", "Partial import", "Database error", "Error"},
         "quarnello: Cannot convert value to target datatype: INTEGER (32bit).\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramRun run({"-p", c.project(), "-i", "-c"}, home);
        run.closeWindowsTitled(c.boxes);
        run.closeMainWindowWhenIdle();
        EXPECT_EQ(1, run.wait()) << run.output();
        bool sawBox = false;
        for (const std::string& title : run.titles())
        {
            if (!c.boxes.count(title))
                continue;
            // A run ended by "timeout" while the box waits still tells why.
            if (!sawBox)
            {
                EXPECT_NE(std::string::npos, run.outputWhenSeen(title).find(c.said))
                    << "when \"" << title << "\" was shown: " << run.outputWhenSeen(title);
            }
            sawBox = true;
        }
        EXPECT_TRUE(sawBox) << "the run showed none of its boxes";
        EXPECT_NE(std::string::npos, run.output().find("quarnello: ")) << run.output();
        EXPECT_TRUE(rows("select cast(id as varchar(9)) from people").empty()) << "nothing is committed";
    }
}

TEST_F(UnattendedRunTest, UsageErrorsEndWith255)
{
    const std::string project = projectFor(writeInput("people.csv", cleanCsv));
    struct Case
    {
        std::vector<std::string> args;
        std::string complaint;  // on the error output
    };
    const Case cases[] = {
        {{"-p", project, "-c"}, "needs -i (insert) or -u (update)"},
        {{"-i", "-c"}, "-i, -u and -c need a project to run: give it with -p.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        ProgramRun run(c.args, home);
        EXPECT_EQ(255, run.wait()) << run.output();
        EXPECT_NE(std::string::npos, run.output().find(c.complaint)) << run.output();
        EXPECT_TRUE(run.titles().empty()) << "a window was shown: " << run.titles().front();
    }
    {
        // "The requested project file was not found", in a box titled "Message", before
        // any other window.
        ProgramRun run({"-p", dir + "/missing.dip", "-i", "-c"}, home);
        run.closeWindowsTitled({"Message"});
        EXPECT_EQ(255, run.wait()) << run.output();
        EXPECT_EQ((std::vector<std::string>{"Message"}), run.titles());
        // A script that reads only the error output learns why, too.
        EXPECT_NE(std::string::npos,
                  run.output().find("quarnello: the project file \"" + dir + "/missing.dip\" was not found"))
            << run.output();
    }
    EXPECT_TRUE(rows("select cast(id as varchar(9)) from people").empty());
}

// A stored mapping that differs from what matching by name would give: the leaf NAME
// is stored as FULLNAME while the table also has NAME. The same project imports the
// same way whether or not an automatic copy from an earlier run exists.
TEST_F(UnattendedRunTest, StoredMappingWinsWithAndWithoutAnAutomaticCopy)
{
    const std::string project = projectFor(writeInput("people.csv", cleanCsv),
                                           {{"ID", "ID", true}, {"NAME", "FULLNAME"}});
    const std::vector<std::string> expected = {"1|<null>|Ada", "2|<null>|Brian",
                                               "3|<null>|Cleo"};
    const std::string lastCopy = home + "/.quarnello/last.dip";
    ASSERT_FALSE(std::filesystem::exists(lastCopy));
    {
        ProgramRun run({"-p", project, "-i", "-c"}, home);
        EXPECT_EQ(0, run.wait()) << run.output();
    }
    EXPECT_EQ(expected, rows("select cast(id as varchar(9)), name, fullname from people order by id"));
    ASSERT_TRUE(std::filesystem::exists(lastCopy)) << "the first run left its automatic copy";

    ddl({"delete from people"});
    {
        ProgramRun run({"-p", project, "-i", "-c"}, home);
        EXPECT_EQ(0, run.wait()) << run.output();
    }
    EXPECT_EQ(expected, rows("select cast(id as varchar(9)), name, fullname from people order by id"));
}

TEST_F(UnattendedRunTest, AValueHoldingAZeroByteIsAskedAboutAndNeverStoredCut)
{
    // Without the check the record went in as "A" and the run ended with 0.
    const std::string project
        = projectFor(writeInput("people.csv", std::string("ID,NAME\n1,A\0B\n", 14)));
    ProgramRun run({"-p", project, "-i", "-c"}, home);
    // The record prompt; closing it stops the run.
    run.closeWindowsTitled({"Warning", "Import stopped", "Error"});
    run.closeMainWindowWhenIdle();
    EXPECT_EQ(1, run.wait()) << run.output();
    const std::vector<std::string> titles = run.titles();
    EXPECT_NE(titles.end(), std::find(titles.begin(), titles.end(), "Warning"))
        << "no record prompt";
    EXPECT_TRUE(rows("select name from people").empty());
}

// A run that left records unwritten never ends with 0, even when it went on and
// committed: records an update did not find, nothing mapped to import, a mapped table
// left out for want of mapped columns, and a reading of the input that stopped before
// the end of the file (its "Partial import" question is asked even with -c).
TEST_F(UnattendedRunTest, RecordsLeftUnwrittenEndWithOne)
{
    const std::vector<StoredColumn> unmapped = {{"ID", ""}, {"NAME", ""}};
    const std::map<std::string, std::string> doubleQuotes = {
        {"qualnone", "0"}, {"qualdbl", "1"}, {"qualsingle", "0"}, {"qualother", "0"}};
    struct Case
    {
        const char* name;
        std::function<std::string()> project;
        std::vector<std::string> args;
        std::string stderrLine;
        std::vector<std::string> rows;  // of PEOPLE afterwards (ID 1 starts as 'Old')
        std::set<std::string> boxes;    // closed as they come
        bool skipPrompts = false;       // answer the record prompts with "S&kip record"
    };
    const Case cases[] = {
        {"records an update did not find, committed as -c asks",
         [&] { return projectFor(writeInput("people.csv", cleanCsv)); }, {"-u", "-c"},
         "quarnello: 2 records not found in table PEOPLE\n", {"1|Ada"}, {}, true},
        {"no input node mapped",
         [&] {
             return writeProject({{"input_file", writeInput("people.csv", cleanCsv)}, {"link", "0"}},
                                 unmapped, "");
         },
         {"-i", "-c"}, "quarnello: no input node is mapped to a database table; nothing imported\n",
         {"1|Old"}, {}},
        {"a mapped table without mapped columns",
         [&] {
             return writeProject({{"input_file", writeInput("people.csv", cleanCsv)}, {"link", "0"}},
                                 unmapped);
         },
         {"-i", "-c"}, "quarnello: table PEOPLE was left out: none of its columns is mapped\n",
         {"1|Old"}, {"Warning"}},
        {"a byte that does not decode",
         [&] { return projectFor(writeInput("people.csv", "ID,NAME\n2,Brian\n3,Cl\xFF" "eo\n")); },
         {"-i", "-c"},
         "quarnello: The input file was not read to its end: The byte at offset 20 (in data "
         "record 2 of the file) is not text in the character set UTF-8.\n",
         {"1|Old"}, {"Warning", "Partial import"}},
        {"a quote never closed",
         [&] {
             auto changes = doubleQuotes;
             changes["input_file"] = writeInput("people.csv", "ID,NAME\n2,Brian\n3,\"Cleo\n4,Dan\n");
             return writeProject(changes, defaultColumns());
         },
         {"-i", "-c"},
         "quarnello: The input file was not read to its end: The text qualifier that opens a "
         "field in data record 2 of the file is never closed.\n",
         {"1|Old"}, {"Warning", "Partial import"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto run = startOverOneOldRow(c.project(), c.args, c.boxes, c.skipPrompts);
        EXPECT_EQ(1, run->wait()) << run->output();
        EXPECT_NE(std::string::npos, run->output().find(c.stderrLine)) << run->output();
        EXPECT_EQ(c.rows, idsAndNames());
    }
}

// A run that did not write and commit every record ends with 1 whatever became of the
// table; its last line tells a script whether the table changed: how many records were
// written and committed (Yes to the question), or that nothing was (No, or Stop at a
// record prompt). A statement committed from the window afterwards changes the table
// again: closing the window says so. The table holds IDs 1 and 2; the input has 1 to 4,
// and a record whose key is there already is skipped at its prompt. On a display of the
// test's own, where no other test's keys answer its questions.
TEST_F(UnattendedRunTest, TheLineAfterAShortRunSaysWhatWasCommitted)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    const OwnDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> keys;  // by window title
        std::set<std::string> boxes;              // closed as they come
        std::string said;                         // the line's end
        std::vector<std::string> rows;
        std::string statement = {};  // executed from the SQL dialog once the run is over
        std::string closeSaid = {};  // the close's line; empty: none
    };
    const std::vector<std::string> before = {"1|Old", "2|Old"};
    const std::string fifth = "insert into people (id, name) values (5, 'eve')";
    const Case cases[] = {
        {"two records skipped, Yes to the question", {"-i", "-c"},
         {{"Warning", "alt+k"}, {"Partial import", "Return"}}, {},
         "; 2 of 4 records written and committed\n", {"1|Old", "2|Old", "3|Cleo", "4|Dan"}},
        {"two records skipped, No to the question", {"-i", "-c"}, {{"Warning", "alt+k"}},
         {"Partial import"}, "; nothing committed\n", before},
        {"Stop at the first record prompt", {"-i", "-c"}, {}, {"Warning"},
         "; nothing committed\n", before},
        {"Yes to the question, then a statement committed from the window", {"-i", "-c"},
         {{"Warning", "alt+k"}, {"Partial import", "Return"}}, {"SQL query"},
         "; 2 of 4 records written and committed\n",
         {"1|Old", "2|Old", "3|Cleo", "4|Dan", "5|eve"}, fifth,
         "quarnello: ended by closing the window after a run and other changes had been "
         "committed\n"},
        {"No to the question, then a statement committed from the window", {"-i", "-c"},
         {{"Warning", "alt+k"}}, {"Partial import", "SQL query"}, "; nothing committed\n",
         {"1|Old", "2|Old", "5|eve"}, fifth,
         "quarnello: ended by closing the window after changes had been committed\n"},
    };
    const std::string project
        = projectFor(writeInput("people.csv", "ID,NAME\n1,Ada\n2,Brian\n3,Cleo\n4,Dan\n"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people", "insert into people (id, name) values (1, 'Old')",
             "insert into people (id, name) values (2, 'Old')"});
        std::vector<std::string> args = {"-p", project};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun run(args, home, display.forTheProgram());
        for (const auto& [title, keys] : c.keys)
            run.typeInWindowsTitled(title, keys);
        run.closeWindowsTitled(c.boxes);
        if (!c.statement.empty())
        {
            run.typeInMainWindowWhenIdle("alt+d q");
            typeOnceWhenShown(run, "Run a quick query", 500, keysTyping(c.statement) + " alt+e");
        }
        run.closeMainWindowWhenIdle();
        EXPECT_EQ(1, run.wait()) << run.output();
        EXPECT_NE(std::string::npos,
                  run.output().find("quarnello: the run did not write and commit every record"
                                    + c.said))
            << run.output();
        if (c.closeSaid.empty())
        {
            EXPECT_EQ(std::string::npos, run.output().find("closing the window")) << run.output();
        }
        else
        {
            EXPECT_TRUE(run.output().size() >= c.closeSaid.size()
                        && run.output().compare(run.output().size() - c.closeSaid.size(),
                                                c.closeSaid.size(), c.closeSaid) == 0)
                << "not the last line: " << run.output();
        }
        EXPECT_EQ(c.rows, idsAndNames());
    }
}

// The run's own questions and warnings are said on the error output before their box
// shows, as every other message of the run: a run ended by "timeout" while the box
// waits still tells what it was asking. Each box is closed, which commits nothing.
TEST_F(UnattendedRunTest, TheRunsQuestionsAreSaidBeforeTheirBoxes)
{
    struct Case
    {
        const char* name;
        std::function<std::string()> project;
        std::vector<std::string> args;
        std::string box;   // its caption
        std::string said;  // on the error output when it is shown
        bool skipPrompts = false;  // answer the record prompts with "S&kip record"
    };
    const Case cases[] = {
        {"every record skipped, its key already in the table",
         [&] { return projectFor(writeInput("people.csv", "ID,NAME\n1,Ada\n")); }, {"-i", "-c"},
         "Partial import", "quarnello: 0 of 1 records imported. Do you wish to commit?\n", true},
        {"every record imported, without -c",
         [&] { return projectFor(writeInput("people.csv", "ID,NAME\n2,Brian\n3,Cleo\n")); },
         {"-i"}, "Import complete", "quarnello: All 2 records imported. Do you wish to commit?\n"},
        {"a reading that stopped early",
         [&] { return projectFor(writeInput("people.csv", "ID,NAME\n2,Brian\n3,Cl\xFF" "eo\n")); },
         {"-i", "-c"}, "Partial import",
         "quarnello: The input file was not read to its end: The byte at offset 20 (in data "
         "record 2 of the file) is not text in the character set UTF-8. 1 records imported. "
         "Do you wish to commit?\n"},
        {"a mapped table without mapped columns",
         [&] {
             return writeProject({{"input_file", writeInput("people.csv", cleanCsv)}, {"link", "0"}},
                                 {{"ID", ""}, {"NAME", ""}});
         },
         {"-i", "-c"}, "Warning",
         "quarnello: Input node: people is mapped to database table: PEOPLE but no columns are "
         "mapped.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto run = startOverOneOldRow(c.project(), c.args, {c.box, "Warning"}, c.skipPrompts);
        EXPECT_EQ(1, run->wait()) << run->output();
        ASSERT_TRUE(run->saw(c.box)) << run->output();
        EXPECT_NE(std::string::npos, run->outputWhenSeen(c.box).find(c.said))
            << "when \"" << c.box << "\" was shown: " << run->outputWhenSeen(c.box);
        EXPECT_EQ((std::vector<std::string>{"1|Old"}), idsAndNames());
    }
}

// A NUMERIC column that keeps fewer places than the file gives warns on the error output
// before its box, naming the column's type and the value stored; a number that would be
// stored as zero is asked about, said there too. The value warned about is stored
// rounded once the user has seen it, and the run commits at the user's word.
TEST_F(UnattendedRunTest, ScaledDecimalsLostAreSaidBeforeTheirBox)
{
    ddl({"alter table people add amount numeric(18,2)"});
    const std::string project = projectFor(
        writeInput("people.csv", "ID,NAME,AMOUNT\n2,Brian,123.4567\n3,Cleo,0.0049\n"),
        {{"ID", "ID", true}, {"NAME", "NAME"}, {"AMOUNT", "AMOUNT"}});
    const auto run = startOverOneOldRow(project, {"-i", "-c"}, {"quarnello"}, true);
    run->typeInWindowsTitled("Partial import", "Return");
    EXPECT_EQ(1, run->wait()) << run->output();
    ASSERT_TRUE(run->saw("quarnello")) << run->output();
    EXPECT_NE(std::string::npos,
              run->outputWhenSeen("quarnello")
                  .find("quarnello: Decimal digits lost Converting value 123.4567 for column "
                        "AMOUNT to NUMERIC(18,2) is causing loss of information as only 123.46 "
                        "will be stored in the database\n"))
        << run->outputWhenSeen("quarnello");
    ASSERT_TRUE(run->saw("Warning")) << run->output();
    const std::string asked = run->outputWhenSeen("Warning");
    EXPECT_NE(std::string::npos, asked.find("Cannot convert value to target datatype: NUMERIC(18,2)."))
        << asked;
    EXPECT_EQ((std::vector<std::string>{"1|Old|<null>", "2|Brian|123.46"}),
              rows("select cast(id as varchar(9)) || '|' || name || '|' ||"
                   " coalesce(cast(amount as varchar(20)), '<null>') from people order by id"));
}

// Input that cannot be read as the project says, and a project file that cannot be
// read (a folder among them, which is there but no file): status 1, the reason on the
// error output, nothing imported, and no wait on a named pipe. A Windows-1250 file
// under the database's spelling of its character set imports its own letters.
// On a display of the test's own, where no other test's keys close its boxes unseen.
TEST_F(UnattendedRunTest, UnreadableInputOrProjectEndsWithOneAndSaysWhy)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    const OwnDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    testing_support::NamedPipe pipe(dir + "/pipe.csv");
    const std::string cp1250 = writeInput("people.csv", "ID,NAME\n1,\x8A\x9A\xE8\xF8\n");
    struct Case
    {
        const char* name;
        std::function<std::string()> project;
        int status;
        std::string said;  // on the error output
        std::vector<std::string> rows;
        std::string box = "Error";  // the box that shows the failure
    };
    const Case cases[] = {
        {"Windows-1250 under its database name",
         [&] { return writeProject({{"input_file", cp1250}, {"file_charset", "WIN1250"}}, defaultColumns()); },
         0, "", {"1|Šščř"}},
        {"a character set no converter knows",
         [&] { return writeProject({{"input_file", cp1250}, {"file_charset", "WIN9999"}}, defaultColumns()); },
         1, "\"WIN9999\" is not known", {}},
        {"a named pipe as input", [&] { return projectFor(pipe.path()); }, 1,
         "\"" + pipe.path() + "\" is not a regular file", {}},
        // The program's own box, and not the toolkit's beside it.
        {"an input file that is not there", [&] { return projectFor(dir + "/gone.csv"); }, 1,
         "Cannot read input file The input file \"" + dir
             + "/gone.csv\" cannot be read: No such file or directory",
         {}, "File error"},
        {"an input file that cannot be opened",
         [&] { return projectFor(writeInput("people.csv", cleanCsv) + "/below"); }, 1,
         "Cannot read input file The input file \"" + dir
             + "/people.csv/below\" cannot be read: Not a directory",
         {}, "File error"},
        {"a project file that is not well-formed",
         [&] { return writeInput("broken.dip", "<?xml version=\"1.0\"?>\n<root>\n<wizard>\n</root>\n"); },
         1, "the project file cannot be read: The XML file", {}},
        // It once ended as a project not found, with the 255 of a wrong command line.
        {"a folder as the project", [&] { return dir; }, 1,
         "the project file cannot be read: \"" + dir + "\" is a folder, not a project file", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people"});
        ProgramRun run({"-p", c.project(), "-i", "-c"}, home, display.forTheProgram());
        run.closeWindowsTitled({"Error", "File error", "Quarnello Error"});
        run.closeMainWindowWhenIdle();
        EXPECT_EQ(c.status, run.wait(60)) << run.output();
        EXPECT_NE(std::string::npos, run.output().find(c.said)) << run.output();
        EXPECT_FALSE(run.saw("Quarnello Error")) << "the toolkit's own box";
        if (c.status != 0)
        {
            EXPECT_NE(std::string::npos, run.output().find("nothing imported")) << run.output();
            EXPECT_TRUE(run.saw(c.box));
            // Before the box: a run ended by "timeout" while it waits still tells why.
            EXPECT_NE(std::string::npos, run.outputWhenSeen(c.box).find(c.said))
                << run.outputWhenSeen(c.box);
            // The last line, the verdict, names the reason too.
            const std::string& out = run.output();
            const size_t verdict = out.rfind("quarnello: ");
            ASSERT_NE(std::string::npos, verdict) << out;
            EXPECT_NE(std::string::npos, out.find(c.said, verdict)) << out;
        }
        EXPECT_EQ(c.rows, rows("select cast(id as varchar(9)), name from people order by id"));
    }
    EXPECT_FALSE(pipe.wasOpened()) << "the program opened the pipe";
}

// A run started in a folder that has been removed since (from a shell still sitting in
// it) needs no working folder for a project whose paths are absolute: it imports and
// ends with 0, with no box about the folder for a script to wait on.
TEST_F(UnattendedRunTest, ARunStartedInARemovedFolderImports)
{
    const std::string project = projectFor(writeInput("people.csv", cleanCsv));
    const std::string gone = dir + "/gone";
    std::filesystem::create_directories(gone);
    // As a shell that still sits in a folder removed under it.
    ProgramRun run({"-p", project, "-i", "-c"}, home, [&gone] {
        if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0)
            _exit(127);
    });
    // A box is answered, so that a failing run ends rather than waits.
    run.closeWindowsTitled({"Error", "Quarnello Error"});
    EXPECT_EQ(0, run.wait()) << run.output();
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_FALSE(run.saw("Quarnello Error")) << run.output();
    EXPECT_FALSE(run.saw("Error")) << run.output();
    EXPECT_EQ((std::vector<std::string>{"1|Ada", "2|Brian", "3|Cleo"}),
              rows("select cast(id as varchar(9)), name from people order by id"));
}

// SIGTERM (a service stop, "timeout"), SIGINT (Ctrl-C) and SIGHUP (the terminal
// closes) end the program in order whatever it is waiting on: the run in progress is
// rolled back, the status is 128 + the signal's number, and stderr says why.
TEST_F(UnattendedRunTest, SignalsEndTheRunRolledBack)
{
    struct Case
    {
        const char* name;
        std::function<std::string()> project;
        std::string shownTitle;  // the signal comes while this window is open
        int signal;
        bool runOpen;  // the run's transaction is open at that moment
    };
    const std::string badRecord = "ID,NAME\n1,Ada\nx,Brian\n3,Cleo\n";
    const Case cases[] = {
        {"the record prompt, SIGTERM",
         [&] { return projectFor(writeInput("people.csv", badRecord)); }, "Warning", SIGTERM, true},
        {"the record prompt, SIGINT",
         [&] { return projectFor(writeInput("people.csv", badRecord)); }, "Warning", SIGINT, true},
        {"a message box of the run",
         [&] { return projectFor(writeInput("people.csv", cleanCsv), {}); }, "Warning", SIGINT,
         true},
        {"a message box before the run",
         [&] {
             return projectFor(writeInput("people.csv", cleanCsv),
                               {{"ID", "ID", true}, {"NAME", "NAME"}, {"AGE", "FULLNAME"}});
         },
         "Input structure changed", SIGTERM, false},
        {"rows being written",
         [&] { return manyRowsProject(400000); },
         "Importing records...", SIGTERM, true},
        {"rows being written, SIGHUP",
         [&] { return manyRowsProject(400000); },
         "Importing records...", SIGHUP, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramRun run({"-p", c.project(), "-i", "-c"}, home);
        run.signalWhenShown(c.shownTitle, c.signal);
        EXPECT_EQ(128 + c.signal, run.wait(20)) << run.output();
        const std::string said = std::string("quarnello: ended by ")
            + (c.signal == SIGTERM ? "SIGTERM" : c.signal == SIGINT ? "SIGINT" : "SIGHUP")
            + (c.runOpen ? "; the run in progress was rolled back" : "");
        EXPECT_NE(std::string::npos, run.output().find(said)) << run.output();
        EXPECT_TRUE(rows("select cast(id as varchar(9)) from people").empty())
            << "nothing is committed";
    }
}

// Started with nohup, the program is to outlive its terminal: a SIGHUP is ignored, and
// the run goes on to its commit.
TEST_F(UnattendedRunTest, UnderNohupTheEndOfTheTerminalIsIgnored)
{
    ProgramRun run({"-p", manyRowsProject(200000), "-i", "-c"}, home,
                   [] { signal(SIGHUP, SIG_IGN); });
    run.signalWhenShown("Importing records...", SIGHUP, 300);
    EXPECT_EQ(0, run.wait(60)) << run.output();
    EXPECT_EQ(std::string::npos, run.output().find("SIGHUP")) << run.output();
    EXPECT_EQ(std::vector<std::string>{"200000"},
              rows("select cast(count(*) as varchar(9)) from people"));
}

// coreutils timeout, as the manual advises, sends its signal to the program and then to
// its own process group: two signals microseconds apart, which are one request. The
// run is rolled back in order every time, never ended at once as by a user who insists.
// Whether the two arrive as one depends on timing, so they are also sent a little apart.
TEST_F(UnattendedRunTest, TimeoutMidImportEndsTheRunInOrder)
{
    const std::string project = manyRowsProject(300000);
    struct Case
    {
        const char* name;
        std::vector<std::string> wrapper;
        int signals;  // sent by the test, 2 ms apart
    };
    const Case cases[] = {
        {"timeout --preserve-status", {"timeout", "--preserve-status", "-s", "TERM", "1h"}, 1},
        {"two signals 2 ms apart", {}, 2},
    };
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(200, 1500);
    for (const Case& c : cases)
    {
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(i + 1));
            ProgramRun run({"-p", project, "-i", "-c"}, home, {}, c.wrapper);
            // What timeout does when its time is up, it does when it is signalled itself.
            run.signalWhenShown("Importing records...", SIGTERM, delayMs(random), c.signals, 2);
            EXPECT_EQ(128 + SIGTERM, run.wait(30)) << run.output();
            EXPECT_NE(std::string::npos,
                      run.output().find("quarnello: ended by SIGTERM; the run in progress was "
                                        "rolled back, nothing of it committed"))
                << run.output();
            EXPECT_EQ(std::string::npos, run.output().find("second signal")) << run.output();
            EXPECT_TRUE(rows("select cast(id as varchar(9)) from people").empty())
                << "nothing is committed";
        }
    }
}

namespace
{
// A database server on loopback that takes connections and never answers: an attach
// to it waits for ever inside the client library, where no event loop runs.
class SilentServer
{
public:
    SilentServer()
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0
            && listen(listener, 4) == 0
            && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            serverName = "127.0.0.1/" + std::to_string(ntohs(address.sin_port));
    }
    ~SilentServer()
    {
        for (const int connection : taken)
            close(connection);
        if (listener >= 0)
            close(listener);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool ok() const { return !serverName.empty(); }
    // "127.0.0.1/<port>", for a project's server.
    const std::string& name() const { return serverName; }
    // Waits for a connection and takes it, without a word; false when none came within
    // 30 seconds.
    bool takeConnection()
    {
        pollfd waiting = {listener, POLLIN, 0};
        if (poll(&waiting, 1, 30000) != 1)
            return false;
        const int connection = accept(listener, nullptr, nullptr);
        if (connection >= 0)
            taken.push_back(connection);
        return connection >= 0;
    }
    // Whether a connection waits to be taken.
    bool knocked() const
    {
        pollfd waiting = {listener, POLLIN, 0};
        return poll(&waiting, 1, 0) == 1;
    }

private:
    int listener = -1;
    std::string serverName;
    std::vector<int> taken;
};
} // namespace

// A server that takes the connection and never answers: the attach waits for ever
// inside the client library, where no event loop runs. Nothing is at stake while the
// program connects, so a signal then ends it at once instead of being kept for a loop
// that never comes.
TEST_F(UnattendedRunTest, ASignalWhileConnectingEndsTheProgram)
{
    SilentServer silent;
    ASSERT_TRUE(silent.ok());
    const std::string& server = silent.name();

    struct Case
    {
        const char* name;
        int signal;
        bool beforeAttach;  // sent as soon as the program catches it, long before its attach
    };
    const Case cases[] = {
        {"SIGTERM while connecting", SIGTERM, false},
        {"SIGINT while connecting", SIGINT, false},
        {"SIGTERM before the attach begins", SIGTERM, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramRun run({"-p",
                        writeProject({{"input_file", writeInput("people.csv", cleanCsv)},
                                      {"server", server}},
                                     defaultColumns()),
                        "-i", "-c"},
                       home);
        if (c.beforeAttach)
        {
            for (int round = 0; round < 30000 && !run.catches(c.signal); ++round)
                usleep(1000);
            ASSERT_TRUE(run.catches(c.signal)) << "the program never caught the signal";
        }
        else
        {
            ASSERT_TRUE(silent.takeConnection()) << "the program never connected";
        }
        run.sendSignal(c.signal);
        EXPECT_EQ(128 + c.signal, run.wait(15)) << run.output();
        EXPECT_NE(std::string::npos,
                  run.output().find(std::string("quarnello: ended by ")
                                    + (c.signal == SIGTERM ? "SIGTERM" : "SIGINT")
                                    + " while connecting to the database"))
            << run.output();
        if (c.beforeAttach)
        {
            EXPECT_FALSE(silent.knocked()) << "an attach began after the signal";
        }
    }
}

// A signal that comes while the program's libraries initialise, before its main runs (a
// service stopped as it starts, a "timeout" that is up at once), ends it by the signal's
// rule all the same: 128 + the signal's number, the line, nothing committed. Not by the
// signal's default action without a word, nor dropped when whoever started the program
// ignores it (a script's background job ignores SIGINT), the run then committing; a
// SIGHUP ignored under nohup stays ignored. The help, which needs no window, ends so too.
TEST_F(UnattendedRunTest, ASignalWhileTheLibrariesLoadEndsByItsRule)
{
    const struct
    {
        const char* name;
        int signal;
        int ignoredAtStart;  // 0: none
        bool help;           // -h instead of a run
        int status;
        const char* said;    // nullptr: no line
    } cases[] = {
        {"SIGTERM", SIGTERM, 0, false, 128 + SIGTERM, "quarnello: ended by SIGTERM"},
        {"SIGINT to a background job", SIGINT, SIGINT, false, 128 + SIGINT, "quarnello: ended by SIGINT"},
        {"SIGHUP", SIGHUP, 0, false, 128 + SIGHUP, "quarnello: ended by SIGHUP"},
        {"SIGHUP under nohup", SIGHUP, SIGHUP, false, 0, nullptr},
        {"SIGTERM to the help", SIGTERM, 0, true, 128 + SIGTERM, "quarnello: ended by SIGTERM"},
    };
    const std::string project = projectFor(writeInput("people.csv", cleanCsv));
    const std::string library = besideTheTests("libsignal_while_loading.so");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people"});
        const std::vector<std::string> args = c.help ? std::vector<std::string>{"-h"}
                                                     : std::vector<std::string>{"-p", project, "-i", "-c"};
        ProgramRun run(args, home, [&] {
            ProgramRun::preload(library);
            setenv("SIGNAL_WHILE_LOADING", std::to_string(c.signal).c_str(), 1);
            if (c.ignoredAtStart)
                signal(c.ignoredAtStart, SIG_IGN);
        });
        EXPECT_EQ(c.status, run.wait(30)) << run.output();
        if (c.said)
            EXPECT_NE(std::string::npos, run.output().find(c.said)) << run.output();
        else
            EXPECT_EQ(std::string::npos, run.output().find("quarnello: ended by")) << run.output();
        EXPECT_EQ(c.status == 0 ? 3u : 0u, rows("select cast(id as varchar(9)) from people").size())
            << "committed only when the signal is ignored";
    }
}

// The toolkit takes a while to start (here, for ever: the display takes the connection
// and never answers); a signal sent meanwhile must not be lost, so the handlers are in
// place before the program first knocks at its display, and so is the time limit.
TEST_F(UnattendedRunTest, TheSignalHandlersAreInPlaceBeforeTheToolkitStarts)
{
    const int display = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(display, 0);
    int number = 0;
    for (number = 600 + getpid() % 300; number < 1000; ++number)
    {
        // The abstract name that X clients on Linux try first for display :number.
        const std::string name = std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::copy(name.begin(), name.end(), address.sun_path);
        if (bind(display, reinterpret_cast<sockaddr*>(&address),
                 socklen_t(offsetof(sockaddr_un, sun_path) + name.size())) == 0)
            break;
    }
    ASSERT_EQ(0, listen(display, 4));
    const std::string ownDisplay = std::getenv("DISPLAY");
    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    ProgramRun run({"-p", projectFor(writeInput("people.csv", cleanCsv)), "-i", "-c"}, home);
    setenv("DISPLAY", ownDisplay.c_str(), 1);

    pollfd knocking = {display, POLLIN, 0};
    ASSERT_EQ(1, poll(&knocking, 1, 30000)) << "the program never knocked at its display";
    const int connection = accept(display, nullptr, nullptr);
    EXPECT_TRUE(run.catches(SIGINT));
    EXPECT_TRUE(run.catches(SIGTERM));
    // Nothing of the program acts on the signal while its display does not answer; the
    // time limit ends it all the same.
    run.sendSignal(SIGTERM);
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(128 + SIGTERM, run.wait(30)) << run.output();
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(13));
    EXPECT_NE(std::string::npos,
              run.output().find("quarnello: ended by SIGTERM; the program had not ended in order "
                                "within 10 seconds"))
        << run.output();
    close(connection);
    close(display);
}

namespace
{
// The threads of process pid that let through one of SIGTERM, SIGINT and SIGHUP (not
// blocked), by thread id and name.
std::vector<std::string> threadsLettingSignalsThrough(pid_t pid)
{
    const unsigned long long ours = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGHUP - 1));
    std::vector<std::string> through;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error))
    {
        std::ifstream status(task.path() / "status");
        std::string line, name;
        while (std::getline(status, line))
        {
            if (line.compare(0, 5, "Name:") == 0)
                name = line.substr(6);
            else if (line.compare(0, 7, "SigBlk:") == 0
                     && (std::stoull(line.substr(7), nullptr, 16) & ours) != ours)
                through.push_back(task.path().filename().string() + " " + name);
        }
    }
    return through;
}
} // namespace

// The signals are taken by one thread of the program's own as they arrive: every other
// thread blocks them, those that the toolkit and the client library start included
// (the engine's, once it has attached), so that the kernel never hands one to a thread
// held in a call that nothing interrupts, nor to the client library's own handlers.
TEST_F(UnattendedRunTest, OneThreadOfItsOwnTakesTheSignals)
{
    ProgramRun run({"-p", projectFor(writeInput("people.csv", cleanCsv)), "-i"}, home);
    run.actWhenShown("Import complete", 0, [&run] {
        const std::vector<std::string> through = threadsLettingSignalsThrough(run.processId());
        std::string names;
        for (const std::string& thread : through)
            names += "\n  " + thread;
        EXPECT_EQ(1u, through.size()) << "threads that let the signals through:" << names;
        run.sendSignal(SIGTERM);
    });
    EXPECT_EQ(128 + SIGTERM, run.wait(30)) << run.output();
    EXPECT_TRUE(run.saw("Import complete"));
    EXPECT_NE(std::string::npos, run.output().find("quarnello: ended by SIGTERM")) << run.output();
}

// Once the run is committed, a signal no longer means "nothing committed" (130 or 143,
// which a script may answer by running the import again): the program ends with the
// run's own status and says that the run had been committed.
TEST_F(UnattendedRunTest, ASignalAfterTheCommitKeepsTheRunsStatus)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;  // without -c: the commit question is answered
        int status;
        std::vector<std::string> rows;  // of PEOPLE afterwards (ID 1 starts as 'Old')
        int signals = 1;                // sent 10 ms apart, as "timeout" may
    };
    const Case cases[] = {
        {"every record written", {"-i", "-u"}, 0, {"1|Ada", "2|Brian", "3|Cleo"}},
        {"records an update did not find", {"-u"}, 1, {"1|Ada"}},
        // The second one used to end the program with 143 "at once".
        {"two signals 10 ms apart", {"-i", "-u"}, 0, {"1|Ada", "2|Brian", "3|Cleo"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people", "insert into people (id, name) values (1, 'Old')"});
        std::vector<std::string> args = {"-p", projectFor(writeInput("people.csv", cleanCsv))};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun run(args, home);
        run.typeInWindowsTitled("Warning", "alt+k");
        run.typeInWindowsTitled("Import complete", "Return");
        run.signalWhenIdle(SIGTERM, c.signals);
        EXPECT_EQ(c.status, run.wait(60)) << run.output();
        EXPECT_TRUE(run.saw("Import complete"));
        EXPECT_NE(std::string::npos,
                  run.output().find("quarnello: ended by SIGTERM after a run had been committed"))
            << run.output();
        EXPECT_EQ(c.rows, idsAndNames());
    }
}

// A session goes on after its run, from the window: what it committed stays true of
// it. A comparison writes nothing and takes nothing away from the run's commit; an
// import committed from the window does not change the status closing the window
// gives (1 after a run that left records unwritten). A signal then ends the program
// with that status and says that a run had been committed, never with the 143 that
// tells a script nothing was.
TEST_F(UnattendedRunTest, ASignalLaterInTheSessionEndsWithTheStatusTheCloseGives)
{
    struct Case
    {
        const char* name;
        bool oldRow;  // PEOPLE holds ID 1 as 'Old' before the run; otherwise it is empty
        std::vector<std::string> args;
        std::map<std::string, std::string> keys;  // by window title
        std::string runFromTheWindow;             // keys typed into the import options
        std::string signalWhenShown;              // the signal comes while it shows; "": idle
        int status;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a comparison after the committed run", false,
         {"-i"}, {{"Import complete", "Return"}}, "alt+o alt+s", "Compare data", 0,
         {"1|Ada", "2|Brian", "3|Cleo"}},
        {"an import from the window after a run that left records unwritten", true,
         {"-u"},
         {{"Warning", "alt+k"}, {"Import complete", "Return"}, {"Partial import", "Return"}},
         "alt+s", "", 1, {"1|Ada", "2|Brian", "3|Cleo"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people"});
        if (c.oldRow)
            ddl({"insert into people (id, name) values (1, 'Old')"});
        std::vector<std::string> args = {"-p", projectFor(writeInput("people.csv", cleanCsv))};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun run(args, home);
        for (const auto& [title, keys] : c.keys)
            run.typeInWindowsTitled(title, keys);
        run.typeInMainWindowWhenIdle("alt+p r");
        run.typeInWindowsTitled("Data import", c.runFromTheWindow);
        if (c.signalWhenShown.empty())
            run.signalWhenIdle(SIGTERM);
        else
            run.signalWhenShown(c.signalWhenShown, SIGTERM, 500);
        EXPECT_EQ(c.status, run.wait(60)) << run.output();
        EXPECT_TRUE(run.saw("Data import"));
        EXPECT_NE(std::string::npos,
                  run.output().find("quarnello: ended by SIGTERM after a run had been committed\n"))
            << run.output();
        EXPECT_EQ(c.rows, idsAndNames());
    }
}

namespace
{
// A trigger that makes the given statement on PEOPLE run for 30 seconds where the row
// matches condition.
std::string slowTrigger(const std::string& name, const std::string& when, const std::string& condition)
{
    return "create trigger " + name + " for people " + when + " as "
           "declare started timestamp; "
           "begin "
           "  if (" + condition + ") then "
           "  begin "
           "    started = cast('now' as timestamp); "
           "    while (datediff(second from started to cast('now' as timestamp)) < 30) do "
           "      started = started; "
           "  end "
           "end";
}
} // namespace

void UnattendedRunTest::forEachLongStatementOfTheRun(const std::function<void()>& session)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> ddl;
        std::string held;  // statements a second connection runs and holds uncommitted
    };
    const Case cases[] = {
        {"a trigger that runs for 30 seconds", {slowTrigger("people_slow", "before insert", "new.id = 2")}, ""},
        {"a wait on a row another transaction holds", {},
         "insert into people (id, name) values (2, 'Held');"},
    };
    // The embedded engines of the processes started from here (the program, isql-fb)
    // share a database file in SuperClassic. The test process read its configuration
    // long before and keeps it.
    const testing_support::FirebirdRoot shared("ServerMode = SuperClassic\n");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people"});
        if (!c.ddl.empty())
            ddl(c.ddl);
        {
            std::unique_ptr<LockHolder> holder;
            if (!c.held.empty())
                holder = std::make_unique<LockHolder>(database, c.held, dir);
            session();
        }
        EXPECT_EQ("", validationFindings());
        EXPECT_TRUE(rows("select cast(id as varchar(9)) from people").empty())
            << "nothing is committed";
        if (!c.ddl.empty())
            ddl({"drop trigger people_slow"});
    }
}

// A statement that does not return for a long time (a trigger that runs for 30 seconds,
// a wait on a row that another transaction holds, which may never end) is cancelled by
// the first signal: the run is rolled back and the program ends with 128 + the signal's
// number at once, not when the statement would have returned.
TEST_F(UnattendedRunTest, ASignalCancelsALongStatement)
{
    forEachLongStatementOfTheRun([this] {
        ProgramRun run({"-p", projectFor(writeInput("people.csv", cleanCsv)), "-i", "-c"}, home);
        // Record 1 is written and shown; the statement of record 2 does not return, and
        // has run for a while when the signal comes (a signal before it began would keep
        // it from beginning).
        run.signalWhenShown("Importing records...", SIGTERM, 2000);
        EXPECT_EQ(128 + SIGTERM, run.wait(20)) << run.output();
        EXPECT_NE(std::string::npos,
                  run.output().find("quarnello: ended by SIGTERM; the run in progress was "
                                    "rolled back, nothing of it committed (the signal "
                                    "cancelled the database call under way)"))
            << run.output();
        for (const char* blame : {"Record cannot be imported", "operation was cancelled"})
            EXPECT_EQ(std::string::npos, run.output().find(blame))
                << "neither the record nor the database is to blame: " << run.output();
    });
}

// A commit that takes a while (a trigger on the commit of the transaction that wrote
// the rows): a signal that comes while it runs, even a second one, waits for its
// answer; once committed, the run keeps its status. When the commit does not answer
// within the time limit, the program ends anyway with a status of its own, which says
// that it cannot tell whether the run was committed.
TEST_F(UnattendedRunTest, ASignalDuringTheCommitWaitsForItsAnswer)
{
    struct Case
    {
        const char* name;
        int commitSeconds;
        int status;
        std::string said;
        bool committed;
    };
    const Case cases[] = {
        {"a commit of 5 seconds", 5, 0,
         "quarnello: ended by SIGTERM after a run had been committed", true},
        {"a commit that outlasts the time limit", 40, 3,
         "quarnello: ended by SIGTERM while the run was being committed; the commit had not "
         "answered within 10 seconds, so whether the run was committed is unknown",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people"});
        ddl(testing_support::slowCommitTriggers("people", c.commitSeconds));
        ProgramRun run({"-p", projectFor(writeInput("people.csv", cleanCsv)), "-i"}, home);
        // The commit begins as the question is answered; both signals come during it,
        // the second no longer a repeat of the first.
        run.typeInWindowsTitled("Import complete", "Return");
        actWhenAnswered(run, "Import complete", 500, [&run] {
            run.sendSignal(SIGTERM);
            usleep(1200 * 1000);
            run.sendSignal(SIGTERM);
        });
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(c.status, run.wait(60)) << run.output();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20))
            << "the program did not end within the time limit";
        EXPECT_NE(std::string::npos, run.output().find(c.said)) << run.output();
        EXPECT_NE(std::string::npos, run.output().find("SIGTERM again; waiting for the commit"))
            << run.output();
        ddl({"drop trigger slow_commit", "drop trigger people_mark"});
        EXPECT_EQ(c.committed ? 3u : 0u, rows("select cast(id as varchar(9)) from people").size());
    }
}

namespace
{
// A moment of a session at which its display goes: while the run writes its rows, or
// once a run has been committed (Yes to the question) and the window waits.
struct DisplayLossCase
{
    const char* name;
    bool whileWriting;  // otherwise once the committed run's window is idle
    int status;
    std::string said;  // what the line says after what ended the program
    size_t rows;
};

// A session of the program, with the case's project, on an X server of its own whose
// process group the program shares when signalled is not 0; the display goes at the
// case's moment, by signalled sent to the group or by the server's end alone. Checks
// what the database holds afterwards; what the program said and its status.
UnattendedRunTest::SessionEnd UnattendedRunTest::loseTheDisplay(const std::vector<std::string>& args,
                                                              int signalled,
                                                              const LossArrangement& arrange,
                                                              const std::function<void()>& beforeStart)
{
    SessionEnd end;
    PrivateXServer display(1280, 1024, signalled != 0);
    if (!display.ok())
    {
        ADD_FAILURE() << "Xvfb did not start";
        return end;
    }
    end.display = display.display();
    const WatchedDisplay watched(display.display());
    const pid_t group = display.processGroup();
    ProgramRun run(args, home, [group, beforeStart] {
        if (group > 0)
            setpgid(0, group);
        if (beforeStart)
            beforeStart();
    });
    std::chrono::steady_clock::time_point lostAt{};
    arrange(run, [&] {
        lostAt = std::chrono::steady_clock::now();
        run.displayEnds();
        if (signalled != 0)
            kill(-group, signalled);
        else
            display.end();
    });
    // Long enough for a program that notices the loss only once its database call
    // has returned.
    end.status = run.wait(90);
    if (lostAt != std::chrono::steady_clock::time_point{})
        end.afterTheLoss = std::chrono::steady_clock::now() - lostAt;
    else
        ADD_FAILURE() << "the display never went";
    end.output = run.output();
    end.titles = run.titles();
    return end;
}

UnattendedRunTest::SessionEnd UnattendedRunTest::runUntilTheDisplayGoes(const DisplayLossCase& c,
                                                                       int signalled)
{
    ddl({"delete from people"});
    // Without -c the question is asked, and the window stays once it is answered.
    const std::vector<std::string> args = c.whileWriting
        ? std::vector<std::string>{"-p", manyRowsProject(300000), "-i", "-c"}
        : std::vector<std::string>{"-p", projectFor(writeInput("people.csv", cleanCsv)), "-i"};
    const SessionEnd end = loseTheDisplay(args, signalled, [&c](ProgramRun& run, const std::function<void()>& goes) {
        if (c.whileWriting)
            run.actWhenShown("Importing records...", 1000, goes);
        else
        {
            run.typeInWindowsTitled("Import complete", "Return");
            run.actWhenIdle(goes);
        }
    });
    EXPECT_TRUE(end.saw(c.whileWriting ? "Importing records..." : "Import complete"));
    EXPECT_EQ("", validationFindings());
    EXPECT_EQ(c.rows, rows("select cast(id as varchar(9)) from people").size());
    return end;
}
} // namespace

// Under xvfb-run the program and its display share one process group, and a supervisor
// that stops the group ends both at once. The display that goes with the signal changes
// nothing: the work in progress is rolled back in order, and the status and the line
// are the signal's.
TEST_F(UnattendedRunTest, ASignalToTheGroupThatHoldsTheDisplayEndsByTheSignalsRule)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    ASSERT_TRUE(testing_support::programOnPath("gfix", "firebird3.0-utils"));
    const DisplayLossCase cases[] = {
        {"rows being written", true, 128 + SIGTERM,
         "; the run in progress was rolled back, nothing of it committed\n", 0},
        {"a committed run, the window idle", false, 0, " after a run had been committed\n", 3},
    };
    for (const DisplayLossCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SessionEnd end = runUntilTheDisplayGoes(c, SIGTERM);
        EXPECT_EQ(c.status, end.status) << end.output;
        EXPECT_NE(std::string::npos, end.output.find("quarnello: ended by SIGTERM" + c.said))
            << end.output;
    }
}

// The same while the program connects to a server that never answers: nothing is at
// stake then, and the program ends at once, by the signal's rule, although the X
// server of the group may hang up before the program's own handler has run. The group
// is signalled 0 to 50 ms after the server took the connection, with each of the
// three signals. The X server's end alone, for contrast, is told as the loss.
TEST_F(UnattendedRunTest, ASignalToTheGroupThatHoldsTheDisplayWhileConnectingEndsByTheSignalsRule)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    SilentServer silent;
    ASSERT_TRUE(silent.ok());
    const std::string project = writeProject(
        {{"input_file", writeInput("people.csv", cleanCsv)}, {"server", silent.name()}},
        defaultColumns());
    const std::map<int, std::string> names = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    const int rounds = 20;
    for (int round = 0; round < rounds + 2; ++round)
    {
        // The last two: the X server ends alone.
        const int signal = round < rounds ? signals[round % 3] : 0;
        const int delayMs = round < rounds ? round * 50 / (rounds - 1) : 0;
        SCOPED_TRACE((signal ? names.at(signal) : std::string("the X server's end")) + " "
                     + std::to_string(delayMs) + " ms after the attach began");
        const SessionEnd end = loseTheDisplay(
            {"-p", project, "-i", "-c"}, signal,
            [&](ProgramRun&, const std::function<void()>& goes) {
                EXPECT_TRUE(silent.takeConnection()) << "the program never connected";
                usleep(delayMs * 1000);
                goes();
            });
        const std::string cause
            = signal ? names.at(signal) : "the loss of the display " + end.display;
        EXPECT_EQ(signal ? 128 + signal : 1, end.status) << end.told();
        EXPECT_NE(std::string::npos,
                  end.output.find("quarnello: ended by " + cause
                                  + " while connecting to the database\n"))
            << end.told();
        // The manual's time limit, and a second to write the line.
        EXPECT_LT(end.afterTheLoss, std::chrono::seconds(SignalShutdown::endLimitSeconds + 1))
            << end.told();
    }
}

namespace
{
// Sessions in which an engine call holds the program's GUI thread for 2 seconds in an
// uninterruptible wait (a detach or a commit under load), and the group of the X server
// and the program is signalled 0.3 to 0.6 seconds into it.
struct HeldCallCase
{
    const char* name;
    const char* call;  // "detach": Database > Refresh once the run's question is answered;
                       // "commit": the run's own commit
    bool committed;    // Yes to the run's question; otherwise it is closed (No)
    std::vector<int> signals;  // one session each
};

// A test's name shows its case.
void PrintTo(const HeldCallCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string signalName(int signal)
{
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
}

// The window of the program whose title is title (or ends with it), or 0.
unsigned long windowOf(ProgramRun& run, _XDisplay* display, const std::string& title,
                       bool titleEnds = false)
{
    for (const testing_support::TopLevelWindow& w :
         testing_support::topLevelWindowsOf(display, run.processId()))
    {
        const size_t at = w.title.size() >= title.size() ? w.title.size() - title.size() : 0;
        if (titleEnds ? w.title.compare(at, std::string::npos, title) == 0 : w.title == title)
            return w.id;
    }
    return 0;
}

using testing_support::waitFor;
} // namespace

class SignalWhileHeldTest : public UnattendedRunTest,
                            public testing::WithParamInterface<HeldCallCase>
{
};

// A signal is the program's from the moment it arrives, whatever the program's GUI
// thread is doing then. Here that thread waits in an engine call that nothing
// interrupts (a detach or a commit under load, stood in for) while the program and its
// X server are signalled as one group: the display goes at once, while the program's
// thread comes back from the call only seconds later. The end is the signal's all the
// same: 128 + its number while nothing was committed, or the status of the committed run
// (0), with the signal's line.
TEST_P(SignalWhileHeldTest, ASignalToTheGroupEndsByItsRule)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    const HeldCallCase& c = GetParam();
    const bool detach = std::string(c.call) == "detach";
    const std::string project = projectFor(writeInput("people.csv", cleanCsv));
    const std::string arm = dir + "/arm";
    const std::string mark = dir + "/held";
    const auto exists = [](const std::string& path) { return std::filesystem::exists(path); };
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(300, 600);
    for (size_t round = 0; round < c.signals.size(); ++round)
    {
        const int signal = c.signals[round];
        const int delay = delayMs(random);
        SCOPED_TRACE("round " + std::to_string(round + 1) + ": " + signalName(signal) + " "
                     + std::to_string(delay) + " ms into the held " + c.call);
        ddl({"delete from people"});
        std::filesystem::remove(arm);
        std::filesystem::remove(mark);
        // The question is answered, or closed, once the hold is armed for the commit it
        // begins; for a detach, Database > Refresh is chosen once it is gone.
        const auto holdAndSignal = [&](ProgramRun& run, const std::function<void()>& goes) {
            run.actOnWindowWhenShown("Import complete", 0, [&, goes](_XDisplay* display,
                                                                     unsigned long question) {
                if (!display)
                    return;
                if (!detach)
                    std::ofstream{arm};
                if (c.committed)
                    EXPECT_TRUE(testing_support::typeKeys(display, question, "Return"));
                else
                    testing_support::requestClose(display, question);
                if (detach)
                {
                    EXPECT_TRUE(waitFor([&] { return !windowOf(run, display, "Import complete"); }))
                        << "the question stayed";
                    std::ofstream{arm};
                    const unsigned long main = windowOf(run, display, "Quarnello", true);
                    EXPECT_TRUE(main && testing_support::typeKeys(display, main, "alt+d r"));
                }
                if (!waitFor([&] { return exists(mark); }))
                {
                    ADD_FAILURE() << "the " << c.call << " was never held";
                    return;
                }
                usleep(delay * 1000);
                goes();
            });
        };
        const auto heldCall = [&] {
            ProgramRun::preload(besideTheTests("libheld_engine_call.so"));
            setenv("HELD_ENGINE_CALL", c.call, 1);
            setenv("HELD_ENGINE_CALL_ARM", arm.c_str(), 1);
            setenv("HELD_ENGINE_CALL_MARK", mark.c_str(), 1);
        };
        const SessionEnd end = loseTheDisplay({"-p", project, "-i"}, signal, holdAndSignal, heldCall);
        const std::string said = "quarnello: ended by " + signalName(signal)
            + (detach ? std::string(" while connecting to the database")
                          + (c.committed ? ", after a run had been committed" : "")
                      : " after a run had been committed")
            + "\n";
        EXPECT_EQ(c.committed ? 0 : 128 + signal, end.status) << end.told();
        EXPECT_NE(std::string::npos, end.output.find(said)) << end.told();
        EXPECT_EQ(c.committed ? 3u : 0u, rows("select cast(id as varchar(9)) from people").size());
    }
}

// Twenty SIGTERMs in all, in three parts that each end within a test's time.
INSTANTIATE_TEST_SUITE_P(
    HeldInTheEngine, SignalWhileHeldTest,
    testing::Values(
        HeldCallCase{"DetachSigterm1", "detach", false, std::vector<int>(7, SIGTERM)},
        HeldCallCase{"DetachSigterm2", "detach", false, std::vector<int>(7, SIGTERM)},
        HeldCallCase{"DetachSigterm3", "detach", false, std::vector<int>(6, SIGTERM)},
        HeldCallCase{"DetachSigintAndSighup", "detach", false,
                     {SIGINT, SIGHUP, SIGINT, SIGHUP, SIGINT, SIGHUP}},
        HeldCallCase{"DetachAfterACommittedRun", "detach", true, {SIGTERM, SIGINT}},
        HeldCallCase{"TheRunsCommit", "commit", true, {SIGTERM, SIGHUP}}),
    [](const testing::TestParamInfo<HeldCallCase>& info) { return std::string(info.param.name); });

// An X server that dies, a remote session that drops: the window is gone, and yet the
// program ends in order. The run in progress is rolled back and the database detached,
// the line names the lost display and says what became of the work and what had been
// committed before, and the status is 1.
TEST_F(UnattendedRunTest, ALostDisplayEndsTheProgramInOrder)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    ASSERT_TRUE(testing_support::programOnPath("gfix", "firebird3.0-utils"));
    const DisplayLossCase cases[] = {
        {"rows being written", true, 1,
         "; the run in progress was rolled back, nothing of it committed\n", 0},
        {"a committed run, the window idle", false, 1, " after a run had been committed\n", 3},
    };
    for (const DisplayLossCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SessionEnd end = runUntilTheDisplayGoes(c, 0);
        EXPECT_EQ(c.status, end.status) << end.output;
        EXPECT_NE(std::string::npos,
                  end.output.find("quarnello: ended by the loss of the display " + end.display + c.said))
            << end.output;
    }
}

namespace
{
// Lower-case letters, digits, blanks and , ' ( ) =.
std::string keysTyping(const std::string& text)
{
    static const std::map<char, std::string> named = {{' ', "space"},     {',', "comma"},
                                                      {'\'', "apostrophe"}, {'(', "shift+9"},
                                                      {')', "shift+0"},   {'=', "equal"}};
    std::string keys;
    for (const char c : text)
    {
        const auto found = named.find(c);
        keys += (keys.empty() ? "" : " ") + (found != named.end() ? found->second : std::string(1, c));
    }
    return keys;
}

void typeOnceWhenShown(ProgramRun& run, const std::string& title, int delayMs, const std::string& keys)
{
    run.actOnWindowWhenShown(title, delayMs, [keys](_XDisplay* display, unsigned long window) {
        EXPECT_TRUE(testing_support::typeKeys(display, window, keys)) << keys;
    });
}
} // namespace

// The display goes while a statement of the run does not return (a slow trigger, a
// wait on a row another connection holds): the loss is noticed at once and cancels the
// statement, as a signal does, and the run is rolled back. The program does not wait
// for the statement, which may never end.
TEST_F(UnattendedRunTest, ALostDisplayCancelsALongStatementOfTheRun)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    ASSERT_TRUE(testing_support::programOnPath("gfix", "firebird3.0-utils"));
    forEachLongStatementOfTheRun([this] {
        const SessionEnd end =
            loseTheDisplay({"-p", projectFor(writeInput("people.csv", cleanCsv)), "-i", "-c"}, 0,
                           [](ProgramRun& run, const std::function<void()>& goes) {
                               run.actWhenShown("Importing records...", 2000, goes);
                           });
        EXPECT_TRUE(end.saw("Importing records..."));
        EXPECT_EQ(1, end.status) << end.told();
        EXPECT_NE(std::string::npos,
                  end.output.find("quarnello: ended by the loss of the display " + end.display
                                  + "; the run in progress was rolled back, nothing of it committed "
                                    "(the loss of the display cancelled the database call under way)\n"))
            << end.told();
        for (const char* blame : {"Record cannot be imported", "operation was cancelled"})
            EXPECT_EQ(std::string::npos, end.output.find(blame))
                << "neither the record nor the database is to blame: " << end.told();
    });
}

// The display goes while the run's commit, which takes a while, is under way. A commit
// is never cut short, so the loss waits for its answer, as a signal does; but no
// longer than the time limit: when the commit has not answered by then, the program
// ends with the status that says whether it committed is unknown.
TEST_F(UnattendedRunTest, ALostDisplayDuringTheRunsCommitEndsWithinTheTimeLimit)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    ASSERT_TRUE(testing_support::programOnPath("gfix", "firebird3.0-utils"));
    struct Case
    {
        const char* name;
        int commitSeconds;
        int status;
        std::string said;  // after the display's name
        size_t rows;
    };
    const Case cases[] = {
        {"a commit of 5 seconds", 5, 1, " after a run had been committed\n", 3},
        {"a commit that outlasts the time limit", 40, SignalShutdown::commitOutcomeUnknownStatus,
         " while the run was being committed; the commit had not answered within 10 seconds, so "
         "whether the run was committed is unknown\n",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people"});
        ddl(testing_support::slowCommitTriggers("people", c.commitSeconds));
        // The commit begins as the question is answered.
        const SessionEnd end = loseTheDisplay(
            {"-p", projectFor(writeInput("people.csv", cleanCsv)), "-i"}, 0,
            [](ProgramRun& run, const std::function<void()>& goes) {
                run.typeInWindowsTitled("Import complete", "Return");
                actWhenAnswered(run, "Import complete", 1000, goes);
            });
        EXPECT_TRUE(end.saw("Import complete"));
        EXPECT_EQ(c.status, end.status) << end.told();
        EXPECT_NE(std::string::npos,
                  end.output.find("quarnello: ended by the loss of the display " + end.display + c.said))
            << end.told();
        EXPECT_LT(end.afterTheLoss, std::chrono::seconds(2 * SignalShutdown::endLimitSeconds))
            << "the program did not end within the time limit";
        ddl({"drop trigger slow_commit", "drop trigger people_mark"});
        EXPECT_EQ("", validationFindings());
        EXPECT_EQ(c.rows, rows("select cast(id as varchar(9)) from people").size());
    }
}

// After a committed run the session goes on from the window: a statement of the SQL
// dialog, the data comparer's write-back. The display goes while their database call
// does not return (a trigger that runs for 30 seconds): the call is cancelled and the
// changes are rolled back, never committed after the loss, and the program ends at
// once, saying that the run had been committed before.
TEST_F(UnattendedRunTest, ALostDisplayCommitsNothingOfTheWorkFromTheWindow)
{
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    ASSERT_TRUE(testing_support::programOnPath("gfix", "firebird3.0-utils"));
    struct Case
    {
        const char* name;
        std::vector<std::string> ddl;
        LossArrangement arrange;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"the SQL dialog's INSERT",
         {slowTrigger("people_slow", "before insert", "new.id = 9")},
         [](ProgramRun& run, const std::function<void()>& goes) {
             run.typeInMainWindowWhenIdle("alt+d q");
             typeOnceWhenShown(run, "Run a quick query", 500,
                               keysTyping("insert into people (id, name) values (9, 'nine')") + " alt+e");
             // Seconds after Execute: a display that went before would keep the statement
             // from beginning.
             run.actWhenShown("Run a quick query", 5000, goes);
         },
         {"1|Ada", "2|Brian", "3|Cleo"}},
        // Rows 4 and 5 are not in the input file: the comparison shows them, and the
        // write-back deletes them.
        {"the write-back's DELETE of two rows",
         {"insert into people (id, name) values (4, 'Dora')",
          "insert into people (id, name) values (5, 'Emil')",
          slowTrigger("people_slow", "before delete", "1 = 1")},
         [](ProgramRun& run, const std::function<void()>& goes) {
             run.typeInMainWindowWhenIdle("alt+p r");
             // One at a time: the options of a comparison are enabled once it is chosen.
             typeOnceWhenShown(run, "Data import", 500, "alt+o");
             typeOnceWhenShown(run, "Data import", 1200, "alt+w");
             typeOnceWhenShown(run, "Data import", 1900, "alt+s");
             // The tab of the table has the focus first, the grid next but one. Row 1 as a
             // whole, then down to row 2.
             typeOnceWhenShown(run, "Compare data", 1500, "Tab Tab shift+space shift+Down");
             typeOnceWhenShown(run, "Compare data", 3000, "alt+d");
             run.actWhenShown("Compare data", 6000, goes);
         },
         {"1|Ada", "2|Brian", "3|Cleo", "4|Dora", "5|Emil"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people"});
        ddl(c.ddl);
        const SessionEnd end = loseTheDisplay(
            {"-p", projectFor(writeInput("people.csv", cleanCsv)), "-i"}, 0,
            [&c](ProgramRun& run, const std::function<void()>& goes) {
                run.typeInWindowsTitled("Import complete", "Return");
                c.arrange(run, goes);
            });
        EXPECT_EQ(1, end.status) << end.told();
        EXPECT_NE(std::string::npos,
                  end.output.find("quarnello: ended by the loss of the display " + end.display
                                  + " after a run had been committed; the changes in progress were "
                                    "rolled back, nothing of them committed (the loss of the display "
                                    "cancelled the database call under way)\n"))
            << end.told();
        EXPECT_EQ(std::string::npos, end.output.find("Database error")) << end.told();
        ddl({"drop trigger people_slow"});
        EXPECT_EQ("", validationFindings());
        EXPECT_EQ(c.rows, idsAndNames());
    }
}

// A program started with standard descriptors closed (a job runner's "2>&-"): whatever
// it opens first must not take their numbers, or the lines it writes to its error output
// go into the connection to its display. The question answered Yes commits the run.
TEST_F(UnattendedRunTest, StandardDescriptorsClosedAtStartStayOutOfTheDisplaysWay)
{
    struct Case
    {
        const char* name;
        std::vector<int> closed;
    };
    const Case cases[] = {
        {"the error output", {2}},
        {"all three", {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people"});
        ProgramRun run({"-p", projectFor(writeInput("people.csv", cleanCsv)), "-i"}, home,
                       [&c] {
                           for (const int descriptor : c.closed)
                               close(descriptor);
                       });
        run.typeInWindowsTitled("Import complete", "Return");
        run.signalWhenIdle(SIGTERM);
        EXPECT_EQ(0, run.wait(60));
        EXPECT_TRUE(run.saw("Import complete"));
        EXPECT_EQ((std::vector<std::string>{"1|Ada", "2|Brian", "3|Cleo"}), idsAndNames());
    }
}

// The toolkit's own option that names the display serves as DISPLAY does: the run goes
// on as with one.
TEST_F(UnattendedRunTest, ADisplayNamedOnTheCommandLineServesWithoutDISPLAY)
{
    const std::string display = std::getenv("DISPLAY");
    const std::string project = projectFor(writeInput("people.csv", cleanCsv));
    for (const std::vector<std::string>& option :
         {std::vector<std::string>{"--display", display}, {"--display=" + display}})
    {
        SCOPED_TRACE(option.front());
        ddl({"delete from people"});
        std::vector<std::string> args = option;
        for (const std::string& a : {std::string("-p"), project, std::string("-i"), std::string("-c")})
            args.push_back(a);
        ProgramRun run(args, home, [] {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        });
        EXPECT_EQ(0, run.wait()) << run.output();
        EXPECT_EQ((std::vector<std::string>{"1|Ada", "2|Brian", "3|Cleo"}), idsAndNames());
    }
}

// Every value reaches its column exactly as the file says, or the record prompt asks
// about it. Each of these runs once ended with 0, no prompt, and another value in the
// table than in the file.
TEST_F(UnattendedRunTest, ABigintTakesTheNumberItsTextNamesExactly)
{
    ddl({"create table big (id integer not null primary key, v bigint)"});
    const std::string project = writeProject(
        {{"input_file", writeInput("people.csv", "ID,V\n1,+9007199254740993\n2,9007199254740993.0\n"
                                              "3,+9223372036854775807\n4,-9.223372036854775808e18\n")}},
        {{"ID", "ID", true}, {"V", "V"}}, "BIG");
    ProgramRun run({"-p", project, "-i", "-c"}, home);
    run.closeWindowsTitled({"Warning", "Import stopped", "Error"});
    run.closeMainWindowWhenIdle();
    EXPECT_EQ(0, run.wait()) << run.output();
    EXPECT_EQ((std::vector<std::string>{"1|9007199254740993", "2|9007199254740993",
                                        "3|9223372036854775807", "4|-9223372036854775808"}),
              rows("select cast(id as varchar(9)), cast(v as varchar(20)) from big order by id"));
}

TEST_F(UnattendedRunTest, ADateIsReadWholeOrAskedAbout)
{
    ddl({"create table dates (id integer not null primary key, d date, t time, ts timestamp)"});
    const std::vector<StoredColumn> columns = {{"ID", "ID", true}, {"D", "D"}, {"T", "T"}, {"TS", "TS"}};
    const std::string select = "select cast(id as varchar(9)), cast(d as varchar(10)),"
                               " cast(t as varchar(13)), cast(ts as varchar(24)) from dates";
    // The wizard's formats: %Y-%m-%d, %H:%M:%S and %Y-%m-%dT%H:%M:%S; a fraction of the
    // seconds they end with is kept.
    {
        ProgramRun run({"-p", writeProject({{"input_file", writeInput("people.csv",
                            "ID,D,T,TS\n1,2024-02-29,12:34:56.789,2024-03-01T12:00:00.5\n")}},
                                           columns, "DATES"),
                        "-i", "-c"},
                       home);
        run.closeWindowsTitled({"Warning", "Import stopped", "Error"});
        run.closeMainWindowWhenIdle();
        EXPECT_EQ(0, run.wait()) << run.output();
        EXPECT_EQ((std::vector<std::string>{"1|2024-02-29|12:34:56.7890|2024-03-01 12:00:00.5000"}),
                  rows(select));
    }
    ddl({"delete from dates"});
    // More than that is no date: the record prompt, whose close stops the run.
    {
        ProgramRun run({"-p", writeProject({{"input_file", writeInput("people.csv",
                            "ID,D,T,TS\n1,2024-01-05xyz,,\n")}}, columns, "DATES"),
                        "-i", "-c"},
                       home);
        run.closeWindowsTitled({"Warning", "Import stopped", "Error"});
        run.closeMainWindowWhenIdle();
        EXPECT_EQ(1, run.wait()) << run.output();
        EXPECT_NE(std::string::npos,
                  run.outputWhenSeen("Warning").find("Cannot convert value to target datatype: DATE."))
            << run.output();
        EXPECT_TRUE(rows(select).empty());
    }
}

TEST_F(UnattendedRunTest, AnXmlElementGivesAllOfItsText)
{
    ddl({"create table xv (id integer not null primary key, v varchar(10))"});
    const std::string input = writeInput(
        "xv.xml", "<?xml version='1.0' encoding='UTF-8'?>\n<data>\n"
                  "  <XV><ID>1</ID><V>a<![CDATA[&]]>b</V></XV>\n"
                  "  <XV><ID>2</ID><V><![CDATA[x]]>tail</V></XV>\n"
                  "  <XV><ID>3</ID><V>a<!-- c -->b<?pi x?>c</V></XV>\n"
                  "  <XV><ID>4</ID><V>   </V></XV>\n"
                  "</data>\n");
    const std::string project = dir + "/xml.dip";
    writeXmlProject(project,
                    {{"database_path", database}, {"input_file", input}, {"trim", "0"},
                     {"empty_as_null", "0"}},
                    {"data", "XV"}, {{"ID", "ID", true}, {"V", "V"}}, "XV");
    ProgramRun run({"-p", project, "-i", "-c"}, home);
    run.closeWindowsTitled({"Warning", "Import stopped", "Error", "Partial import"});
    run.closeMainWindowWhenIdle();
    EXPECT_EQ(0, run.wait()) << run.output();
    EXPECT_EQ((std::vector<std::string>{"1|[a&b]", "2|[xtail]", "3|[abc]", "4|[   ]"}),
              rows("select cast(id as varchar(9)), '[' || v || ']' from xv order by id"));
}

// A comparison of the file just imported, made from the window as a user makes it,
// shows every row identical (green), none different (yellow) or new (pink).
TEST_F(UnattendedRunTest, AFileComparedRightAfterItsImportIsIdenticalInEveryRow)
{
    ddl({"create table cmpv (id integer not null primary key, c char(10), v varchar(10),"
         " bi bigint, t time, b blob sub_type text)"});
    const std::string project = writeProject(
        {{"input_file", writeInput("people.csv", "ID,C,V,BI,T,B\n1,ab  ,ab  ,+9007199254740993,"
                                               "12:34:56.789, x \n2,  ,,-5,00:00:00,\n")},
         {"trim", "0"},
         {"empty_as_null", "0"}},
        {{"ID", "ID", true}, {"C", "C"}, {"V", "V"}, {"BI", "BI"}, {"T", "T"}, {"B", "B"}}, "CMPV");
    ProgramRun run({"-p", project, "-i"}, home);
    run.typeInWindowsTitled("Import complete", "Return");
    run.typeInMainWindowWhenIdle("alt+p r");
    // Compare, showing the identical records too: the boxes of the comparison take
    // keys once their choice has enabled them.
    const std::pair<int, std::string> steps[] = {{500, "alt+o"}, {1500, "alt+i alt+s"}};
    for (const auto& [delayMs, keys] : steps)
        run.actOnWindowWhenShown("Data import", delayMs,
                                 [keys = keys](_XDisplay* display, unsigned long window) {
                                     EXPECT_TRUE(testing_support::typeKeys(display, window, keys))
                                         << keys;
                                 });
    // The legend shows a box of the colour of each state, 11 by 11 inside its border;
    // a row is far larger.
    const size_t legendBox = 11 * 11;
    // Looked at until three looks have seen the legend's boxes of a different and of a
    // new row whole: a window of another test on the shared display may come over the
    // window for a while, and a look at a covered window proves nothing.
    std::vector<std::map<unsigned long, size_t>> looks;
    run.actOnWindowWhenShown("Compare data", 1500, [&](_XDisplay* display, unsigned long window) {
        for (int attempt = 0; attempt < 25 && looks.size() < 3; ++attempt)
        {
            std::map<unsigned long, size_t> look;
            for (unsigned long pixel : testing_support::shownPixels(display, window))
                ++look[pixel];
            if (look[0xFFFFCC] >= legendBox && look[0xFFCCCC] >= legendBox)
                looks.push_back(std::move(look));
        }
        run.closeWindowsTitled({"Compare data"});
    });
    run.closeMainWindowWhenIdle();
    EXPECT_EQ(0, run.wait()) << run.output();
    ASSERT_TRUE(run.saw("Compare data"));
    EXPECT_EQ((std::vector<std::string>{"1|[ab        ]|[ab  ]|9007199254740993",
                                        "2|[          ]|[]|-5"}),
              rows("select cast(id as varchar(9)), '[' || cast(c as varchar(10)) || ']',"
                   " '[' || v || ']', cast(bi as varchar(20)) from cmpv order by id"));
    ASSERT_FALSE(looks.empty()) << "the comparer's window was never seen uncovered";
    auto most = [&](unsigned long colour) {
        size_t n = 0;
        for (auto& look : looks)
            n = std::max(n, look[colour]);
        return n;
    };
    auto least = [&](unsigned long colour) {
        size_t n = SIZE_MAX;
        for (auto& look : looks)
            n = std::min(n, look[colour]);
        return n;
    };
    EXPECT_GT(most(0xCCFFCC), legendBox) << "no identical row shown";
    EXPECT_LE(least(0xFFFFCC), legendBox) << "a different row shown (its input row)";
    EXPECT_EQ(0u, least(0xFFFFB8)) << "a different row shown (its table row)";
    EXPECT_LE(least(0xFFCCCC), legendBox) << "a new row shown";
}
