// The unattended run as a user starts it: the built program with "-p project -i -c"
// on the test's display, with a private HOME, against an embedded database that the
// test has let go of before the program opens it. Its exit status tells a script
// whether every record was written and committed.
#include "NamedPipe.h"
#include "ProgramRun.h"
#include "TempDatabase.h"

#include "model/ProjectSettings.h"
#include "wizard/MainWizard.h"

#include <ibpp.h>

#include <wx/app.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <map>
#include <string>
#include <vector>

namespace
{
struct StoredColumn
{
    std::string name;    // in the input
    std::string dbName;  // the column it is stored as mapped to
    bool key = false;
};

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

    // A project as the wizard saves one: every key of a new wizard with the given
    // changes, and the stored nodes of the CSV file's record node "people".
    std::string writeProject(const std::map<std::string, std::string>& changes,
                             const std::vector<StoredColumn>& columns,
                             const std::string& table = "PEOPLE")
    {
        auto* wizard = new MainWizard(nullptr);
        ProjectSettings settings = wizard->getDefaultSettings();
        wizard->Destroy();
        wxTheApp->ProcessPendingEvents();
        std::map<std::string, std::string> values = {
            {"server", ""},           {"database_path", database}, {"user", "SYSDBA"},
            {"password", ""},         {"formatXML", "0"},          {"formatCSV", "1"},
            {"delimcomma", "1"},      {"delimtab", "0"},           {"firstlinecolnames", "1"},
            {"link", "1"},            {"case", "1"},
        };
        for (const auto& [key, value] : changes)
            values[key] = value;
        for (const auto& [key, value] : values)
            settings.setSetting(wxString::FromUTF8(key), wxString::FromUTF8(value));

        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<wizard>";
        for (const auto& [key, value] : settings)
            xml += "<" + key.utf8_string() + ">" + value.utf8_string() + "</" + key.utf8_string() + ">";
        xml += "</wizard>\n<node name=\"people\" type=\"0\"><dbName>" + table + "</dbName>";
        for (const StoredColumn& c : columns)
            xml += "<node name=\"" + c.name + "\" type=\"0\"><dbName>" + c.dbName
                + "</dbName><isPrimaryKey>" + (c.key ? "1" : "0") + "</isPrimaryKey></node>";
        xml += "</node>\n</root>\n";
        const std::string path = dir + "/project.dip";
        std::ofstream(path) << xml;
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

    std::string dir, home, database;
};

const char* const cleanCsv = "ID,NAME\n1,Ada\n2,Brian\n3,Cleo\n";
} // namespace

TEST_F(UnattendedRunTest, ACleanImportCommitsAndEndsWithZero)
{
    const std::string project = projectFor(writeInput("people.csv", cleanCsv));
    ProgramRun run({"-p", project, "-i", "-c"}, home);
    EXPECT_EQ(0, run.wait()) << run.output();
    EXPECT_EQ((std::vector<std::string>{"1|Ada|<null>", "2|Brian|<null>", "3|Cleo|<null>"}),
              rows("select cast(id as varchar(9)), name, fullname from people order by id"));
}

TEST_F(UnattendedRunTest, FailuresEndWithOneAndCommitNothing)
{
    struct Case
    {
        const char* name;
        std::function<std::string()> project;
        std::set<std::string> boxes;  // the captions of the boxes the run shows
    };
    const Case cases[] = {
        {"wrong database path",
         [&] {
             return writeProject({{"input_file", writeInput("people.csv", cleanCsv)},
                                  {"database_path", dir + "/missing.fdb"}},
                                 defaultColumns());
         },
         {"Database error"}},
        {"input that fails analysis",
         [&] { return projectFor(writeInput("people.csv", "ID,NAME\n")); },
         {"Warning", "Error"}},
        {"a stored mapping the database no longer has",
         [&] {
             return projectFor(writeInput("people.csv", cleanCsv),
                               {{"ID", "ID", true}, {"NAME", "NICKNAME"}});
         },
         {"Mismatched columns"}},
        {"a stored node the input no longer has",
         [&] {
             return projectFor(writeInput("people.csv", cleanCsv),
                               {{"ID", "ID", true}, {"NAME", "NAME"}, {"AGE", "FULLNAME"}});
         },
         {"Input structure changed"}},
        {"a record that fails",
         [&] { return projectFor(writeInput("people.csv", "ID,NAME\n1,Ada\nx,Brian\n3,Cleo\n")); },
         {"Warning", "Import stopped", "Partial import", "Database error", "Error"}},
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
            sawBox = sawBox || c.boxes.count(title);
        EXPECT_TRUE(sawBox) << "the run showed none of its boxes";
        EXPECT_NE(std::string::npos, run.output().find("quarnello: ")) << run.output();
        EXPECT_TRUE(rows("select cast(id as varchar(9)) from people").empty()) << "nothing is committed";
    }
}

