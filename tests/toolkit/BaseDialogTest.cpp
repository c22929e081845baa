// The dialog base: content and buttons inside the dialog margins, where extra height
// goes, and centring on the parent as the configuration says each time it is shown.
#include "TestHarness.h"

#include "model/Config.h"
#include "toolkit/BaseDialog.h"
#include "toolkit/StyleGuide.h"

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace
{
// Each margin is read from the style guide once, when a Margins is built, so the expected
// positions below follow whatever margins the style guide gives rather than fixed numbers.
struct Margins
{
    int top = StyleGuide::get()->dialogMargin(wxTOP);
    int bottom = StyleGuide::get()->dialogMargin(wxBOTTOM);
    int left = StyleGuide::get()->dialogMargin(wxLEFT);
    int right = StyleGuide::get()->dialogMargin(wxRIGHT);
};

// A dialog with an optional content block of a fixed natural size and one button.
struct LaidOutDialog
{
    BaseDialog* dialog;
    wxWindow* content = nullptr;
    wxButton* button;

    // The dialog gets wxRESIZE_BORDER so its panel can be given more room than it needs. When
    // withContent is false, controls stays nullptr and layoutDialog gets no content sizer. The
    // stretch spacer ahead of the button pushes the button to the right end of its row.
    LaidOutDialog(bool withContent, bool stretch)
    {
        dialog = new BaseDialog(nullptr, wxID_ANY, "layout", wxDefaultPosition,
                                wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        wxPanel* panel = dialog->getControlsPanel();
        wxSizer* controls = nullptr;
        if (withContent)
        {
            content = new wxWindow(panel, wxID_ANY);
            // This 200x80 minimum is the natural size the expected numbers are built on;
            // proportion 1 with wxEXPAND lets the content take extra width, and extra height when
            // stretch asks for it.
            content->SetMinSize(wxSize(200, 80));
            controls = new wxBoxSizer(wxVERTICAL);
            controls->Add(content, 1, wxEXPAND);
        }
        button = new wxButton(panel, wxID_OK, "OK");
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer();
        buttons->Add(button);
        dialog->layoutDialog(controls, buttons, stretch);
    }
    // The content and button are children of the panel, so destroying the dialog takes them with
    // it.
    ~LaidOutDialog() { dialog->Destroy(); }

    // Gives the panel a new size and lays it out again.
    void resizePanel(const wxSize& size)
    {
        // SetSize alone moves no children; the Layout call makes the panel's sizer place them for
        // the new size.
        dialog->getControlsPanel()->SetSize(size);
        dialog->getControlsPanel()->Layout();
    }
    wxSize panelSize() const { return dialog->getControlsPanel()->GetSize(); }
};

// Sets "centerDialogOnParent" in the process's configuration for one test.
class ScopedCentreSetting
{
public:
    // A null value removes the entry, so the test runs with the setting absent; any other value is
    // written as given.
    explicit ScopedCentreSetting(const char* value)
    {
        if (value)
            Config::instance().setValue(key, value);
        else
            remove();
    }
    // The entry is removed whatever value it held, so later tests start with no entry.
    ~ScopedCentreSetting() { remove(); }

private:
    void remove()
    {
        // Flush writes the removal through to the configuration file at once.
        Config::instance().getFileConfig()->DeleteEntry(key);
        Config::instance().getFileConfig()->Flush();
    }
    const char* key = "centerDialogOnParent";
};
}  // namespace

TEST(BaseDialog, ControlsPanelIsTheOnlyChild)
{
    BaseDialog* dialog = new BaseDialog(nullptr, wxID_ANY, "panel");
    wxPanel* panel = dialog->getControlsPanel();
    ASSERT_NE(nullptr, panel);
    // The panel must be parented directly to the dialog, and it must be the dialog's only child.
    EXPECT_EQ(dialog, panel->GetParent());
    EXPECT_EQ(1u, dialog->GetChildren().size());
    EXPECT_EQ("panel", panel->GetName());
    EXPECT_EQ("dialog", dialog->GetName());
    EXPECT_TRUE(panel->HasFlag(wxTAB_TRAVERSAL));
    dialog->Destroy();
}

TEST(BaseDialog, ContentAndButtonsSitInsideTheMargins)
{
    Margins m;
    LaidOutDialog d(true, false);
    wxSize panel = d.panelSize();
    wxSize buttonSize = d.button->GetSize();

    // The fitted size is the content, the button row and the margins, nothing more.
    EXPECT_EQ(m.left + 200 + m.right, panel.x);
    // The bottom margin is counted twice: once between the content and the button row, and once
    // below the row. With all margins 10 and a button 30 high, this is 10 + 80 + 10 + 30 + 10 =
    // 140.
    EXPECT_EQ(m.top + 80 + m.bottom + buttonSize.y + m.bottom, panel.y);
    EXPECT_EQ(wxPoint(m.left, m.top), d.content->GetPosition());
    EXPECT_EQ(wxSize(200, 80), d.content->GetSize());
    wxRect button = d.button->GetRect();
    // GetRight and GetBottom are inclusive, so adding 1 gives the first pixel past the button,
    // which must fall exactly on the right or bottom margin.
    EXPECT_EQ(panel.x - m.right, button.GetRight() + 1);
    EXPECT_EQ(panel.y - m.bottom, button.GetBottom() + 1);
    EXPECT_EQ(m.top + 80 + m.bottom, button.y);
    // The dialog cannot be made smaller than its content.
    EXPECT_GE(d.dialog->GetMinSize().x, panel.x);
    EXPECT_GE(d.dialog->GetMinSize().y, panel.y);
}

TEST(BaseDialog, WithoutContentOnlyTheButtonRow)
{
    Margins m;
    LaidOutDialog d(false, false);
    wxSize panel = d.panelSize();
    wxRect button = d.button->GetRect();
    // Without content, nothing sits above the button row but the top margin.
    EXPECT_EQ(m.top, button.y);
    EXPECT_EQ(m.top + button.height + m.bottom, panel.y);
    EXPECT_EQ(panel.x - m.right, button.GetRight() + 1);
}

TEST(BaseDialog, ExtraHeightGoesToTheGapOrToTheContent)
{
    Margins m;
    // Both stretch values get the same resize, so the two cases can be compared directly.
    for (bool stretch : {false, true})
    {
        LaidOutDialog d(true, stretch);
        wxSize natural = d.panelSize();
        // The panel is made 50 pixels wider and 100 taller than it needs.
        d.resizePanel(wxSize(natural.x + 50, natural.y + 100));
        wxRect content = d.content->GetRect();
        wxRect button = d.button->GetRect();

        EXPECT_EQ(wxPoint(m.left, m.top), content.GetPosition()) << stretch;
        // 250 = 200 + 50, because wxEXPAND hands all the extra width to the content in both cases.
        EXPECT_EQ(250, content.width) << stretch;  // always as wide as the column
        // In both cases the button row keeps its bottom margin against the new panel height.
        EXPECT_EQ(natural.y + 100 - m.bottom, button.GetBottom() + 1) << stretch;
        if (stretch)
        {
            // 180 = 80 + 100: with stretch, all the extra height goes to the content, and the gap
            // stays one margin.
            EXPECT_EQ(180, content.height);
            EXPECT_EQ(m.bottom, button.y - content.GetBottom() - 1);
        }
        else
        {
            EXPECT_EQ(80, content.height);
            // Without stretch, the content keeps its 80 and the 100 extra pixels widen the gap
            // above the buttons.
            EXPECT_EQ(m.bottom + 100, button.y - content.GetBottom() - 1);
        }
    }
}

TEST(BaseDialog, CentresOnParentUnlessConfiguredOff)
{
    // The parent must be shown at a known place, because the expected centre is worked out from
    // its screen rect.
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(100, 80), wxSize(700, 500));
    parent->Show();

    struct Case { const char* value; bool centred; };
    // Of these values, only "1" or a missing entry centres the dialog; "0", "yes" and "true" all
    // leave it at the position it was given.
    const Case cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"yes", false},
                          {"true", false}};
    for (const Case& c : cases)
    {
        ScopedCentreSetting setting(c.value);
        BaseDialog* dialog = new BaseDialog(parent, wxID_ANY, "centred", wxPoint(5, 7),
                                            wxSize(200, 100));
        dialog->Show(true);
        wxRect outer = parent->GetScreenRect();
        wxSize size = dialog->GetSize();
        // Centred means the middle of the parent's screen rect. For example, with a rect of (100,
        // 80, 700x500) and a 200x100 dialog, this gives (100 + 250, 80 + 200) = (350, 280).
        wxPoint centred(outer.x + (outer.width - size.x) / 2,
                        outer.y + (outer.height - size.y) / 2);
        wxPoint at = dialog->GetPosition();
        if (c.centred)
        {
            // One pixel of difference is allowed; when the setting is off, the position must match
            // exactly.
            EXPECT_NEAR(centred.x, at.x, 1) << (c.value ? c.value : "absent");
            EXPECT_NEAR(centred.y, at.y, 1) << (c.value ? c.value : "absent");
        }
        else
        {
            EXPECT_EQ(wxPoint(5, 7), at) << c.value;
        }
        // The dialog is hidden before it is destroyed, so every case starts from a freshly built
        // dialog.
        dialog->Show(false);
        dialog->Destroy();
    }
    parent->Destroy();
}

