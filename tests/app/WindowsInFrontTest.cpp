// The windows the program opens over its main window come up in front of it, with the
// input focus, as a user sees them: the built program on an X server of the test's
// own, with and without a window manager, the order read from the X server (the
// manager's stacking list when one runs) while the window is shown.
#include "PrivateXServer.h"
#include "ProgramRun.h"
#include "ProjectFile.h"
#include "TempDatabase.h"
#include "TopLevelWindows.h"
#include "WatchedDisplay.h"
#include "WindowManager.h"

#include <ibpp.h>

#include <X11/Xlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
const std::string mainTitle = "Quarnello";

bool isMainWindow(const std::string& title)
{
    return title.size() >= mainTitle.size()
        && title.compare(title.size() - mainTitle.size(), mainTitle.size(), mainTitle) == 0;
}

// The titles of the windows the program showed besides its main window and its progress
// windows (which a quick load may close before the watch sees them, or before they have
// their title), in order.
std::vector<std::string> windowsBesideTheMainOne(const ProgramRun& run)
{
    const std::set<std::string> progress = {"Loading XML file", "Analyzing XML file structure",
                                            "Importing records..."};
    std::vector<std::string> titles;
    for (const std::string& title : run.titles())
        if (!title.empty() && !isMainWindow(title) && !progress.count(title))
            titles.push_back(title);
    return titles;
}

// The program's windows as the X server stacks them, lowest first, with the one that
// has the focus marked "*", the main window by the program's name: e.g.
// "Quarnello | Data import wizard*".
std::string stackingOf(Display* display, pid_t pid)
{
    const unsigned long focused = testing_support::focusedTopLevelWindow(display);
    std::string order;
    for (const testing_support::TopLevelWindow& w : testing_support::topLevelWindowsOf(display, pid))
    {
        // The main window's title names the project loaded, if any.
        order += (order.empty() ? "" : " | ") + (isMainWindow(w.title) ? mainTitle : w.title)
            + (w.id == focused ? "*" : "");
    }
    return order;
}

// The order in front of a user who waits a while for the window titled on top: the
// first order that shows it above the main window with the focus, or the last one
// seen (a window that came up behind stays there).
std::string orderOnceSettled(Display* display, pid_t pid, const std::string& onTop)
{
    const std::string wanted = std::string(mainTitle) + " | " + onTop + "*";
    std::string order;
    for (int round = 0; round < 100 && order != wanted; ++round)
    {
        if (round > 0)
            usleep(100 * 1000);
        order = stackingOf(display, pid);
    }
    return order;
}

// The lines of the error output that GLib writes for a warning or a critical
// ("(quarnello:123): Gtk-CRITICAL **: ...").
std::vector<std::string> toolkitComplaints(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.find("CRITICAL") != std::string::npos || line.find("WARNING") != std::string::npos)
            lines.push_back(line);
    return lines;
}

// A display of the test's own, with a window manager on it or not, watched by the test
// while it lives.
class OwnDisplay
{
public:
    explicit OwnDisplay(bool withManager)
        : server(1280, 1024), watched(server.ok() ? server.display() : std::getenv("DISPLAY"))
    {
        if (server.ok() && withManager)
            manager = std::make_unique<WindowManager>(server.display());
    }
    bool ok() const { return server.ok() && (!manager || manager->ok()); }
    std::string problem() const
    {
        return !server.ok() ? "Xvfb did not start" : "openbox did not start: " + manager->output();
    }
    std::function<void()> forTheProgram() const
    {
        return [this] { setenv("DISPLAY", server.display().c_str(), 1); };
    }

private:
    PrivateXServer server;
    WatchedDisplay watched;
    std::unique_ptr<WindowManager> manager;
};

class WindowsInFrontTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::programOnPath("openbox", "openbox"));
        dir = testing_support::makeTempDir("front");
        home = dir + "/home";
        std::filesystem::create_directories(home);
    }

    std::string dir, home;
};

std::string displayKind(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "UnderAWindowManager" : "WithoutAWindowManager";
}
} // namespace