TEST_F(UnattendedRunTest, UsageErrorsEndWith255)
{
    const std::string project = projectFor(writeInput("people.csv", cleanCsv));
    {
        ProgramRun run({"-p", project, "-c"}, home);
        EXPECT_EQ(255, run.wait()) << run.output();
        EXPECT_NE(std::string::npos, run.output().find("needs -i (insert) or -u (update)"));
    }
    {
        // "The requested project file was not found", before any other window; the
        // toolkit leaves a box of the default caption "Message" untitled.
        ProgramRun run({"-p", dir + "/missing.dip", "-i", "-c"}, home);
        run.closeWindowsTitled({""});
        EXPECT_EQ(255, run.wait()) << run.output();
        EXPECT_EQ(1u, run.titles().size());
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
        ddl({"delete from people", "insert into people (id, name) values (1, 'Old')"});
        std::vector<std::string> args = {"-p", c.project()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun run(args, home);
        if (c.skipPrompts)
            run.typeInWindowsTitled("Warning", "alt+k");
        run.closeWindowsTitled(c.boxes);
        run.closeMainWindowWhenIdle();
        EXPECT_EQ(1, run.wait()) << run.output();
        EXPECT_NE(std::string::npos, run.output().find(c.stderrLine)) << run.output();
        EXPECT_EQ(c.rows, rows("select cast(id as varchar(9)) || '|' || name from people order by id"));
    }
}

// Input that cannot be read as the project says, and a project file that cannot be
// read: status 1, the reason on the error output, nothing imported, and no wait on a
// named pipe. A Windows-1250 file under the database's spelling of its character set
// imports its own letters.
TEST_F(UnattendedRunTest, UnreadableInputOrProjectEndsWithOneAndSaysWhy)
{
    testing_support::NamedPipe pipe(dir + "/pipe.csv");
    const std::string cp1250 = writeInput("people.csv", "ID,NAME\n1,\x8A\x9A\xE8\xF8\n");
    struct Case
    {
        const char* name;
        std::function<std::string()> project;
        int status;
        std::string said;  // on the error output
        std::vector<std::string> rows;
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
        {"a project file that is not well-formed",
         [&] { return writeInput("broken.dip", "<?xml version=\"1.0\"?>\n<root>\n<wizard>\n</root>\n"); },
         1, "the project file cannot be read: The XML file", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ddl({"delete from people"});
        ProgramRun run({"-p", c.project(), "-i", "-c"}, home);
        run.closeWindowsTitled({"Error"});
        run.closeMainWindowWhenIdle();
        EXPECT_EQ(c.status, run.wait(60)) << run.output();
        EXPECT_NE(std::string::npos, run.output().find(c.said)) << run.output();
        if (c.status != 0)
        {
            EXPECT_NE(std::string::npos, run.output().find("nothing imported")) << run.output();
            EXPECT_TRUE(run.saw("Error"));
        }
        EXPECT_EQ(c.rows, rows("select cast(id as varchar(9)), name from people order by id"));
    }
    EXPECT_FALSE(pipe.wasOpened()) << "the program opened the pipe";
}

// SIGTERM (a service stop, "timeout") and SIGINT (Ctrl-C) end the program in order
// whatever it is waiting on: the run in progress is rolled back, the status is 128 +
// the signal's number, and stderr says why.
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
         [&] {
             std::string csv = "ID,NAME\n";
             for (int i = 1; i <= 400000; ++i)
                 csv += std::to_string(i) + ",Name " + std::to_string(i) + "\n";
             return projectFor(writeInput("people.csv", csv));
         },
         "Importing records...", SIGTERM, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramRun run({"-p", c.project(), "-i", "-c"}, home);
        run.signalWhenShown(c.shownTitle, c.signal);
        EXPECT_EQ(128 + c.signal, run.wait(20)) << run.output();
        const std::string said = std::string("quarnello: ended by ")
            + (c.signal == SIGTERM ? "SIGTERM" : "SIGINT")
            + (c.runOpen ? "; the run in progress was rolled back" : "");
        EXPECT_NE(std::string::npos, run.output().find(said)) << run.output();
        EXPECT_TRUE(rows("select cast(id as varchar(9)) from people").empty())
            << "nothing is committed";
    }
}

// A server that takes the connection and never answers: the attach waits for ever
// inside the client library, where no event loop runs. Nothing is at stake while the
// program connects, so a signal then ends it at once instead of being kept for a loop
// that never comes.
TEST_F(UnattendedRunTest, ASignalWhileConnectingEndsTheProgram)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), length));
    ASSERT_EQ(0, listen(listener, 4));
    ASSERT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length));
    const std::string server = "127.0.0.1/" + std::to_string(ntohs(address.sin_port));

    for (const int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        ProgramRun run({"-p",
                        writeProject({{"input_file", writeInput("people.csv", cleanCsv)},
                                      {"server", server}},
                                     defaultColumns()),
                        "-i", "-c"},
                       home);
        pollfd waiting = {listener, POLLIN, 0};
        ASSERT_EQ(1, poll(&waiting, 1, 30000)) << "the program never connected";
        const int connection = accept(listener, nullptr, nullptr);
        ASSERT_GE(connection, 0);
        run.sendSignal(signal);
        EXPECT_EQ(128 + signal, run.wait(15)) << run.output();
        EXPECT_NE(std::string::npos,
                  run.output().find(std::string("quarnello: ended by ")
                                    + (signal == SIGTERM ? "SIGTERM" : "SIGINT")
                                    + " while connecting to the database"))
            << run.output();
        close(connection);
    }
    close(listener);
}
