// Applying a project: the setup wizard run through the main window's own commands,
// then the window's settings, trees, title, automatic copy and command states.
#include "AppDatabase.h"
#include "ErrorCount.h"
#include "ErrorOutputFile.h"
#include "MessageBoxCapture.h"
#include "NamedPipe.h"

#include "../wizard/WizardDriver.h"

#include "app/CommandIds.h"
#include "app/CommandLineOptions.h"
#include "app/MainFrame.h"
#include "engine/ImportOptionsDialog.h"
#include "model/NodeData.h"
#include "model/ProjectFile.h"
#include "toolkit/FileTextControl.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

namespace
{
class ApplyProjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        db = std::make_unique<AppDatabase>(std::vector<std::string>{
            "create table people (id integer not null primary key, name varchar(40))"});
        dir = testing_support::makeTempDir("apply");
        frame = new MainFrame();
    }
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        DatabaseConnection::getInstance().reset();
        db.reset();
    }

    std::string writeInput(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The first pages of a new project on the test's database: the input file in the
    // format of format ("formatCSV", "formatXML"), the input page left.
    void newProjectUpToInput(WizardDriver& drive, const char* format, const std::string& input)
    {
        drive.next();  // start page: a new project
        drive.onPage([&](wxWizardPage*) {
            drive.set("server", "");
            drive.set("database_path", wxString::FromUTF8(db->tdb.path()));
            drive.set("password", "masterkey");
        });
        drive.next();
        drive.onPage([&, format, input](wxWizardPage*) {
            drive.set(format, "1");
            drive.set("input_file", wxString::FromUTF8(input));
        });
        drive.next();
    }

    // A new CSV project on the test's database, through every page of the wizard.
    void newCsvProject(WizardDriver& drive, const std::string& input)
    {
        newProjectUpToInput(drive, "formatCSV", input);
        drive.onPage([&](wxWizardPage* page) {
            EXPECT_EQ(drive.wizard()->getCsvPage(), page);
            drive.set("delimcomma", "1");
            drive.set("firstlinecolnames", "1");
        });
        drive.next();
        drive.next();
        drive.finish();
    }

    bool enabled(int id)
    {
        wxUpdateUIEvent event(id);
        frame->ProcessWindowEvent(event);
        return event.GetEnabled();
    }

    wxTreeItemId child(const wxTreeItemId& parent, const wxString& name)
    {
        wxTreeCtrl* tree = frame->getInputTree();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie))
            if (frame->getNodeData(item) && frame->getNodeData(item)->name == name)
                return item;
        return wxTreeItemId();
    }

    std::unique_ptr<AppDatabase> db;
    std::string dir;
    MainFrame* frame = nullptr;
};
} // namespace

TEST_F(ApplyProjectTest, ANewProjectReplacesTheSettingsMapsAndWritesTheCopy)
{
    // An earlier project's marker must not survive into the next one.
    frame->getSettings().setSetting("marker_3", "9");
    const std::string input = writeInput("people.csv", "ID,NAME\n1,Ada\n2,Brian\n");
    WizardDriver drive;
    newCsvProject(drive, input);
    drive.during([&] { frame->startProject(false); });
    EXPECT_TRUE(drive.boxes.empty());

    ProjectSettings& settings = frame->getSettings();
    EXPECT_EQ(36, std::distance(settings.begin(), settings.end()));
    wxString value;
    EXPECT_FALSE(settings.hasSetting("marker_3", value));
    EXPECT_EQ("Quarnello", frame->GetTitle());
    EXPECT_TRUE(frame->getProjectPath().empty());
    EXPECT_TRUE(settings.isModified());
    EXPECT_TRUE(enabled(ID_SAVE_PROJECT));

    // "link" was on: the table and its columns were mapped by name.
    const wxTreeItemId root = frame->getInputTree()->GetRootItem();
    const wxTreeItemId people = child(root, "people");
    ASSERT_TRUE(people.IsOk());
    EXPECT_EQ("PEOPLE", frame->getNodeData(people)->getDbName());
    EXPECT_EQ("NAME", frame->getNodeData(child(people, "NAME"))->getDbName());
    EXPECT_EQ(people, frame->getInputTree()->GetSelection()) << "the first child is selected";
    EXPECT_TRUE(enabled(ID_RUN_DATA_IMPORT));
    EXPECT_TRUE(enabled(ID_REFRESH_DATABASE)) << "the database tree is loaded";
    EXPECT_EQ(wxString::FromUTF8(input), frame->GetStatusBar()->GetStatusText(0));

    // The automatic copy holds the project with its mapping.
    ProjectSettings copy;
    ASSERT_TRUE(copy.loadProject(lastProjectPath(), nullptr));
    EXPECT_EQ("1", copy.getSetting("formatCSV"));
    std::ifstream saved(lastProjectPath().utf8_string());
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_NE(std::string::npos, text.find("<dbName>PEOPLE</dbName>"));
}

