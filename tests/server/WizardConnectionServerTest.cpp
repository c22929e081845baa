// The setup wizard's connection test against the private server: a wrong password
// keeps the user on the database page with the engine's message.
#include "ServerFixture.h"

#include "../wizard/WizardDriver.h"

#include "database/DatabaseConnection.h"

#include <wx/app.h>
#include <wx/textctrl.h>

#include <ibpp.h>

// A wrong password must keep the wizard on the database page with one engine error box; the right
// one then lets it move on to the input file page.
TEST(WizardOnServer, WrongPasswordKeepsTheDatabasePage)
{
    REQUIRE_SERVER(info);
    const std::string path = freshPath(info, "wizard");
    {
        // The database is created beforehand, so that the password is the only thing the first
        // attempt can fail on.
        IBPP::Database created =
            IBPP::DatabaseFactory(info.server, path, "SYSDBA", info.password, "", "UTF8", "");
        created->Create(3);
        created->Disconnect();
    }
    auto* wizard = new MainWizard(nullptr);
    // Finds a text control among the wizard's windows by name; a missing or differently typed
    // window gives null.
    auto field = [&](const char* name) {
        return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, wizard));
    };
    field("server")->SetValue(wxString::FromUTF8(info.server));
    field("database_path")->SetValue(wxString::FromUTF8(path));
    field("user")->SetValue("SYSDBA");
    field("password")->SetValue("wrong");

    WizardDriver drive(*wizard);
    drive.next();
    drive.expectPage(wizard->getDatabasePage(), "database");
    drive.step([&] { field("password")->SetValue(wxString::FromUTF8(info.password)); });
    drive.next();
    drive.expectPage(wizard->getInputFilePage(), "input file");
    drive.cancel();
    EXPECT_FALSE(drive.run(MainWizard::databasePageIndex));
    // Exactly one box: the wrong password's; the attempt with the right password shows none.
    ASSERT_EQ(1u, drive.boxes.size());
    EXPECT_EQ("Database error", drive.boxes[0].caption);
    EXPECT_TRUE(drive.boxes[0].message.StartsWith("Engine Message")) << drive.boxes[0].message;

    // The wizard is destroyed and pending events processed before the shared connection is reset,
    // so that nothing from this test reaches the next one.
    wizard->Destroy();
    wxTheApp->ProcessPendingEvents();
    DatabaseConnection::getInstance().reset();
}
