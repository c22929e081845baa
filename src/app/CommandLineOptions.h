#pragma once

#include <wx/string.h>

// What the command line asked for: a project to load and run unattended, and how
// that run treats records and the final commit.
struct CommandLineOptions
{
    wxString projectFile; // empty when no project was named
    bool insert = false;
    bool update = false;
    bool commit = false;
};

// Reads the program's command line (argv[0] is the program) into options. Shows the
// usage text on the error output on the help switch or a syntax error (a project
// without -i or -u is one, and so are -i, -u or -c without a project), and a message
// box when the named project file does not exist; returns false in those cases and
// leaves options as they were.
bool parseCommandLine(int argc, wxChar** argv, CommandLineOptions& options);

// Whether the command line holds the help switch; read before the toolkit starts, so
// that the usage can be printed without a display.
bool asksForHelp(int argc, char** argv);
// Whether the program can run the command line, by the same rules as parseCommandLine,
// without the toolkit: when it has not the form (the help switch included), or names a
// project file where nothing is, writes why (and the usage for a wrong form) to the
// error output, as parseCommandLine does, without its box.
bool commandLineCanRun(int argc, char** argv);
// The usage text of the command line; needs no display.
wxString commandLineUsage(const char* programName);
