// The About box: the Help menu's command shows the program's own box over the main
// window, with the program's icon, name, version, purpose, credits and copyright and a
// link that shows its own target; OK, Esc and the close box close it, and what it
// copies is all it says.
#include "../toolkit/BoxEnding.h"
#include "TestHarness.h"

#include "app/AboutBox.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"

#include <wx/hyperlink.h>
#include <wx/statbmp.h>

namespace
{
struct SeenAbout
{
    int shown = 0;
    wxWindow* parent = nullptr;
    wxString title;
    wxString text;
    wxString linkLabel;
    wxString linkTarget;
    wxImage icon;
};

// Notes what a shown About box holds, then ends it the given way (BoxEnding); the
// box's own result becomes ShowModal's.
class LookAndEnd : public wxExpectModalBase<AboutBox, LookAndEnd>
{
public:
    LookAndEnd(SeenAbout& seen, int how) : seen(seen), how(how) {}

protected:
    int OnInvoked(AboutBox* box) const override
    {
        ++seen.shown;
        seen.parent = box->GetParent();
        seen.title = box->GetTitle();
        seen.text = box->getText();
        if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(wxWindow::FindWindowByName("link", box)))
        {
            seen.linkLabel = link->GetLabel();
            seen.linkTarget = link->GetURL();
        }
        if (auto* icon = dynamic_cast<wxStaticBitmap*>(wxWindow::FindWindowByName("staticBitmap", box)))
            seen.icon = icon->GetBitmap().ConvertToImage();
        box->SetReturnCode(-1);
        endBox(box, how);
        return box->GetReturnCode();
    }

private:
    SeenAbout& seen;
    int how;
};

void chooseAbout(MainFrame* frame)
{
    wxCommandEvent about(wxEVT_MENU, ID_ABOUT);
    about.SetEventObject(frame);
    EXPECT_TRUE(frame->ProcessWindowEvent(about));
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
        && std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}
} // namespace

TEST(AboutBox, TheAboutCommandShowsTheProgramsOwnBoxOverTheMainWindow)
{
    auto* frame = new MainFrame();
    frame->Show();
    SeenAbout seen;
    wxTEST_DIALOG(chooseAbout(frame), LookAndEnd(seen, wxID_OK));
    ASSERT_EQ(1, seen.shown);
    EXPECT_EQ(frame, seen.parent);
    EXPECT_EQ("About Quarnello", seen.title);
    EXPECT_EQ("Quarnello 1.1.0\n\n"
              "Load data from XML, CSV and flat files into Firebird databases\n\n"
              "Menu, toolbar and tree icons: the Quarnello icon set.\n\n"
              "Copyright (C) 2026 the Quarnello developers\n\n"
              "https://quarnello.org",
              seen.text);
    EXPECT_EQ("https://quarnello.org", seen.linkTarget);
    EXPECT_EQ(seen.linkTarget, seen.linkLabel) << "the link shows its target";
    wxImage programIcon = wxBitmap(frame->GetIcon()).ConvertToImage();
    if (seen.icon.IsOk() && programIcon.IsOk() && seen.icon.GetSize() != programIcon.GetSize())
        programIcon.Rescale(seen.icon.GetWidth(), seen.icon.GetHeight());
    EXPECT_TRUE(samePixels(programIcon, seen.icon)) << "the box shows the program's icon";
    frame->Destroy();
}

TEST(AboutBox, OkEscAndTheCloseBoxCloseIt)
{
    auto* frame = new MainFrame();
    frame->Show();
    const struct
    {
        const char* what;
        int how;
        int result;
    } cases[] = {
        {"OK", wxID_OK, wxID_OK},
        {"Esc", EscapeKey, wxID_CANCEL},
        {"the close box", CloseBox, wxID_CANCEL},
    };
    for (const auto& c : cases)
    {
        SeenAbout seen;
        int result = 0;
        wxTEST_DIALOG(result = AboutBox(frame).ShowModal(), LookAndEnd(seen, c.how).Describe(c.what));
        EXPECT_EQ(c.result, result) << c.what;
    }
    frame->Destroy();
}