TEST(BaseDialog, SettingIsReadAgainAtEachShow)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(100, 80), wxSize(700, 500));
    parent->Show();
    BaseDialog* dialog = new BaseDialog(parent, wxID_ANY, "again", wxPoint(5, 7), wxSize(200, 100));
    {
        // The setting holds only within this block; the position is checked after hiding, which
        // also shows that hiding keeps the position.
        ScopedCentreSetting off("0");
        dialog->Show(true);
        dialog->Show(false);
        EXPECT_EQ(wxPoint(5, 7), dialog->GetPosition());
    }
    // The entry was removed when the block ended, so this Show centres the dialog. That proves the
    // setting is read again at every Show, not once when the dialog is built.
    dialog->Show(true);
    EXPECT_NE(wxPoint(5, 7), dialog->GetPosition());
    {
        // Hiding moves nothing, whatever the setting says now.
        ScopedCentreSetting off("0");
        // The dialog is moved by hand while shown, so any repositioning on hide would show up in
        // the check below.
        dialog->Move(9, 11);
        dialog->Show(false);
        EXPECT_EQ(wxPoint(9, 11), dialog->GetPosition());
    }
    dialog->Destroy();
    parent->Destroy();
}

TEST(BaseDialog, StorageHooksStoreNothing)
{
    // The hooks leave the configuration file and the dialog's place and size as they
    // were, and name no storage that anything could be kept under.
    const wxString file = Config::instance().getConfigFilePath().GetFullPath();
    // An absent file reads as empty text, so comparing the text before and after catches any
    // write, including the creation of a new file.
    const auto contents = [&file] {
        wxString text;
        if (wxFileExists(file))
            wxFFile(file).ReadAll(&text);
        return text;
    };
    const wxString before = contents();
    BaseDialog* dialog = new BaseDialog(nullptr, wxID_ANY, "hooks", wxPoint(30, 40),
                                        wxSize(260, 150));
    const wxRect rect = dialog->GetRect();
    dialog->writeSettings();
    // The rect is changed after writing, so that if readSettings restored anything, the rect would
    // no longer be this one.
    dialog->SetSize(wxRect(50, 60, 280, 170));
    dialog->readSettings();
    EXPECT_EQ(wxRect(50, 60, 280, 170), dialog->GetRect()) << "nothing read back";
    // The original rect is put back before the second write, so that a write which stored it would
    // still change the file.
    dialog->SetSize(rect);
    dialog->writeSettings();
    EXPECT_EQ(before, contents());
    EXPECT_EQ("", dialog->getStorageKey());
    EXPECT_EQ("", dialog->getStorageName());
    dialog->Destroy();
}
