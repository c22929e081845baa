// The wizard run through its own modal loop: the page order of each input format, and
// the checks made when the start, database and input file pages are left.
#include "TempDatabase.h"
#include "WizardDriver.h"

#include "database/DatabaseConnection.h"
#include "model/ProjectFile.h"
#include "toolkit/FileTextControl.h"
#include "wizard/FileSample.h"
#include "wizard/StoredPaths.h"
#include "wizard/wxFixWidthImportCtrl.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
template <class T>
T* control(MainWizard& wizard, const char* name)
{
    wxWindow* w = wxWindow::FindWindowByName(name, &wizard);
    return dynamic_cast<T*>(w);
}

wxString text(MainWizard& wizard, const char* name)
{
    return control<wxTextCtrl>(wizard, name)->GetValue();
}

std::string writeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = testing_support::makeTempDir("in") + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// For as long as it lives, the folder the program was started in is read as folder;
// as one that has been removed since when folder is empty.
class StartFolderReadAs
{
public:
    explicit StartFolderReadAs(const wxString& folder)
    {
        readStartFolderWith([folder](wxString& read, int& error) {
            read = folder;
            error = ENOENT;
            return !folder.empty();
        });
    }
    ~StartFolderReadAs() { readStartFolderWith(nullptr); }
    StartFolderReadAs(const StartFolderReadAs&) = delete;
    StartFolderReadAs& operator=(const StartFolderReadAs&) = delete;
};

class WizardPagesTest : public testing::Test
{
protected:
    void SetUp() override { wizard = new MainWizard(nullptr); }
    void TearDown() override
    {
        wizard->Destroy();
        wxTheApp->ProcessPendingEvents();
        // The wizard's connection goes before the database is dropped.
        DatabaseConnection::getInstance().reset();
        db.reset();
    }

    // A wizard is run once: the main window makes a new one for every project.
    void renew()
    {
        wizard->Destroy();
        wxTheApp->ProcessPendingEvents();
        wizard = new MainWizard(nullptr);
    }

    testing_support::TempDatabase& database()
    {
        if (!db)
            db = std::make_unique<testing_support::TempDatabase>();
        return *db;
    }

    // The database page set to the test's embedded database.
    void pointAt(testing_support::TempDatabase& db)
    {
        control<wxTextCtrl>(*wizard, "server")->SetValue("");
        control<wxTextCtrl>(*wizard, "database_path")->SetValue(wxString::FromUTF8(db.path()));
        control<wxTextCtrl>(*wizard, "password")->SetValue("masterkey");
    }
    // The user enters text in the field, in place of what it showed.
    void type(const char* name, const wxString& text)
    {
        control<wxTextCtrl>(*wizard, name)->SetValue(text);
    }
    // The database file as a path relative to the folder the tests were started in.
    wxString relativeDatabasePath()
    {
        wxFileName name(wxString::FromUTF8(database().path()));
        name.MakeRelativeTo(startFolder());
        return name.GetFullPath();
    }
    // Presses Finish after the driver's steps, run from the database page, and gives
    // what the wizard then stores; no box may have been shown.
    ProjectSettings finishedSettings(WizardDriver& drive)
    {
        drive.finish();
        EXPECT_TRUE(drive.run(MainWizard::databasePageIndex));
        EXPECT_TRUE(drive.boxes.empty());
        ProjectSettings stored;
        wizard->saveToSettings(stored);
        return stored;
    }
    void chooseFormat(const char* key, const std::string& file)
    {
        control<wxRadioButton>(*wizard, key)->SetValue(true);
        control<wxTextCtrl>(*wizard, "input_file")->SetValue(wxString::FromUTF8(file));
    }

    MainWizard* wizard = nullptr;
    std::unique_ptr<testing_support::TempDatabase> db;
};
} // namespace

