// The window a box opens over: the one it belongs to while the user can work in it,
// else the dialog that a modal loop left enabled, whichever window holds the X focus
// (the tests' display is shared with other tests' windows, which take it at any time).
#include "TestHarness.h"

#include "toolkit/AdvancedMessageDialog.h"
#include "toolkit/MessageBox.h"
#include "toolkit/WindowInFront.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <functional>

namespace
{
// Records the parent of the shown box of class Box and ends it with OK.
template <class Box>
class ParentOf : public wxExpectModalBase<Box, ParentOf<Box>>
{
public:
    explicit ParentOf(wxWindow*& parent) : parent(parent) {}

protected:
    int OnInvoked(Box* box) const override
    {
        parent = box->GetParent();
        return wxID_OK;
    }

private:
    wxWindow*& parent;
};
} // namespace

TEST(WindowInFront, ABoxGoesOverTheWindowTheUserCanWorkIn)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    auto* progress = new wxDialog(frame, wxID_ANY, "progress");
    new wxTextCtrl(progress, wxID_ANY);
    auto* hidden = new wxDialog(frame, wxID_ANY, "hidden");
    const struct
    {
        const char* what;
        wxWindow* wanted;
        bool frameEnabled;
        bool progressShown;
        wxWindow* expected;
    } cases[] = {
        {"the window it belongs to", frame, true, false, frame},
        {"a disabled window: the one left enabled", frame, false, true, progress},
        {"a hidden window, no dialog that takes input: the window itself", hidden, true, false, hidden},
        {"a hidden window: the dialog that takes input", hidden, true, true, progress},
        {"none: the one left enabled", nullptr, false, true, progress},
        {"a disabled window and no other: the window itself", frame, false, false, frame},
    };
    for (const auto& c : cases)
    {
        frame->Enable(c.frameEnabled);
        progress->Show(c.progressShown);
        EXPECT_EQ(c.expected, windowInFront(c.wanted)) << c.what;
        wxWindow* parent = nullptr;
        wxTEST_DIALOG(showMessageBox("text", "caption", wxOK, c.wanted),
                      ParentOf<MessageBoxDialog>(parent));
        EXPECT_EQ(c.expected, parent) << "showMessageBox: " << c.what;
        parent = nullptr;
        wxTEST_DIALOG(showAdvancedMessage(c.wanted, wxICON_WARNING, "heading", "text",
                                          ButtonSet("OK")),
                      ParentOf<AdvancedMessageDialog>(parent));
        EXPECT_EQ(c.expected, parent) << "showAdvancedMessage: " << c.what;
    }
    frame->Enable();
    hidden->Destroy();
    progress->Destroy();
    frame->Destroy();
}
