// The command line: what each form of it sets, and how the program ends when it is
// wrong (usage text on stderr, exit status 255, no window), with or without a display.
#include "FileText.h"
#include "MessageBoxCapture.h"
#include "ProgramRun.h"

#include "app/CommandLineOptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    // A folder is there: loading it says why it cannot be read, and the run ends with 1
    // rather than with the 255 of a wrong command line.
    const std::string folder = testing_support::makeTempDir();
    CommandLineOptions options;
    EXPECT_TRUE(parse({"-i", "-p", folder}, options));
    EXPECT_EQ(folder, options.projectFile);
}

TEST(CommandLine, MissingProjectFileIsReportedBeforeAnyWindow)
{
    const std::string missing = testing_support::makeTempDir() + "/missing.dip";
    const std::string brokenLink = testing_support::makeTempDir() + "/link.dip";
    std::filesystem::create_symlink(missing, brokenLink);
    for (const std::string& path : {missing, brokenLink})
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
    std::string standardOutput;
    std::string errorOutput;
    std::string output;  // both of them, the standard output first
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
    const std::string dir = testing_support::makeTempDir();
    const std::string out = dir + "/out.txt";
    const std::string err = dir + "/err.txt";
    const std::string command = environment + " timeout -s KILL 60 '" + ProgramRun::programPath()
        + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int raw = std::system(command.c_str());
    if (raw != -1 && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    result.standardOutput = testing_support::fileText(out);
    result.errorOutput = testing_support::fileText(err);
    result.output = result.standardOutput + result.errorOutput;
    return result;
}

// The test's own display taken away, as on a server or in a scheduler's job.
const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
} // namespace

// The command line is read before the program looks for a display: a wrong one, or
// the help switch, ends the same way with one as without one. The usage goes where the
// toolkit's parser writes it for a wrong command line (the error output), and where a
// user asked for it with -h (the standard output).
TEST(CommandLine, ProgramEndsWithStatus255AndUsageText)
{
    ASSERT_TRUE(std::filesystem::exists(ProgramRun::programPath())) << ProgramRun::programPath();
    struct Case
    {
        std::string args;
        const char* complaint; // the parser's own line, empty for help
    };
    const std::string missing = testing_support::makeTempDir() + "/missing.dip";
    const Case cases[] = {
        {"-p '" + existingProject() + "'", "needs -i (insert) or -u (update)"},
        // A wrong form is told as such before the project is looked for.
        {"-p '" + missing + "' -c", "needs -i (insert) or -u (update)"},
        {"-i -c", "-i, -u and -c need a project to run: give it with -p."},
        {"-i -u -c", "-i, -u and -c need a project to run: give it with -p."},
        {"-h", ""},
        {"--help", ""},
        {"-i -x -h", ""},
        {"-x", "Unknown option 'x'"},
        {"--verbose -i", "Unknown long option 'verbose'"},
        {"stray", "Unexpected parameter 'stray'"},
        {"-i -p", "Option 'p' requires a value"},
    };
    for (const std::string& environment : {std::string(), noDisplay})
        for (const auto& c : cases)
        {
            SCOPED_TRACE((environment.empty() ? "with a display: " : "without a display: ") + c.args);
            const bool help = *c.complaint == '\0';
            RunResult r = runProgram(c.args, environment);
            EXPECT_EQ(255, r.status) << r.output;
            const std::string& usage = help ? r.standardOutput : r.errorOutput;
            for (const char* description :
                 {"Display this help command-line options", "Project definition file to load and run",
                  "Run inserts", "Run updates",
                  "Commit and close program when done (if there were no errors)"})
                EXPECT_NE(std::string::npos, usage.find(description)) << r.output;
            EXPECT_NE(std::string::npos, r.errorOutput.find(c.complaint)) << r.output;
            EXPECT_EQ("", help ? r.errorOutput : r.standardOutput);
        }
}

// A command line the program can run needs the window, so without a display it ends
// with 1 and says why. A project file that is not there ends with 255 and says so, as
// with a display (where its box shows too): the display is looked for only then. The
// toolkit's option --display with no name names no display.
TEST(CommandLine, WithoutADisplayACorrectCommandLineEndsWith1)
{
    const std::string project = existingProject();
    const std::string missing = testing_support::makeTempDir() + "/missing.dip";
    const std::string noDisplayLine = "quarnello: no display to show the window on (neither "
                                      "DISPLAY nor WAYLAND_DISPLAY is set)\n";
    struct Case
    {
        std::string args;
        int status;
        std::string said;  // the whole output
    };
    const Case cases[] = {
        {"", 1, noDisplayLine},
        {"-p '" + project + "' -i -u -c", 1, noDisplayLine},
        {"--project='" + project + "' -u", 1, noDisplayLine},
        {"--display= -p '" + project + "' -i", 1, noDisplayLine},
        {"-p '" + missing + "' -i", 255, "quarnello: the project file \"" + missing + "\" was not found\n"},
        {"--display= -p '" + missing + "' -i", 255,
         "quarnello: the project file \"" + missing + "\" was not found\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args);
        RunResult r = runProgram(c.args, noDisplay);
        EXPECT_EQ(c.status, r.status) << r.output;
        EXPECT_EQ(c.said, r.output);
    }
}
