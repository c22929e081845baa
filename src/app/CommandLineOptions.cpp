#include "app/CommandLineOptions.h"

#include "toolkit/MessageBox.h"

#include <cstdio>

#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/msgout.h>

namespace
{
void declareCommandLine(wxCmdLineParser& parser)
{
    parser.AddSwitch("h", "help", _("Display this help command-line options"),
                     wxCMD_LINE_OPTION_HELP);
    parser.AddOption("p", "project", _("Project definition file to load and run"));
    parser.AddSwitch("i", "insert", _("Run inserts"));
    parser.AddSwitch("u", "update", _("Run updates"));
    parser.AddSwitch("c", "commit",
                     _("Commit and close program when done (if there were no errors)"));
}

// Points the parser's messages (its complaints and the usage) at the error output
// while it lives. Before the toolkit starts there is no application to choose where
// they go; once it runs, this platform's toolkit sends them there too.
class ParserMessagesOnStderr
{
public:
    ParserMessagesOnStderr() : previous(wxMessageOutput::Set(&errorOutput)) {}
    ~ParserMessagesOnStderr() { wxMessageOutput::Set(previous); }
    ParserMessagesOnStderr(const ParserMessagesOnStderr&) = delete;
    ParserMessagesOnStderr& operator=(const ParserMessagesOnStderr&) = delete;

private:
    wxMessageOutputStderr errorOutput;
    wxMessageOutput* previous;
};

// A command line the parser took but the program cannot run: the reason, then the
// usage, as the parser itself answers a wrong one.
bool refuse(wxCmdLineParser& parser, const wxString& reason)
{
    wxMessageOutput::Get()->Printf("%s\n", reason);
    parser.Usage();
    return false;
}

// The one judgement of the command line's form, made before the toolkit starts and
// again by parseCommandLine. Reads it into options and sets namesProject; false, with
// the reason and the usage written, on the help switch or a command line the program
// cannot run. Whether the project file exists is not looked at here.
bool readForm(wxCmdLineParser& parser, CommandLineOptions& options, bool& namesProject)
{
    ParserMessagesOnStderr messages;
    declareCommandLine(parser);

    if (parser.Parse(true) != 0)
        return false;

    const bool insert = parser.Found("i");
    const bool update = parser.Found("u");
    const bool commit = parser.Found("c");
    wxString project;
    const bool hasProject = parser.Found("p", &project);
    // A run that may neither insert nor update could only end in failure.
    if (hasProject && !insert && !update)
        return refuse(parser, _("A project run needs -i (insert) or -u (update), or both."));
    // Without a project they would open the setup wizard, which then waits for a user
    // that a script does not have.
    if (!hasProject && (insert || update || commit))
        return refuse(parser, _("-i, -u and -c need a project to run: give it with -p."));
    options.insert = insert;
    options.update = update;
    options.commit = commit;
    options.projectFile = project;
    namesProject = hasProject;
    return true;
}

// Whether something is at the project's path; writes why not to the error output when
// nothing is. Only a path where nothing is (a broken link included) is not found: a
// folder or a file of another kind is found, and the load says why it cannot be read.
bool projectFileFound(const wxString& path)
{
    if (wxFileName::Exists(path, wxFILE_EXISTS_ANY & ~wxFILE_EXISTS_NO_FOLLOW))
        return true;
    // An unattended run's script reads the error output, not the box; written first,
    // as the box waits for someone to close it.
    std::fprintf(stderr, "quarnello: the project file \"%s\" was not found\n",
                 path.utf8_str().data());
    std::fflush(stderr);
    return false;
}
} // namespace

bool parseCommandLine(int argc, wxChar** argv, CommandLineOptions& options)
{
    wxCmdLineParser parser(argc, argv);
    CommandLineOptions read;
    bool namesProject = false;
    if (!readForm(parser, read, namesProject))
        return false;

    if (namesProject && !projectFileFound(read.projectFile))
    {
        showMessageBox(_("The requested project file was not found"), _("Message"),
                       wxOK | wxCENTRE, nullptr);
        return false;
    }
    options = read;
    return true;
}

bool commandLineCanRun(int argc, char** argv)
{
    wxCmdLineParser parser(argc, argv);
    CommandLineOptions read;
    bool namesProject = false;
    return readForm(parser, read, namesProject)
        && (!namesProject || projectFileFound(read.projectFile));
}

bool asksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const wxString arg(argv[i]);
        if (arg == "-h" || arg == "--help")
            return true;
    }
    return false;
}

wxString commandLineUsage(const char* programName)
{
    char* argv[] = {const_cast<char*>(programName), nullptr};
    wxCmdLineParser parser(1, argv);
    declareCommandLine(parser);
    return parser.GetUsageString();
}
