#pragma once

#include "app/CommandLineOptions.h"
#include "app/DialogsInFront.h"
#include "app/MessageBoxHandler.h"
#include "app/SignalShutdown.h"

#include <wx/app.h>

#include <exception>
#include <functional>
#include <memory>

// The one application object: reads the command line, shows the main window and
// runs the event loop so that an exception escaping an event handler is reported
// and the program carries on.
class Application : public wxApp
{
public:
    ~Application() override;
    // The toolkit's start, which opens the display; when that fails, nothing is said
    // here (see displayNotOpened).
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void OnFatalException() override;
    bool OnExceptionInMainLoop() override;

    bool parseCommandLine();
    // Whether the toolkit could not start because it could not open its display; the
    // program's entry then says which display, and ends.
    static bool displayNotOpened();
    const CommandLineOptions& getCommandLineOptions() const { return options; }

private:
    CommandLineOptions options;
    // What the code below the windows says, as message boxes; installed in OnInit.
    MessageBoxHandler messageBoxes;
    // SIGTERM and SIGINT end the program in order; started in OnInit.
    SignalShutdown signalShutdown;
    // Every modal dialog in front with the focus once shown; made in OnInit.
    std::unique_ptr<DialogsInFront> dialogsInFront;
};

wxDECLARE_APP(Application);

// Terminate handler and fatal-exception hook: asks whether to keep running, then
// ends the process. Never returns.
[[noreturn]] void handleFatalError();

// The exit code that handleFatalError ends the process with: asks the "Fatal error"
// question; on Yes runs mainLoop once more and gives its result, otherwise 1.
int askFatalErrorExitCode(const std::function<int()>& mainLoop);

// Runs mainLoop until it returns normally, giving its result. A std::exception
// that leaves it is shown as "Unexpected Error" and mainLoop runs again; other
// exceptions pass through.
int runMainLoopsReportingExceptions(const std::function<int()>& mainLoop);

// Runs work outside any event loop (start-up work such as the unattended run of
// a project). A std::exception leaving it is shown as "Unexpected Error" instead of
// ending the process unseen; returns false in that case.
bool runReportingExceptions(const std::function<void()>& work);

