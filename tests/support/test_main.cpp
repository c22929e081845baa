// Entry point of every test program: starts wx without a main loop so that windows,
// dialogs and device contexts work, and turns asserts and stray dialogs into failures.
#include "TestHarness.h"

#include "app/MessageBoxHandler.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace
{
std::string g_scratch;
const wxDialog* g_realModal = nullptr;

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Catch-all hook, registered first so that it is asked last: any modal dialog that
// reaches it was not expected by the test.
class UnexpectedDialogHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dlg) override
    {
        if (testing_support::isRealModalRun(dlg))
            return wxID_NONE;
        wxString what = dlg->GetTitle();
        if (auto* box = dynamic_cast<MessageBoxDialog*>(dlg))
            what = box->getCaption() + ": " + box->getMessage();
        ADD_FAILURE() << "Unexpected modal dialog: " << what.utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void assertHandler(const wxString& file, int line, const wxString& func,
                   const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx assert in " << func.utf8_string() << ": " << cond.utf8_string()
        << " " << msg.utf8_string();
}

void makeScratch()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "quarnello-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
    {
        perror("mkdtemp");
        std::exit(2);
    }
    g_scratch = tmpl;
    for (const char* sub : {"home", "lock", "tmp"})
        std::filesystem::create_directories(g_scratch + "/" + sub);
    setenv("HOME", (g_scratch + "/home").c_str(), 1);
    setenv("FIREBIRD_LOCK", (g_scratch + "/lock").c_str(), 1);
    setenv("FIREBIRD_TMP", (g_scratch + "/tmp").c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
}

bool onlyListing(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
} // namespace

namespace testing_support
{
const std::string& scratchDir() { return g_scratch; }

std::string makeTempDir(const std::string& prefix)
{
    static int counter = 0;
    std::filesystem::create_directories(g_scratch);
    // A child forked from the test process counts on from the same number: a name
    // another process has taken is passed over.
    std::string dir;
    do
        dir = g_scratch + "/" + prefix + std::to_string(++counter);
    while (!std::filesystem::create_directory(dir));
    return dir;
}
bool waitFor(const std::function<bool()>& condition, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        usleep(5 * 1000);
    }
    return true;
}

::testing::AssertionResult programOnPath(const std::string& program, const std::string& package)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << program << " is not on PATH (package " << package
                                         << ", which scripts/deps.sh installs)";
}

RealModalRun::RealModalRun(const wxDialog* dialog) { g_realModal = dialog; }
RealModalRun::~RealModalRun() { g_realModal = nullptr; }
bool isRealModalRun(const wxDialog* dialog) { return dialog && dialog == g_realModal; }
} // namespace testing_support

int main(int argc, char** argv)
{
    // InitGoogleTest takes its own flags out of argv: ask before it does.
    const bool listing = onlyListing(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();  // listing needs no display

    makeScratch();
    // Messages of a failed start-up (the display cannot be opened, say) reach stderr.
    wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new TestApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
    {
        fprintf(stderr, "cannot start wxWidgets (is DISPLAY set?)\n");
        return 2;
    }
    // Start-up may have put the GUI log in place, which would show what the tests logged
    // in a modal box at exit, after the hooks are gone, and hang the run: stderr again.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(assertHandler);
    UnexpectedDialogHook hook;
    hook.Register();
    // What the code below the windows says shows as the program's boxes, as in the
    // program; a test that wants it without windows installs a RecordingMessages.
    MessageBoxHandler boxes;
    ScopedMessageHandler useBoxes(boxes);

    int rc = RUN_ALL_TESTS();

    hook.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ec;
    if (!getenv("QUARNELLO_KEEP_SCRATCH"))
        std::filesystem::remove_all(g_scratch, ec);
    return rc;
}