// Started as the README's first import starts it: nothing on the command line. The
// wizard is what a new user has to see; a start writes nothing to the error output.
TEST_P(WindowsInFrontTest, TheWizardOpensInFrontOfTheMainWindowWithTheFocus)
{
    const OwnDisplay display(GetParam());
    ASSERT_TRUE(display.ok()) << display.problem();
    ProgramRun run({}, home, display.forTheProgram());
    std::string order;
    run.actOnWindowWhenShown("Data import wizard", 0, [&](Display* x, unsigned long wizard) {
        order = orderOnceSettled(x, run.processId(), "Data import wizard");
        testing_support::requestClose(x, wizard);
    });
    run.closeMainWindowWhenIdle();
    EXPECT_EQ(0, run.wait()) << run.output();
    EXPECT_EQ("Quarnello | Data import wizard*", order);
    EXPECT_EQ(std::vector<std::string>{}, toolkitComplaints(run.output()));
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowsInFrontTest, testing::Values(false, true), displayKind);

namespace
{
// An XML project's run as a user makes it over a file that can no longer be read as
// XML: the box that says so, in front of the window it belongs to.
class XmlErrorInFrontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = testing_support::makeTempDir("xmlfront");
        home = dir + "/home";
        std::filesystem::create_directories(home);
        database = dir + "/target.fdb";
        IBPP::Database db = IBPP::DatabaseFactory("", database, "SYSDBA", "", "", "UTF8", "");
        db->Create(3);
        testing_support::runStatements(
            db, {"create table PURCHASE (ID integer not null primary key, CUSTOMER varchar(20))"});
        db->Disconnect();
        input = dir + "/orders.xml";
        project = dir + "/orders.dip";
        writeXmlProject(project, {{"database_path", database}, {"input_file", input}},
                        {"ORDERS", "PURCHASE"}, {{"ID", "ID", true}, {"CUSTOMER", "CUSTOMER"}},
                        "PURCHASE");
    }

    void writeInput(const std::string& text)
    {
        std::ofstream(input, std::ios::binary | std::ios::trunc) << text;
    }

    std::string dir, home, database, input, project;
};

const char* const wellFormed =
    "<?xml version='1.0'?>\n<ORDERS><PURCHASE><ID>1</ID><CUSTOMER>C1</CUSTOMER></PURCHASE>"
    "</ORDERS>\n";
const char* const mismatched = "<ORDERS><PURCHASE></ORDERS>";
} // namespace

// No window manager keeps the order here: the box must come up above the main window
// by itself, and stay there once shown. The error output's line (the unattended run's)
// says where the syntax fails; no box of the toolkit's shows beside the program's.
TEST_F(XmlErrorInFrontTest, AFileMalformedAtTheStartShowsTheProgramsBoxInFront)
{
    const OwnDisplay display(false);
    ASSERT_TRUE(display.ok()) << display.problem();
    writeInput(mismatched);
    ProgramRun run({"-p", project, "-i"}, home, display.forTheProgram());
    std::string order;
    run.actOnWindowWhenShown("XML error", 0, [&](Display* x, unsigned long box) {
        order = orderOnceSettled(x, run.processId(), "XML error");
        testing_support::requestClose(x, box);
    });
    run.closeMainWindowWhenIdle();
    EXPECT_EQ(1, run.wait()) << run.output();
    EXPECT_EQ("Quarnello | XML error*", order);
    EXPECT_EQ(std::vector<std::string>{"XML error"}, windowsBesideTheMainOne(run));
    EXPECT_NE(std::string::npos, run.output().find("mismatched tag at line 1, column 21"))
        << run.output();
}

