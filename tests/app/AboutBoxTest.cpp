// What the About box says.
#include "TestHarness.h"

#include "app/AboutBox.h"

TEST(AboutBox, NamesTheProgramItsVersionPurposeAndWebSite)
{
    const wxAboutDialogInfo info = makeAboutInfo();
    EXPECT_EQ("Quarnello", info.GetName());
    EXPECT_EQ("1.1.0", info.GetVersion());
    const wxString description = info.GetDescription();
    EXPECT_TRUE(description.StartsWith("Load data from XML, CSV and flat files into Firebird databases\n\n"))
        << description;
    EXPECT_TRUE(description.EndsWith("\n"));
    EXPECT_EQ(3u, description.Freq('\n')) << "purpose, empty line, one credits line";
    EXPECT_TRUE(info.GetCopyright().Contains("Copyright"));
    EXPECT_TRUE(info.HasWebSite());
    EXPECT_TRUE(info.GetWebSiteURL().StartsWith("https://"));
    EXPECT_EQ(info.GetWebSiteURL(), info.GetWebSiteDescription()) << "the link shows its target";
}