TEST_F(ApplyProjectTest, ALoadedProjectIsCheckedAgainstInputAndDatabase)
{
    const std::string input = writeInput("people.csv", "ID,NAME\n1,Ada\n");
    const std::string project = dir + "/stored.dip";
    {
        ProjectSettings stored;
        auto* wizard = new MainWizard(nullptr);
        wizard->saveToSettings(stored);
        wizard->Destroy();
        for (const auto& [key, value] : std::map<wxString, wxString>{
                 {"server", ""}, {"database_path", wxString::FromUTF8(db->tdb.path())},
                 {"password", "masterkey"}, {"formatXML", "0"}, {"formatCSV", "1"},
                 {"input_file", wxString::FromUTF8(input)}, {"delimcomma", "1"},
                 {"delimtab", "0"}, {"firstlinecolnames", "1"}})
            stored.setSetting(key, value);
        ASSERT_TRUE(stored.saveProject(wxString::FromUTF8(project), nullptr));
        // The stored nodes: NAME mapped to a column the table no longer has, and a
        // column the input no longer has.
        std::ifstream in(project);
        std::string xml((std::istreambuf_iterator<char>(in)), {});
        const std::string nodes =
            "<node name=\"people\" type=\"0\"><dbName>PEOPLE</dbName>"
            "<node name=\"ID\" type=\"0\"><dbName>ID</dbName></node>"
            "<node name=\"NAME\" type=\"0\"><dbName>NICKNAME</dbName></node>"
            "<node name=\"AGE\" type=\"0\"><dbName>AGE</dbName></node></node>";
        xml.insert(xml.rfind("</root>"), nodes);
        std::ofstream(project) << xml;
    }

    WizardDriver drive;
    drive.onPage([&](wxWizardPage*) {
        drive.wizard()->getLoadRadio()->SetValue(true);
        drive.wizard()->getProjectPathField()->SetValue(wxString::FromUTF8(project));
    });
    drive.next();
    drive.onPage([&](wxWizardPage*) {
        EXPECT_FALSE(drive.wizard()->getLinkCheck()->IsThisEnabled());
    });
    drive.next();
    drive.next();
    drive.next();  // CSV page
    drive.next();
    drive.finish();
    drive.during([&] { frame->startProject(false); });

    ASSERT_EQ(2u, drive.boxes.size());
    EXPECT_EQ("Input structure changed", drive.boxes[0].caption);
    EXPECT_EQ("The following nodes have not been found in input:\r\n\r\nAGE", drive.boxes[0].message);
    EXPECT_EQ("Mismatched columns", drive.boxes[1].caption);
    EXPECT_TRUE(drive.boxes[1].message.Contains("NICKNAME")) << drive.boxes[1].message;
    EXPECT_EQ("stored.dip - Quarnello", frame->GetTitle());
    EXPECT_EQ(wxString::FromUTF8(project), frame->getProjectPath());
    EXPECT_TRUE(frame->getSettings().isModified())
        << "loaded from its file, then changed by the check against the database";
    EXPECT_TRUE(frame->projectNeededRepair());

    const wxTreeItemId people = child(frame->getInputTree()->GetRootItem(), "people");
    EXPECT_EQ("ID", frame->getNodeData(child(people, "ID"))->getDbName());
    EXPECT_TRUE(frame->getNodeData(child(people, "NAME"))->getDbName().empty())
        << "the stored mapping the database lost is dropped, and not mapped by name";
}

