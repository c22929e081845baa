#include "app/CommandLineOptions.h"

#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

bool parseCommandLine(int argc, wxChar** argv, CommandLineOptions& options)
{
    wxCmdLineParser parser(argc, argv);
    parser.AddSwitch("h", "help", _("Display this help command-line options"),
                     wxCMD_LINE_OPTION_HELP);
    parser.AddOption("p", "project", _("Project definition file to load and run"));
    parser.AddSwitch("i", "insert", _("Run inserts"));
    parser.AddSwitch("u", "update", _("Run updates"));
    parser.AddSwitch("c", "commit",
                     _("Commit and close program when done (if there were no errors)"));

    if (parser.Parse(true) != 0)
        return false;

    options.insert = parser.Found("i");
    options.update = parser.Found("u");
    options.commit = parser.Found("c");

    wxString project;
    if (parser.Found("p", &project))
    {
        if (!wxFileExists(project))
        {
            wxMessageBox(_("The requested project file was not found"), _("Message"),
                         wxOK | wxCENTRE, nullptr);
            return false;
        }
        options.projectFile = project;
    }
    return true;
}
