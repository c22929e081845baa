// Saving a project from the Project menu: to its own file, under a new name, and a
// save that the file system refuses, which the user is told about.
#include "AnsweredBox.h"
#include "FileText.h"
#include "InputTreeFixture.h"
#include "MessageBoxCapture.h"
#include "OwnDisplayChild.h"

#include "app/CommandIds.h"

#include <wx/filedlg.h>

#include <filesystem>
#include <fstream>

namespace
{
class SaveProjectTest : public InputTreeFixture
{
protected:
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }
    bool enabled(int id)
    {
        wxUpdateUIEvent event(id);
        frame->ProcessWindowEvent(event);
        return event.GetEnabled();
    }
};
} // namespace

TEST_F(SaveProjectTest, SaveWritesTheProjectFileOrAsksForOne)
{
    add(root, recordNode("orders", 1));
    frame->getSettings().setSetting("user", "SOMEONE");
    ASSERT_TRUE(enabled(ID_SAVE_PROJECT_AS));

    // No name yet: Save asks for one; cancelled, nothing is written.
    wxTEST_DIALOG(command(ID_SAVE_PROJECT), wxExpectModal<wxFileDialog>(wxString()));
    EXPECT_TRUE(frame->getProjectPath().empty());
    EXPECT_TRUE(enabled(ID_SAVE_PROJECT));

    // With a name, Save writes to it without a question.
    const std::string path = testing_support::makeTempDir("save") + "/orders.dip";
    frame->updateTitle(wxString::FromUTF8(path));
    EXPECT_EQ("orders.dip - Quarnello", frame->GetTitle());
    command(ID_SAVE_PROJECT);
    ProjectSettings saved;
    ASSERT_TRUE(saved.loadProject(wxString::FromUTF8(path), nullptr));
    EXPECT_EQ("SOMEONE", saved.getSetting("user"));
    EXPECT_FALSE(enabled(ID_SAVE_PROJECT)) << "saved: nothing left to save";
    EXPECT_FALSE(enabled(ID_SAVE_PROJECT_AS));
}

TEST_F(SaveProjectTest, ARefusedSaveIsShown)
{
    frame->getSettings().setSetting("user", "SOMEONE");
    // A folder whose parent does not exist cannot be made.
    frame->updateTitle(wxString::FromUTF8(testing_support::scratchDir() + "/no/such/dir/p.dip"));
    ShownMessageBox box;
    wxTEST_DIALOG(command(ID_SAVE_PROJECT), CaptureMessageBox(box));
    EXPECT_EQ("Error", box.caption);
    EXPECT_TRUE(box.message.Contains(frame->getSettings().getSaveError())) << box.message;
    EXPECT_FALSE(frame->getSettings().getSaveError().empty());
    EXPECT_TRUE(enabled(ID_SAVE_PROJECT)) << "still unsaved";

    // Save As cancelled: nothing happens.
    wxTEST_DIALOG(command(ID_SAVE_PROJECT_AS), wxExpectModal<wxFileDialog>(wxString()));
    EXPECT_EQ("p.dip - Quarnello", frame->GetTitle());

    // Save As into a folder that cannot be written: shown, and the project keeps the
    // name and file it had instead of taking one that was never written.
    const wxString before = frame->getProjectPath();
    ShownMessageBox refused;
    wxTEST_DIALOG(frame->saveProjectAs("/proc/x"), CaptureMessageBox(refused));
    EXPECT_EQ("Error", refused.caption);
    EXPECT_TRUE(refused.message.Contains("could not be saved")) << refused.message;
    EXPECT_EQ(before, frame->getProjectPath());
    EXPECT_EQ("p.dip - Quarnello", frame->GetTitle());
}

