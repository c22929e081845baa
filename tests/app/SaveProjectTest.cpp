// Saving a project from the Project menu: to its own file, under a new name, and a
// save that the file system refuses, which the user is told about.
#include "InputTreeFixture.h"
#include "MessageBoxCapture.h"

#include "app/CommandIds.h"

#include <wx/filedlg.h>

#include <filesystem>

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
}
