// A project made in the setup wizard with relative paths typed for its input file and
// its database file, saved, then run unattended by the built program from another
// folder: the paths were stored as the files they named where the wizard ran, so the
// run finds both.
#include "ProgramRun.h"
#include "TempDatabase.h"

#include "../wizard/WizardDriver.h"

#include "app/MainFrame.h"
#include "database/DatabaseConnection.h"
#include "wizard/StoredPaths.h"

#include <ibpp.h>

#include <wx/app.h>
#include <wx/filename.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace
{
// path relative to the folder the tests were started in, as a user types it there.
wxString relativeToStart(const std::string& path)
{
    wxFileName name(wxString::FromUTF8(path));
    name.MakeRelativeTo(startFolder());
    return name.GetFullPath();
}
} // namespace

TEST(RelativePathsRun, AProjectMadeWithRelativePathsRunsFromAnotherFolder)
{
    const std::string dir = testing_support::makeTempDir("relative");
    const std::string home = dir + "/home";
    std::filesystem::create_directories(home);
    const std::string database = dir + "/people.fdb";
    {
        IBPP::Database db = IBPP::DatabaseFactory("", database, "SYSDBA", "", "", "UTF8", "");
        db->Create(3);
        testing_support::runStatements(
            db, {"create table people (id integer not null primary key, name varchar(40))"});
        db->Disconnect();
    }
    const std::string input = dir + "/people.csv";
    std::ofstream(input, std::ios::binary) << "ID,NAME\n1,Ada\n2,Brian\n";
    ASSERT_FALSE(wxFileName(relativeToStart(input)).IsAbsolute());

    auto* frame = new MainFrame();
    WizardDriver drive;
    drive.next();  // start page: a new project
    drive.onPage([&](wxWizardPage*) {
        MainWizard::setNamedControl(drive.wizard(), "server", "");
        MainWizard::setNamedControl(drive.wizard(), "database_path", relativeToStart(database));
        MainWizard::setNamedControl(drive.wizard(), "password", "masterkey");
    });
    drive.next();
    drive.onPage([&](wxWizardPage*) {
        MainWizard::setNamedControl(drive.wizard(), "formatCSV", "1");
        MainWizard::setNamedControl(drive.wizard(), "input_file", relativeToStart(input));
    });
    drive.next();
    drive.onPage([&](wxWizardPage*) {
        MainWizard::setNamedControl(drive.wizard(), "delimcomma", "1");
        MainWizard::setNamedControl(drive.wizard(), "firstlinecolnames", "1");
    });
    drive.next();
    drive.next();
    drive.finish();
    drive.during([&] { frame->startProject(false); });
    EXPECT_TRUE(drive.boxes.empty());
    const wxString project = wxString::FromUTF8(dir + "/people.dip");
    ASSERT_TRUE(frame->getSettings().saveProject(project, frame->getInputTree()));
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    DatabaseConnection::getInstance().reset();  // the program opens the file next

    // Neither relative path names anything in the folder the run starts in: it lies
    // deeper than the start folder, so that the ".." that lead from the start folder
    // up to the root do not reach the root from there.
    std::string elsewhere = testing_support::makeTempDir("elsewhere");
    const wxFileName start = wxFileName::DirName(startFolder());
    for (const wxString& part : start.GetDirs())
        elsewhere += "/" + part.utf8_string();
    std::filesystem::create_directories(elsewhere);
    ASSERT_EQ(0, chdir(elsewhere.c_str()));
    ProgramRun run({"-p", project.utf8_string(), "-i", "-c"}, home);
    ASSERT_EQ(0, chdir(startFolder().fn_str()));
    // A failing run is ended rather than waited for.
    run.closeWindowsTitled({"Error", "Warning", "Database error", ""});
    run.closeMainWindowWhenIdle();
    EXPECT_EQ(0, run.wait()) << run.output();

    IBPP::Database db = IBPP::DatabaseFactory("", database, "SYSDBA", "", "", "UTF8", "");
    db->Connect();
    EXPECT_EQ((std::vector<std::string>{"1|Ada", "2|Brian"}),
              testing_support::queryRows(db, "select cast(id as varchar(9)), name from people "
                                             "order by id"));
    db->Disconnect();
}
