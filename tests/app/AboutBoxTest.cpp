// The About box: the Help menu's command shows it, with the version and a link that
// shows its own target.
#include "TestHarness.h"

#include "ProgramRun.h"
#include "app/AboutBox.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>

#include <unistd.h>

TEST(AboutBox, TheAboutCommandShowsTheBoxWithTheVersion)
{
    auto* frame = new MainFrame();
    frame->Show();
    wxCommandEvent about(wxEVT_MENU, ID_ABOUT);
    about.SetEventObject(frame);
    EXPECT_TRUE(frame->ProcessWindowEvent(about));

    // The toolkit's about box is a window of its own, not a modal dialog: look for it
    // among the process's windows once the toolkit has shown it.
    bool shown = false;
    for (int round = 0; round < 100 && !shown; ++round)
    {
        wxTheApp->Yield(true);
        const std::vector<std::string> titles = ProgramRun::windowTitlesOf(getpid());
        shown = std::find(titles.begin(), titles.end(), "About Quarnello") != titles.end();
        if (!shown)
            wxMilliSleep(20);
    }
    EXPECT_TRUE(shown) << "no window titled \"About Quarnello\"";

    const wxAboutDialogInfo info = makeAboutInfo();
    EXPECT_EQ("1.1.0", info.GetVersion());
    EXPECT_TRUE(info.HasWebSite());
    EXPECT_EQ(info.GetWebSiteURL(), info.GetWebSiteDescription()) << "the link shows its target";
    frame->Destroy();
}
