#include "app/Application.h"

#include "app/AssertionLine.h"
#include "app/DialogsInFront.h"
#include "app/ErrorOutputLog.h"
#include "app/MainFrame.h"
#include "database/ErrorBoxes.h"
#include "model/LocalTimeZone.h"
#include "toolkit/MessageBox.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <cstdlib>

namespace
{
bool toolkitWithoutDisplay = false;
} // namespace

bool Application::Initialize(int& argc, wxChar** argv)
{
    {
        // The toolkit's own complaint ("Unable to initialize GTK+, is DISPLAY set
        // properly?") names no display, and comes after the program's line.
        const wxLogNull quiet;
        if (wxApp::Initialize(argc, argv))
            return true;
    }
    toolkitWithoutDisplay = true;
    return false;
}

bool Application::displayNotOpened()
{
    return toolkitWithoutDisplay;
}

Application::~Application()
{
    if (&messageHandler() == &messageBoxes)
        installMessageHandler(nullptr);
}

bool Application::OnInit()
{
    // wxApp::OnInit is deliberately not called: it would add wx's own command-line
    // options to ours.
    std::set_terminate(handleFatalError);
    sendLogToErrorOutput();
    sendAssertionsToErrorOutput();
    // Before anything can attach a database.
    signalShutdown.start();
    installMessageHandler(&messageBoxes);
    // Now, while no other thread can be reading the environment.
    cacheLocalTimeZone();

    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxXPMHandler);

    if (!parseCommandLine())
        return false;

    dialogsInFront = std::make_unique<DialogsInFront>();
    auto* frame = new MainFrame();
    SetTopWindow(frame);
    frame->Centre(wxBOTH);
    frame->Show();

    // Start-up succeeds whatever the project achieved; a failure there is shown
    // rather than ending the start-up unseen.
    if (!options.projectFile.empty())
        runReportingExceptions([&] { frame->runProjectFromCommandLine(options); });
    else
        runReportingExceptions([&] { frame->startProject(false); });
    return true;
}

int Application::OnRun()
{
    return runMainLoopsReportingExceptions([this] { return wxApp::OnRun(); });
}

int Application::OnExit()
{
    // While the toolkit that its timer and hook belong to is still there.
    dialogsInFront.reset();
    return wxApp::OnExit();
}

void Application::OnFatalException()
{
    handleFatalError();
}

bool Application::OnExceptionInMainLoop()
{
    // Leave the event loop with the exception; OnRun reports it and starts a new loop.
    throw;
}

bool Application::parseCommandLine()
{
    return ::parseCommandLine(argc, argv, options);
}

int runMainLoopsReportingExceptions(const std::function<int()>& mainLoop)
{
    for (;;)
    {
        try
        {
            return mainLoop();
        }
        catch (const std::exception& e)
        {
            showUnexpectedError(e, nullptr);
        }
    }
}

bool runReportingExceptions(const std::function<void()>& work)
{
    try
    {
        work();
        return true;
    }
    catch (const std::exception& e)
    {
        showUnexpectedError(e, nullptr);
        return false;
    }
}

int askFatalErrorExitCode(const std::function<int()>& mainLoop)
{
    int answer = showMessageBox(
        _("A fatal error has occured. If you know how to\nreproduce the problem, please "
          "contact the author.\n\nThe program can try to keep running so that you\ncan "
          "save your data. Do you wish to try?\n"),
        _("Fatal error"), wxYES_NO | wxICON_ERROR, nullptr);
    if (answer == wxYES)
        return mainLoop();
    return 1;
}

void handleFatalError()
{
    int code = askFatalErrorExitCode([]() -> int {
        wxAppConsole* app = wxApp::GetInstance();
        return app ? app->OnRun() : 1;
    });
    // The process is in no state for static destructors: flush what was written and
    // end at once.
    std::fflush(nullptr);
    std::_Exit(code);
}