TEST_F(ApplyProjectTest, AFailedAnalysisLeavesNoRunnableProjectAndKeepsTheCopy)
{
    WizardDriver first;
    newCsvProject(first, writeInput("people.csv", "ID,NAME\n1,Ada\n"));
    first.during([&] { frame->startProject(false); });
    ASSERT_TRUE(enabled(ID_RUN_DATA_IMPORT));
    const std::string copyPath = lastProjectPath().utf8_string();
    std::ifstream before(copyPath);
    const std::string copyBefore((std::istreambuf_iterator<char>(before)), {});

    // The next project's input holds only its column names: the analysis refuses it.
    WizardDriver second;
    second.onPage([&](wxWizardPage*) { second.wizard()->getCreateRadio()->SetValue(true); });
    newCsvProject(second, writeInput("empty.csv", "ID,NAME\n"));
    second.during([&] { frame->startProject(false); });
    ASSERT_EQ(1u, second.boxes.size());

    EXPECT_FALSE(frame->getInputTree()->GetRootItem().IsOk());
    EXPECT_EQ("Quarnello", frame->GetTitle());
    EXPECT_FALSE(enabled(ID_RUN_DATA_IMPORT)) << "the mapped state of the old tree is gone";
    EXPECT_FALSE(enabled(ID_CLEAR_ALL_MAPPINGS));
    ImportOptionsDialog options(frame);
    EXPECT_FALSE(frame->runImport(options, true)) << "nothing to run without a tree";

    // Neither the failed apply nor the next project start rewrites the copy from the
    // half-built state.
    WizardDriver third;
    third.cancel();
    third.during([&] { frame->startProject(false); });
    std::ifstream after(copyPath);
    const std::string copyAfter((std::istreambuf_iterator<char>(after)), {});
    EXPECT_EQ(copyBefore, copyAfter);
}

// A loaded project whose input is no regular file: applying it must not open that
// path (a named pipe would keep the program waiting for ever). XML input passes no
// page check of the wizard, so applying is where it is refused.
TEST_F(ApplyProjectTest, AnInputThatIsNoRegularFileIsRefusedBeforeItIsOpened)
{
    testing_support::NamedPipe pipe(dir + "/people.xml");
    const std::string folder = dir + "/folder.xml";
    std::filesystem::create_directory(folder);
    for (const std::string& input : {pipe.path(), folder})
    {
        SCOPED_TRACE(input);
        const std::string project = dir + "/stored.dip";
        {
            ProjectSettings stored;
            auto* wizard = new MainWizard(nullptr);
            wizard->saveToSettings(stored);
            wizard->Destroy();
            for (const auto& [key, value] : std::map<wxString, wxString>{
                     {"server", ""}, {"database_path", wxString::FromUTF8(db->tdb.path())},
                     {"password", "masterkey"}, {"formatXML", "1"}, {"formatCSV", "0"},
                     {"input_file", wxString::FromUTF8(input)}})
                stored.setSetting(key, value);
            ASSERT_TRUE(stored.saveProject(wxString::FromUTF8(project), nullptr));
        }
        WizardDriver drive;
        drive.onPage([&](wxWizardPage*) {
            drive.wizard()->getLoadRadio()->SetValue(true);
            drive.wizard()->getProjectPathField()->SetValue(wxString::FromUTF8(project));
        });
        drive.next();
        drive.next();
        drive.next();  // an XML file is not read on the input page
        drive.next();
        drive.finish();
        drive.during([&] { frame->startProject(false); });

        ASSERT_EQ(1u, drive.boxes.size());
        EXPECT_EQ("Error", drive.boxes[0].caption);
        EXPECT_TRUE(drive.boxes[0].message.Contains("\"" + wxString::FromUTF8(input) + "\""))
            << drive.boxes[0].message;
        EXPECT_TRUE(drive.boxes[0].message.Contains("not a regular file")) << drive.boxes[0].message;
        EXPECT_FALSE(frame->getInputTree()->GetRootItem().IsOk());
        EXPECT_EQ("Quarnello", frame->GetTitle());
        EXPECT_EQ(drive.boxes[0].message, frame->getInputRefusal());
    }
    EXPECT_FALSE(pipe.wasOpened()) << "the pipe was opened";
}

