// The command line: what each form of it sets, and how the program ends when it is
// wrong (usage text on stderr, exit status 255, no window).
#include "MessageBoxCapture.h"
#include "ProgramRun.h"

#include "app/CommandLineOptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// Parses args as if given after the program name.
bool parse(const std::vector<wxString>& args, CommandLineOptions& options)
{
    std::vector<std::wstring> storage{L"quarnello"};
    for (const auto& a : args)
        storage.push_back(a.ToStdWstring());
    std::vector<wxChar*> argv;
    for (auto& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return parseCommandLine(int(storage.size()), argv.data(), options);
}

std::string existingProject()
{
    std::string path = testing_support::makeTempDir() + "/orders.dip";
    std::ofstream(path) << "<root/>";
    return path;
}
} // namespace

TEST(CommandLine, ValidFormsSetTheOptions)
{
    const std::string project = existingProject();
    // A relative path stays as given.
    const std::string dir = project.substr(0, project.rfind('/'));
    ASSERT_EQ(0, chdir(dir.c_str()));

    struct Case
    {
        std::vector<wxString> args;
        wxString projectFile;
        bool insert, update, commit;
    };
    const Case cases[] = {
        {{}, "", false, false, false},
        {{"-iu", "-p", "orders.dip"}, "orders.dip", true, true, false},
        {{"--insert", "--commit", "--project", "orders.dip"}, "orders.dip", true, false, true},
        {{"--project=" + project, "-u"}, project, false, true, false},
        {{"-c", "-p", "orders.dip", "-i"}, "orders.dip", true, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxJoin(wxArrayString(c.args.size(), c.args.data()), ' ').utf8_string());
        CommandLineOptions options;
        EXPECT_TRUE(parse(c.args, options));
        EXPECT_EQ(c.projectFile, options.projectFile);
        EXPECT_EQ(c.insert, options.insert);
        EXPECT_EQ(c.update, options.update);
        EXPECT_EQ(c.commit, options.commit);
    }
}

TEST(CommandLine, WrongFormsAreRefused)
{
    const std::vector<std::vector<wxString>> cases = {
        {"-h"}, {"--help"}, {"-x"}, {"stray"}, {"-p"}, {"-i", "extra.dip"}, {"--verbose"},
        // A project run that may neither insert nor update.
        {"-p", wxString::FromUTF8(existingProject())},
        {"-c", "-p", wxString::FromUTF8(existingProject())},
        // What a project run does, without the project to run.
        {"-i", "-u", "-c"}, {"-iu"}, {"--insert", "--commit"}, {"-u"}, {"-c"},
    };
    for (const auto& args : cases)
    {
        SCOPED_TRACE(wxJoin(wxArrayString(args.size(), args.data()), ' ').utf8_string());
        CommandLineOptions options;
        EXPECT_FALSE(parse(args, options));
        EXPECT_TRUE(options.projectFile.empty());
    }
}

TEST(CommandLine, MissingProjectFileIsReportedBeforeAnyWindow)
{
    const std::string missing = testing_support::makeTempDir() + "/missing.dip";
    for (const std::string& path : {missing, testing_support::makeTempDir()})  // a folder is no file
    {
        CommandLineOptions options;
        ShownMessageBox box;
        bool ok = true;
        wxTEST_DIALOG(ok = parse({"-i", "-p", path}, options), CaptureMessageBox(box));
        EXPECT_FALSE(ok);
        EXPECT_EQ("Message", box.caption);
        EXPECT_EQ("The requested project file was not found", box.message);
        EXPECT_TRUE(box.style & wxOK);
        EXPECT_EQ(nullptr, box.parent);
        EXPECT_TRUE(options.projectFile.empty());
    }
}

namespace
{
struct RunResult
{
    int status = -1;
    std::string output;
};

// Runs the program with args (already quoted for the shell); a hung program is
// killed rather than left to hang the test.
RunResult runProgram(const std::string& args, const std::string& environment = "")
{
    RunResult result;
    const ::testing::AssertionResult timeoutTool = testing_support::programOnPath("timeout", "coreutils");
    if (!timeoutTool)
    {
        ADD_FAILURE() << timeoutTool.message();
        return result;
    }
    const std::string out = testing_support::makeTempDir() + "/out.txt";
    const std::string command = environment + " timeout -s KILL 60 '" + ProgramRun::programPath()
        + "' " + args + " >'" + out + "' 2>&1";
    int raw = std::system(command.c_str());
    if (raw != -1 && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}
} // namespace

TEST(CommandLine, ProgramEndsWithStatus255AndUsageText)
{
    ASSERT_TRUE(std::filesystem::exists(ProgramRun::programPath())) << ProgramRun::programPath();
    struct Case
    {
        const char* args;
        const char* complaint; // the parser's own line, empty for help
    };
    const std::string projectOnly = "-p '" + existingProject() + "'";
    const Case cases[] = {
        {projectOnly.c_str(), "needs -i (insert) or -u (update)"},
        {"-i -c", "-i, -u and -c need a project to run: give it with -p."},
        {"-h", ""},
        {"--help", ""},
        {"-x", "Unknown option 'x'"},
        {"stray", "Unexpected parameter 'stray'"},
        {"-i -p", "Option 'p' requires a value"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args);
        RunResult r = runProgram(c.args);
        EXPECT_EQ(255, r.status) << r.output;
        for (const char* description :
             {"Display this help command-line options", "Project definition file to load and run",
              "Run inserts", "Run updates",
              "Commit and close program when done (if there were no errors)"})
            EXPECT_NE(std::string::npos, r.output.find(description)) << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.complaint)) << r.output;
    }
}

TEST(CommandLine, WithoutADisplayOnlyTheUsageIsShown)
{
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
    RunResult help = runProgram("--help", noDisplay);
    EXPECT_EQ(255, help.status) << help.output;
    EXPECT_NE(std::string::npos, help.output.find("Project definition file to load and run"))
        << help.output;

    for (const char* args : {"", "-i -u -c"})
    {
        SCOPED_TRACE(args);
        RunResult r = runProgram(args, noDisplay);
        EXPECT_EQ(1, r.status) << r.output;
        EXPECT_EQ("quarnello: no display to show the window on (neither DISPLAY nor "
                  "WAYLAND_DISPLAY is set)\n",
                  r.output);
    }
}
