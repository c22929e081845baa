// The unattended run as a user starts it: the built program with "-p project -i -c"
// on the test's display, with a private HOME, against an embedded database that the
// test has let go of before the program opens it. Its exit status tells a script
// whether every record was written and committed.
#include "ProgramRun.h"
#include "TempDatabase.h"

#include "model/ProjectSettings.h"
#include "wizard/MainWizard.h"

#include <ibpp.h>

#include <wx/app.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <map>
#include <string>
#include <vector>

#include <signal.h>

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