// The file selector adds no extension to a name typed without one: the project gets
// ".dip", so that "Load project" lists it, and the question before overwriting is asked
// of the file that is written. A name with an extension is kept as typed. (The selector
// of the test's display gives back no path: the name chosen is handed over directly.)
TEST_F(SaveProjectTest, SaveAsGivesANameWithoutAnExtensionDipAndAsksAboutTheFileWritten)
{
    const std::string dir = testing_support::makeTempDir("saveas");
    std::ofstream(dir + "/taken.dip") << "old";
    std::ofstream(dir + "/plain") << "old";
    struct Case
    {
        const char* typed;
        const char* written;
        bool asked;
    } cases[] = {
        {"noext", "noext.dip", false},
        {"plain", "plain.dip", false},  // "plain" itself is not written: no question
        {"taken", "taken.dip", true},
        {"named.dip", "named.dip", false},
        {"taken.dip", "taken.dip", true},
        {"notes.txt", "notes.txt", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        frame->getSettings().setSetting("user", wxString("SOMEONE ") + c.typed);
        const wxString typed = wxString::FromUTF8(dir + "/" + c.typed);
        const std::string written = dir + "/" + c.written;
        if (c.asked)
        {
            // No: nothing is written, and the project keeps its name.
            const wxString titleBefore = frame->GetTitle();
            const std::string contentBefore = testing_support::fileText(written);
            ShownMessageBox box;
            bool saved = true;
            wxTEST_DIALOG(saved = frame->saveProjectAs(typed), CaptureMessageBox(box, wxID_NO));
            EXPECT_FALSE(saved);
            EXPECT_EQ("Confirm", box.caption);
            EXPECT_EQ("File '" + wxString::FromUTF8(written)
                          + "' already exists, do you really want to overwrite it?",
                      box.message);
            EXPECT_EQ(wxYES_NO, box.style & (wxYES_NO | wxOK | wxCANCEL));
            EXPECT_EQ(contentBefore, testing_support::fileText(written));
            EXPECT_EQ(titleBefore, frame->GetTitle());
            EXPECT_TRUE(enabled(ID_SAVE_PROJECT)) << "still unsaved";

            wxTEST_DIALOG(saved = frame->saveProjectAs(typed), CaptureMessageBox(box, wxID_YES));
            EXPECT_TRUE(saved);
        }
        else
            EXPECT_TRUE(frame->saveProjectAs(typed));
        EXPECT_EQ(wxString::FromUTF8(written), frame->getProjectPath());
        EXPECT_EQ(wxString::FromUTF8(c.written) + " - Quarnello", frame->GetTitle());
        ProjectSettings saved;
        ASSERT_TRUE(saved.loadProject(wxString::FromUTF8(written), nullptr));
        EXPECT_EQ(wxString("SOMEONE ") + c.typed, saved.getSetting("user"));
        EXPECT_FALSE(enabled(ID_SAVE_PROJECT));
    }
    EXPECT_EQ("old", testing_support::fileText(dir + "/plain"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/noext"));
}

// The question before a project file is overwritten is there to keep the file: Return and
// Space, which press the default button, keep it, as Esc does; only Yes, clicked or by
// its mnemonic, overwrites. The keys and clicks reach the real box through the X server.
TEST_F(SaveProjectTest, TheQuestionBeforeOverwritingKeepsTheFileUnlessYesIsPressed)
{
    // Keys are typed into the box: no other test's window may take them.
    if (ranInAChildOnOwnDisplay(1280, 1024))
        return;
    const std::string written = testing_support::makeTempDir("keep") + "/taken.dip";
    for (const testing_support::QuestionAnswer& c :
         testing_support::answersToAStoppingQuestion("Yes", "alt+y", "No"))
    {
        SCOPED_TRACE(c.what);
        std::ofstream(written) << "old";
        frame->getSettings().setSetting("user", "SOMEONE");
        bool saved = !c.goesOn;
        const testing_support::AnsweredBox box = testing_support::answerShownBox(
            [&] { saved = frame->saveProjectAs(wxString::FromUTF8(written)); }, c.answer);
        EXPECT_TRUE(box.endedByTheAnswer);
        EXPECT_EQ("Confirm", box.title);
        EXPECT_EQ(c.goesOn, saved);
        if (c.goesOn)
        {
            ProjectSettings stored;
            ASSERT_TRUE(stored.loadProject(wxString::FromUTF8(written), nullptr));
            EXPECT_EQ("SOMEONE", stored.getSetting("user"));
        }
        else
            EXPECT_EQ("old", testing_support::fileText(written));
    }
}