// A new XML project whose file is not well-formed: the analysis after the wizard says
// so in one box, the program's, with where the syntax fails; the toolkit's log shows
// no box of its own beside it.
TEST_F(ApplyProjectTest, AMalformedXmlFileIsOneBoxSayingWhereItFails)
{
    const std::string input = writeInput("people.xml", "<people><person></people>");
    WizardDriver drive;
    newProjectUpToInput(drive, "formatXML", input);  // an XML file is not read there
    drive.next();
    drive.finish();
    testing_support::ErrorCount log;
    drive.during([&] { frame->startProject(false); });

    EXPECT_EQ(0, log.errors);
    ASSERT_EQ(1u, drive.boxes.size());
    EXPECT_EQ("XML error", drive.boxes[0].caption);
    EXPECT_EQ("Document could not be loaded.\nMaybe XML syntax is invalid or file uses a "
              "different character set?\n\nThe XML file \"" + input
                  + "\" cannot be read: mismatched tag at line 1, column 19.",
              drive.boxes[0].message.utf8_string());
    EXPECT_FALSE(frame->getInputTree()->GetRootItem().IsOk());
}

// A project file the loader refuses: the usual line, and why under it (the box that
// "&Load project" shows too).
TEST_F(ApplyProjectTest, AProjectThatCannotBeOpenedSaysWhy)
{
    const std::string project = dir + "/broken.dip";
    std::ofstream(project) << "<?xml version=\"1.0\"?>\n<root>\n<wizard>\n</root>\n";
    CommandLineOptions options;
    options.projectFile = wxString::FromUTF8(project);
    options.insert = true;
    ShownMessageBox box;
    wxTEST_DIALOG(frame->runProjectFromCommandLine(options), CaptureMessageBox(box));
    EXPECT_EQ("Error", box.caption);
    EXPECT_TRUE(box.message.StartsWith("Cannot open project file.\n\nThe XML file \""
                                       + wxString::FromUTF8(project) + "\""))
        << box.message;
    EXPECT_TRUE(box.message.Contains("line 4")) << box.message;
}

namespace
{
// Answers a message box, noting what the error output (redirected to a file) held when
// the box came.
class BoxAfterErrorOutput : public wxExpectModalBase<MessageBoxDialog, BoxAfterErrorOutput>
{
public:
    BoxAfterErrorOutput(ShownMessageBox& into, std::string& outputSoFar,
                        const testing_support::ErrorOutputFile& output)
        : into_(&into), outputSoFar_(&outputSoFar), output_(&output)
    {
    }

protected:
    int OnInvoked(MessageBoxDialog* dlg) const override
    {
        into_->caption = dlg->getCaption();
        into_->message = dlg->getMessage();
        *outputSoFar_ = output_->text();
        return wxID_OK;
    }

private:
    ShownMessageBox* into_;
    std::string* outputSoFar_;
    const testing_support::ErrorOutputFile* output_;
};
} // namespace

// Where the embedded engine is left to fail (its lock folder would not be safe), the
// unattended run says why on the error output before the attach and before any box.
TEST_F(ApplyProjectTest, TheUnattendedRunSaysWhyTheEmbeddedEngineWillFailBeforeAnyBox)
{
    const std::string project = dir + "/embedded.dip";
    std::ofstream(project) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<wizard>"
                              "<server></server><database_path>"
                           << dir << "/none.fdb</database_path><user>SYSDBA</user>"
                           << "<formatCSV>1</formatCSV><input_file>" << dir
                           << "/people.csv</input_file></wizard>\n</root>\n";
    DatabaseConnection::setEmbeddedEngineAdvice("The shared lock folder is refused.\n\nJoin.");
    CommandLineOptions options;
    options.projectFile = wxString::FromUTF8(project);
    options.insert = true;

    testing_support::ErrorOutputFile output(dir + "/stderr.txt");
    ShownMessageBox advice, engine;
    std::string atAdvice, atEngine;
    wxTEST_DIALOG(frame->runProjectFromCommandLine(options),
                  BoxAfterErrorOutput(advice, atAdvice, output),
                  BoxAfterErrorOutput(engine, atEngine, output));
    output.restore();
    DatabaseConnection::setEmbeddedEngineAdvice("");

    EXPECT_EQ("Firebird lock folder", advice.caption);
    EXPECT_EQ("The shared lock folder is refused.\n\nJoin.", advice.message);
    EXPECT_EQ("Database error", engine.caption);
    EXPECT_EQ("quarnello: The shared lock folder is refused. Join.\n", atAdvice)
        << "said on one line before any box";
    EXPECT_EQ(0u, atEngine.rfind(atAdvice + "quarnello: ", 0)) << atEngine;
    EXPECT_EQ(atEngine + "quarnello: cannot connect to the database: The shared lock folder is "
                         "refused. Join; nothing imported\n",
              output.text()) << "the last line names the first reason";
}