// The file was read when the project was applied and imported; it is then broken, and
// the user runs the import again from the menu: the run says that the file has changed
// and analyses it again before it asks for its options.
TEST_F(XmlErrorInFrontTest, AFileMalformedBeforeARunShowsTheProgramsBoxInFront)
{
    const OwnDisplay display(false);
    ASSERT_TRUE(display.ok()) << display.problem();
    writeInput(wellFormed);
    ProgramRun run({"-p", project, "-i"}, home, display.forTheProgram());
    run.actWhenShown("Import complete", 0, [&] { writeInput(mismatched); });
    run.typeInWindowsTitled("Import complete", "Return");
    run.typeInMainWindowWhenIdle("alt+p r");
    run.typeInWindowsTitled("Input file changed", "Return");
    std::string order;
    run.actOnWindowWhenShown("XML error", 0, [&](Display* x, unsigned long box) {
        order = orderOnceSettled(x, run.processId(), "XML error");
        testing_support::requestClose(x, box);
    });
    run.closeMainWindowWhenIdle();
    run.wait();
    EXPECT_EQ("Quarnello | XML error*", order) << run.output();
    EXPECT_EQ((std::vector<std::string>{"Import complete", "Input file changed", "XML error"}),
              windowsBesideTheMainOne(run));
}

namespace
{
// The program's windows in stacking order (stackingOf) once the box titled boxTitle is
// on top with the focus, or the last order seen when it never is: a box that came up
// behind another window stays there.
std::string orderOnceOnTop(Display* display, pid_t pid, const std::string& boxTitle)
{
    const std::string wanted = " | " + boxTitle + "*";
    std::string order;
    for (int round = 0; round < 100; ++round)
    {
        if (round > 0)
            usleep(100 * 1000);
        order = stackingOf(display, pid);
        if (order.size() > wanted.size()
            && order.compare(order.size() - wanted.size(), wanted.size(), wanted) == 0)
            break;
    }
    return order;
}
} // namespace

// A CSV file read with Text qualifier None whose lines have different numbers of
// values: each "Inconsistent lines" box (titled with the program's name) comes up while
// the analysis's progress window is open, and must come up in front of it, with the
// focus, for its text to be read.
TEST_P(WindowsInFrontTest, EveryInconsistentLinesBoxOpensInFrontOfTheProgressWindow)
{
    const OwnDisplay display(GetParam());
    ASSERT_TRUE(display.ok()) << display.problem();
    const std::string database = dir + "/target.fdb";
    IBPP::Database db = IBPP::DatabaseFactory("", database, "SYSDBA", "", "", "UTF8", "");
    db->Create(3);
    testing_support::runStatements(
        db, {"create table PEOPLE (ID integer not null primary key, NAME varchar(20))"});
    db->Disconnect();
    const std::string input = dir + "/people.csv";
    std::ofstream(input, std::ios::binary) << "ID,NAME\n1,Ann\n2,Bob,tall\n3\n4,Dan\n";
    const std::string project = dir + "/people.dip";
    writeCsvProject(project,
                    {{"database_path", database}, {"input_file", input}, {"qualnone", "1"},
                     {"qualdbl", "0"}, {"qualsingle", "0"}, {"qualother", "0"}},
                    {{"ID", "ID", true}, {"NAME", "NAME"}});

    // The project is applied, which reads the file, and then imported and committed.
    ProgramRun run({"-p", project, "-i", "-c"}, home, display.forTheProgram());
    const std::string box = "quarnello";
    std::vector<std::string> orders;
    // Rows 2 to 4 differ from the columns (rows 3 and 4 from the three that row 2
    // made); each box is closed as its user would, and the next one comes.
    const int boxes = 3;
    run.actOnWindowWhenShown(box, 0, [&](Display* x, unsigned long first) {
        unsigned long window = first;
        for (int shown = 1; window; ++shown)
        {
            orders.push_back(orderOnceOnTop(x, run.processId(), box));
            testing_support::requestClose(x, window);
            const unsigned long closed = window;
            window = 0;
            for (int round = 0; round < 400 && shown < boxes && !window; ++round)
            {
                usleep(50 * 1000);
                for (const testing_support::TopLevelWindow& w :
                     testing_support::topLevelWindowsOf(x, run.processId()))
                    if (w.title == box && w.id != closed)
                        window = w.id;
            }
        }
    });
    run.closeMainWindowWhenIdle();
    EXPECT_EQ(0, run.wait()) << run.output();
    ASSERT_EQ(size_t(boxes), orders.size()) << run.output();
    for (const std::string& order : orders)
        EXPECT_EQ("Quarnello | Loading and Analyzing input file | quarnello*", order) << run.output();
}