TEST_F(WizardPagesTest, PageOrderFollowsTheInputFormat)
{
    pointAt(database());
    const std::string csv = writeFile("in.csv", "a;b\n1;2\n");
    struct Case
    {
        const char* format;
        int formatPageIndex;  // in the page list; 0: straight to the default field settings
    };
    const Case cases[] = {{"formatXML", 0}, {"formatCSV", 3}, {"formatFlatFile", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        renew();
        pointAt(database());
        chooseFormat(c.format, csv);
        wxWizardPage* formatPage = c.formatPageIndex ? wizard->getPage(c.formatPageIndex) : nullptr;
        WizardDriver drive(*wizard);
        drive.expectPage(wizard->getDatabasePage(), "database");
        drive.next();
        drive.expectPage(wizard->getInputFilePage(), "input file");
        drive.next();
        if (formatPage)
        {
            drive.expectPage(formatPage, "format");
            drive.back();
            drive.expectPage(wizard->getInputFilePage(), "input file");
            drive.next();
            drive.next();
        }
        drive.expectPage(wizard->getDefaultsPage(), "default field settings");
        drive.next();
        drive.expectPage(wizard->getFinalPage(), "final");
        // Back from the final page, then from the defaults: the input file page,
        // whatever the format.
        drive.back();
        drive.expectPage(wizard->getDefaultsPage(), "default field settings");
        drive.back();
        drive.expectPage(wizard->getInputFilePage(), "input file");
        drive.next();
        if (formatPage)
            drive.next();
        drive.next();
        drive.finish();
        EXPECT_TRUE(drive.run(MainWizard::databasePageIndex));
        EXPECT_TRUE(drive.boxes.empty());
    }
}

TEST_F(WizardPagesTest, FinishReturnsTrueAndCancelFalse)
{
    pointAt(database());
    {
        WizardDriver drive(*wizard);
        drive.cancel();
        EXPECT_FALSE(drive.run(MainWizard::databasePageIndex));
    }
    renew();
    pointAt(database());
    WizardDriver drive(*wizard);
    drive.expectPage(wizard->getDatabasePage(), "database");
    drive.next();
    drive.next();  // XML: no sample
    drive.next();
    drive.finish();
    EXPECT_TRUE(drive.run(MainWizard::databasePageIndex));
}

TEST_F(WizardPagesTest, StartPageLoadFailureStaysOnThePage)
{
    WizardDriver drive(*wizard);
    drive.step([&] { wizard->getLoadRadio()->SetValue(true); });
    drive.next();
    drive.expectPage(wizard->getStartPage(), "start");
    drive.cancel();
    EXPECT_FALSE(drive.run(MainWizard::startPageIndex));
    ASSERT_EQ(1u, drive.boxes.size());
    EXPECT_EQ("Error", drive.boxes[0].caption);
    // The line the user knows, and why under it: the path field is empty.
    EXPECT_EQ("Cannot load project file.\n\nThe file \"\" cannot be read.", drive.boxes[0].message);
    EXPECT_EQ(wizard, drive.boxes[0].parent);
}

TEST_F(WizardPagesTest, CreateKeepsOnlyTheConnectionAndInputOfThePreviousRun)
{
    ProjectSettings previous;
    for (const auto& [key, value] : std::map<wxString, wxString>{
             {"server", "old-host"}, {"database_path", "/old.fdb"}, {"user", "OLD"},
             {"password", "oldpw"}, {"database_charset", "WIN1252"}, {"formatXML", "0"},
             {"formatCSV", "1"}, {"formatFlatFile", "0"}, {"input_file", "/old.csv"},
             {"file_charset", "CP1252"}, {"delimcomma", "1"}, {"delimtab", "0"},
             {"trim", "0"}, {"link", "0"}, {"marker_1", "5"}})
        previous.setSetting(key, value);
    ASSERT_TRUE(previous.saveProject(lastProjectPath(), nullptr));
    delete wizard;
    wizard = new MainWizard(nullptr);
    EXPECT_TRUE(wizard->getReuseRadio()->GetValue());

    WizardDriver drive(*wizard);
    drive.step([&] { wizard->getCreateRadio()->SetValue(true); });
    drive.next();
    drive.expectPage(wizard->getDatabasePage(), "database");
    drive.cancel();
    drive.run(MainWizard::startPageIndex);

    EXPECT_EQ("old-host", text(*wizard, "server"));
    EXPECT_EQ("/old.fdb", text(*wizard, "database_path"));
    EXPECT_EQ("OLD", text(*wizard, "user"));
    EXPECT_EQ("oldpw", text(*wizard, "password"));
    EXPECT_EQ("/old.csv", text(*wizard, "input_file"));
    EXPECT_TRUE(wizard->getFormatCsv()->GetValue());
    // Everything else is back to the defaults, the markers included.
    EXPECT_TRUE(control<wxRadioButton>(*wizard, "delimtab")->GetValue());
    EXPECT_TRUE(control<wxCheckBox>(*wizard, "trim")->GetValue());
    EXPECT_TRUE(wizard->getLinkCheck()->GetValue());
    EXPECT_TRUE(wizard->getRuler()->getMarkers().empty());
    EXPECT_TRUE(wizard->getProjectFileName().empty());
}

TEST_F(WizardPagesTest, ReuseLoadsThePreviousRunWhole)
{
    ProjectSettings previous;
    previous.setSetting("user", "OLD");
    previous.setSetting("trim", "0");
    previous.setSetting("link", "1");
    previous.setSetting("marker_1", "5");
    ASSERT_TRUE(previous.saveProject(lastProjectPath(), nullptr));
    delete wizard;
    wizard = new MainWizard(nullptr);

    WizardDriver drive(*wizard);
    drive.next();
    drive.expectPage(wizard->getDatabasePage(), "database");
    drive.cancel();
    drive.run(MainWizard::startPageIndex);
    EXPECT_EQ("OLD", text(*wizard, "user"));
    EXPECT_FALSE(control<wxCheckBox>(*wizard, "trim")->GetValue());
    EXPECT_FALSE(wizard->getLinkCheck()->GetValue()) << "a reused project maps by itself only when asked";
    EXPECT_EQ((std::vector<int>{5}), wizard->getRuler()->getMarkers());
    EXPECT_EQ(lastProjectPath(), wizard->getProjectFileName());
}

TEST_F(WizardPagesTest, ConnectionTestDecidesWhetherTheDatabasePageIsLeft)
{
    testing_support::TempDatabase& db = database();
    control<wxTextCtrl>(*wizard, "server")->SetValue("");
    control<wxTextCtrl>(*wizard, "database_path")
        ->SetValue(wxString::FromUTF8(db.path() + ".missing"));
    WizardDriver drive(*wizard);
    drive.next();
    drive.expectPage(wizard->getDatabasePage(), "database");
    drive.step([&] { pointAt(database()); });
    drive.next();
    drive.expectPage(wizard->getInputFilePage(), "input file");
    drive.cancel();
    drive.run(MainWizard::databasePageIndex);
    ASSERT_EQ(1u, drive.boxes.size());
    EXPECT_EQ("Database error", drive.boxes[0].caption);
    EXPECT_TRUE(DatabaseConnection::getInstance().getPendingServerVersion().Contains("Firebird"));
}

TEST_F(WizardPagesTest, InputFileChecks)
{
    pointAt(database());
    struct Case
    {
        const char* name;
        const char* format;
        std::string file;
        const char* caption;  // of the one box shown; null: the check passes
    };
    std::string cut(FileSample::maxBytes - 1, 'x');
    cut += "\xC3\xA9";
    const Case cases[] = {
        {"missing CSV", "formatCSV", "/nonexistent/in.csv", "Error"},
        {"missing fixed-width", "formatFlatFile", "/nonexistent/in.txt", "Error"},
        {"undecodable", "formatCSV", writeFile("bad.csv", "\xFF\xFE\xFD"), "Warning"},
        {"empty", "formatCSV", writeFile("empty.csv", ""), nullptr},
        {"cut at the edge", "formatCSV", writeFile("cut.csv", cut), nullptr},
        {"XML is not read here", "formatXML", "/nonexistent/in.xml", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renew();
        pointAt(database());
        chooseFormat(c.format, c.file);
        WizardDriver drive(*wizard);
        drive.next();
        drive.expectPage(wizard->getInputFilePage(), "input file");
        drive.next();
        if (c.caption)
        {
            drive.expectPage(wizard->getInputFilePage(), "input file");
            // Going back is never checked.
            drive.back();
            drive.expectPage(wizard->getDatabasePage(), "database");
        }
        drive.cancel();
        EXPECT_FALSE(drive.run(MainWizard::databasePageIndex));
        if (c.caption)
        {
            ASSERT_EQ(1u, drive.boxes.size());
            EXPECT_EQ(c.caption, drive.boxes[0].caption);
        }
        else
            EXPECT_TRUE(drive.boxes.empty());
        if (c.name == std::string("empty"))
        {
            EXPECT_EQ("", wizard->getCsvSample()->GetValue());
        }
        if (c.name == std::string("cut at the edge"))
        {
            EXPECT_EQ(FileSample::maxBytes - 1, wizard->getCsvSample()->GetValue().length());
        }
    }
}

// The character set box takes the database's spellings; a name no converter knows
// keeps the user on the page with a message naming it, for both text formats.
TEST_F(WizardPagesTest, InputCharsetNamesAreCheckedWhenTheInputPageIsLeft)
{
    struct Case
    {
        const char* format;
        const char* charset;
        const char* sample;  // as UTF-8; null: refused
    };
    const std::string cp1250 = writeFile("cp1250.csv", "\x8A\x9A\xE8\xF8");
    const Case cases[] = {
        {"formatCSV", "WIN1250", "Šščř"},
        {"formatFlatFile", "WIN1250", "Šščř"},
        {"formatCSV", "WIN9999", nullptr},
        {"formatFlatFile", "ISO8859_99", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " " + c.charset);
        renew();
        pointAt(database());
        chooseFormat(c.format, cp1250);
        wizard->getCsvSample()->SetValue("before");
        WizardDriver drive(*wizard);
        drive.next();
        drive.step([&] { control<wxComboBox>(*wizard, "file_charset")->SetValue(c.charset); });
        drive.next();
        if (!c.sample)
            drive.expectPage(wizard->getInputFilePage(), "input file");
        drive.cancel();
        EXPECT_FALSE(drive.run(MainWizard::databasePageIndex));
        if (c.sample)
        {
            EXPECT_TRUE(drive.boxes.empty());
            EXPECT_EQ(c.sample, wizard->getCsvSample()->GetValue().utf8_string());
            continue;
        }
        ASSERT_EQ(1u, drive.boxes.size());
        EXPECT_EQ("Error", drive.boxes[0].caption);
        EXPECT_TRUE(drive.boxes[0].message.Contains(wxString("\"") + c.charset + "\""))
            << drive.boxes[0].message;
        EXPECT_TRUE(drive.boxes[0].message.Contains("WIN1250")) << drive.boxes[0].message;
        EXPECT_EQ("before", wizard->getCsvSample()->GetValue()) << "the file was not read";
    }
}

TEST_F(WizardPagesTest, ALoadedProjectOpensOnTheDatabasePageWithBackToTheStart)
{
    ProjectSettings project;
    project.setSetting("user", "LOADED");
    const wxString path = wxString::FromUTF8(testing_support::makeTempDir("dip")) + "/p.dip";
    ASSERT_TRUE(project.saveProject(path, nullptr));
    // As the main window loads a project: the chosen path, then the database page.
    wizard->getProjectPathField()->SetValue(path);
    wxString chosen;
    ASSERT_TRUE(wizard->loadProjectFile(chosen));

    const auto backEnabled = [&] { return wizard->FindWindow(wxID_BACKWARD)->IsEnabled(); };
    WizardDriver drive(*wizard);
    drive.expectPage(wizard->getDatabasePage(), "database");
    drive.step([&] { EXPECT_TRUE(backEnabled()); });
    drive.back();
    drive.expectPage(wizard->getStartPage(), "start");
    drive.step([&] {
        EXPECT_FALSE(backEnabled());
        EXPECT_TRUE(wizard->getLoadRadio()->GetValue());
        EXPECT_EQ(path, wizard->getProjectPathField()->GetValue());
    });
    drive.next();
    drive.expectPage(wizard->getDatabasePage(), "database");
    drive.step([&] { EXPECT_TRUE(backEnabled()); });
    drive.cancel();
    EXPECT_FALSE(drive.run(MainWizard::databasePageIndex));
    EXPECT_TRUE(drive.boxes.empty());
    EXPECT_EQ("LOADED", text(*wizard, "user"));
}

// A project saved after relative paths were typed must work from any folder: the
// input file, and a database file of the embedded engine, are stored as the absolute
// paths they named in the folder the program was started in, that folder joined to
// the text as typed. What the field shows is what is stored.
TEST_F(WizardPagesTest, TypedRelativePathsAreStoredAbsolute)
{
    pointAt(database());
    const wxString relative = relativeDatabasePath();
    ASSERT_FALSE(wxFileName(relative).IsAbsolute());
    const wxString absolute = startFolder() + "/" + relative;
    const wxString input = startFolder() + "/data/../data/people.xml";
    WizardDriver drive(*wizard);
    drive.step([&] { type("database_path", relative); });
    drive.next();
    drive.expectPage(wizard->getInputFilePage(), "input file");
    drive.step([&] {
        EXPECT_EQ(absolute, text(*wizard, "database_path"));
        type("input_file", "data/../data/people.xml");
    });
    drive.next();  // XML: the file is read when the project is applied
    drive.expectPage(wizard->getDefaultsPage(), "default field settings");
    drive.step([&] { EXPECT_EQ(input, text(*wizard, "input_file")); });
    drive.next();
    const ProjectSettings stored = finishedSettings(drive);
    EXPECT_EQ(absolute, stored.getSetting("database_path"));
    EXPECT_EQ(input, stored.getSetting("input_file"));
}

// A typed path is stored as the start folder joined to the text as typed, so that the
// project opens the file that the typed path opens there: ".." after a symbolic link
// goes up from where the link leads, and "~" is a folder of that name, as no shell
// expands it. The sample shown is that file's.
TEST_F(WizardPagesTest, TypedPathsAreStoredAsTheFilesTheyOpen)
{
    const std::string start = testing_support::makeTempDir("start");
    std::filesystem::create_directories(start + "/real/sub");
    std::filesystem::create_directories(start + "/~");
    std::filesystem::create_directory_symlink("real/sub", start + "/link");
    std::ofstream(start + "/real/people.csv") << "behind the link";
    std::ofstream(start + "/people.csv") << "in the start folder";
    std::ofstream(start + "/~/people.csv") << "in the folder named ~";
    const StartFolderReadAs readAs(wxString::FromUTF8(start));
    struct Case
    {
        const char* typed;
        const char* stored;  // below the start folder
        const char* sample;
    };
    const Case cases[] = {
        {"link/../people.csv", "link/../people.csv", "behind the link"},
        {"~/people.csv", "~/people.csv", "in the folder named ~"},
        {"./people.csv", "people.csv", "in the start folder"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        renew();
        pointAt(database());
        chooseFormat("formatCSV", c.typed);
        WizardDriver drive(*wizard);
        drive.next();
        drive.expectPage(wizard->getInputFilePage(), "input file");
        drive.next();
        drive.expectPage(wizard->getCsvPage(), "CSV");
        drive.step([&] {
            EXPECT_EQ(wxString::FromUTF8(start + "/" + c.stored), text(*wizard, "input_file"));
            EXPECT_EQ(c.sample, wizard->getCsvSample()->GetValue());
        });
        drive.cancel();
        EXPECT_FALSE(drive.run(MainWizard::databasePageIndex));
        EXPECT_TRUE(drive.boxes.empty());
    }
}

// When the start folder cannot be read (it has been removed since the program
// started), a typed relative path cannot be made absolute: the page says so, naming
// the path, and keeps the user there with the path as typed. A path that needs no
// start folder is taken as ever: an absolute one, and a name that is no file here,
// which the embedded engine looks up in its alias list.
TEST_F(WizardPagesTest, ARelativePathNeedsAStartFolderThatCanBeRead)
{
    const wxString relativeDatabase = relativeDatabasePath();
    const std::string csv = writeFile("in.csv", "a;b\n1;2\n");
    const StartFolderReadAs readAs("");
    struct Case
    {
        const char* name;
        const char* field;
        wxString typed;
        const char* caption;  // of the one box shown; null: the page is left
        bool aboutTheStartFolder;
    };
    const Case cases[] = {
        {"a relative input file", "input_file", "in.csv", "Error", true},
        {"a relative path of a database file", "database_path", relativeDatabase, "Error", true},
        {"an absolute input file", "input_file", wxString::FromUTF8(csv), nullptr, false},
        {"an alias", "database_path", "no-such-alias-or-file", "Database error", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renew();
        pointAt(database());
        chooseFormat("formatCSV", csv);
        type(c.field, c.typed);
        const bool onInputPage = c.field == std::string("input_file");
        WizardDriver drive(*wizard);
        if (onInputPage)
        {
            drive.next();
            drive.expectPage(wizard->getInputFilePage(), "input file");
        }
        drive.next();
        if (!c.caption)
            drive.expectPage(wizard->getCsvPage(), "CSV");
        else if (onInputPage)
            drive.expectPage(wizard->getInputFilePage(), "input file");
        else
            drive.expectPage(wizard->getDatabasePage(), "database");
        drive.cancel();
        EXPECT_FALSE(drive.run(MainWizard::databasePageIndex));
        EXPECT_EQ(c.typed, text(*wizard, c.field));
        if (!c.caption)
        {
            EXPECT_TRUE(drive.boxes.empty());
            continue;
        }
        ASSERT_EQ(1u, drive.boxes.size());
        EXPECT_EQ(c.caption, drive.boxes[0].caption);
        const wxString& message = drive.boxes[0].message;
        if (c.aboutTheStartFolder)
        {
            EXPECT_TRUE(message.Contains("\"" + c.typed + "\"")) << message;
        }
        EXPECT_EQ(c.aboutTheStartFolder, message.Contains("no longer exists")) << message;
    }
}

// A server opens its own path, and a name that is no file in the start folder is one
// the embedded engine looks up in its alias list: both are stored as typed.
TEST_F(WizardPagesTest, ServerPathsAndAliasNamesAreStoredAsTyped)
{
    struct Case
    {
        const char* name;
        wxString server;
        wxString typed;
    };
    const Case cases[] = {
        {"a server's path, though it names a file here too", "localhost", relativeDatabasePath()},
        {"a server's path", "localhost", "people.fdb"},
        {"an alias", "", "no-such-alias-or-file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renew();
        pointAt(database());
        control<wxTextCtrl>(*wizard, "server")->SetValue(c.server);
        WizardDriver drive(*wizard);
        drive.step([&] { type("database_path", c.typed); });
        drive.next();  // the connection fails, which keeps the wizard on the page
        drive.expectPage(wizard->getDatabasePage(), "database");
        drive.cancel();
        EXPECT_FALSE(drive.run(MainWizard::databasePageIndex));
        EXPECT_EQ(c.typed, text(*wizard, "database_path"));
    }
}

// A stored project keeps its paths as they are: only what the user types is changed.
TEST_F(WizardPagesTest, ALoadedProjectsRelativePathsStayAsStored)
{
    ProjectSettings project;
    project.setSetting("server", "");
    project.setSetting("database_path", relativeDatabasePath());
    project.setSetting("password", "masterkey");
    project.setSetting("formatXML", "1");
    project.setSetting("input_file", "data/people.xml");
    wxString path = wxString::FromUTF8(testing_support::makeTempDir("dip")) + "/p.dip";
    ASSERT_TRUE(project.saveProject(path, nullptr));
    ASSERT_TRUE(wizard->loadProjectFile(path));

    WizardDriver drive(*wizard);
    drive.next();  // connects through the relative path, from the start folder
    drive.expectPage(wizard->getInputFilePage(), "input file");
    drive.next();
    drive.next();
    const ProjectSettings stored = finishedSettings(drive);
    EXPECT_EQ(relativeDatabasePath(), stored.getSetting("database_path"));
    EXPECT_EQ("data/people.xml", stored.getSetting("input_file"));
}
