// The box behind showMessageBox: the buttons, default button, icon and title a style
// asks for, every way to end it and what showMessageBox answers then, and a text shown
// as it is, in a label the user cannot select.
#include "BoxEnding.h"
#include "BoxLabels.h"
#include "TestHarness.h"

#include "toolkit/MessageBox.h"
#include "toolkit/MessageBoxDialog.h"
#include "toolkit/ScrolledText.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace
{
// Ends a shown box the given way; the box's own result becomes ShowModal's.
class EndBox : public wxExpectModalBase<MessageBoxDialog, EndBox>
{
public:
    // how is either a button id or one of the BoxEnding values.
    explicit EndBox(int how) : how(how) {}

protected:
    int OnInvoked(MessageBoxDialog* box) const override
    {
        // The code is preset to -1, so a way of ending that sets no code of its own shows up as -1
        // rather than as a leftover code.
        box->SetReturnCode(-1);
        endBox(box, how);
        // The code the box set for itself is handed to the harness as ShowModal's result;
        // showMessageBox then turns it into its own answer.
        return box->GetReturnCode();
    }

private:
    int how;
};

// Only direct children of the controls panel are gathered, in the order the panel holds them; box
// must be a MessageBoxDialog for the cast to hold.
std::vector<wxButton*> buttonsOf(wxWindow* box)
{
    std::vector<wxButton*> buttons;
    for (wxWindow* child : static_cast<MessageBoxDialog*>(box)->getControlsPanel()->GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child))
            buttons.push_back(button);
    return buttons;
}

bool sameImage(const wxBitmap& a, const wxBitmap& b)
{
    // ConvertToImage gives 3 RGB bytes per pixel, so the two images are compared on size and
    // colour only; alpha is not part of the comparison.
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    return ia.GetSize() == ib.GetSize()
        && std::equal(ia.GetData(), ia.GetData() + ia.GetWidth() * ia.GetHeight() * 3,
                      ib.GetData());
}
} // namespace

TEST(MessageBoxDialog, ButtonsDefaultAndIconOfEachStyle)
{
    struct Case
    {
        long style;
        std::vector<int> ids;  // in the order shown
        std::vector<const char*> labels;
        int defaultId;
        wxArtID art;  // empty: no icon
    };
    // For example, wxOK with no icon flag still gets the information icon, wxYES_NO alone gets the
    // question icon, and wxICON_NONE gets no icon at all.
    const Case cases[] = {
        {wxOK | wxICON_ERROR, {wxID_OK}, {"&OK"}, wxID_OK, wxART_ERROR},
        {wxOK | wxICON_EXCLAMATION, {wxID_OK}, {"&OK"}, wxID_OK, wxART_WARNING},
        {wxOK | wxICON_INFORMATION, {wxID_OK}, {"&OK"}, wxID_OK, wxART_INFORMATION},
        {wxOK, {wxID_OK}, {"&OK"}, wxID_OK, wxART_INFORMATION},
        {wxOK | wxCANCEL | wxICON_WARNING, {wxID_OK, wxID_CANCEL}, {"&OK", "&Cancel"}, wxID_OK,
         wxART_WARNING},
        {wxYES_NO, {wxID_YES, wxID_NO}, {"&Yes", "&No"}, wxID_YES, wxART_QUESTION},
        {wxYES_NO | wxICON_EXCLAMATION, {wxID_YES, wxID_NO}, {"&Yes", "&No"}, wxID_YES,
         wxART_WARNING},
        {wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, {wxID_YES, wxID_NO}, {"&Yes", "&No"},
         wxID_NO, wxART_QUESTION},
        {wxYES_NO | wxCANCEL | wxICON_QUESTION, {wxID_YES, wxID_NO, wxID_CANCEL},
         {"&Yes", "&No", "&Cancel"}, wxID_YES, wxART_QUESTION},
        {wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT, {wxID_YES, wxID_NO, wxID_CANCEL},
         {"&Yes", "&No", "&Cancel"}, wxID_CANCEL, wxART_QUESTION},
        {wxOK | wxICON_NONE, {wxID_OK}, {"&OK"}, wxID_OK, wxArtID()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        MessageBoxDialog box(nullptr, "Message", "Caption", c.style);
        EXPECT_EQ("Caption", box.GetTitle());
        const std::vector<wxButton*> buttons = buttonsOf(&box);
        ASSERT_EQ(c.ids.size(), buttons.size());
        // Each button's id and label are checked, mnemonic included, and each button must sit to
        // the right of the one before it.
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            EXPECT_EQ(c.ids[i], buttons[i]->GetId());
            EXPECT_EQ(c.labels[i], buttons[i]->GetLabel());
            if (i > 0)
            {
                EXPECT_LT(buttons[i - 1]->GetPosition().x, buttons[i]->GetPosition().x);
            }
        }
        ASSERT_NE(nullptr, box.GetDefaultItem());
        EXPECT_EQ(c.defaultId, box.GetDefaultItem()->GetId());
        // The icon is looked up by its window name among all of the box's descendants; it must be
        // missing when no art is expected.
        auto* icon = dynamic_cast<wxStaticBitmap*>(wxWindow::FindWindowByName("staticBitmap", &box));
        if (c.art.empty())
            EXPECT_EQ(nullptr, icon);
        else
        {
            ASSERT_NE(nullptr, icon);
            // The expected bitmap is the art provider's image at message-box size.
            EXPECT_TRUE(sameImage(wxArtProvider::GetBitmap(c.art, wxART_MESSAGE_BOX),
                                  icon->GetBitmap()));
        }
    }
}

TEST(MessageBoxDialog, EveryWayToEndGivesTheToolkitsAnswer)
{
    struct Case
    {
        const char* what;
        long style;
        int how;
        int answer;
    };
    // Esc and the close box answer wxCANCEL even when the box has no Cancel button. The answers
    // are wxOK, wxYES, wxNO and wxCANCEL, not the ids of the buttons pressed.
    const Case cases[] = {
        {"OK", wxOK, wxID_OK, wxOK},
        {"OK: Esc", wxOK, EscapeKey, wxCANCEL},
        {"OK: close box", wxOK, CloseBox, wxCANCEL},
        {"Yes/No: Yes", wxYES_NO, wxID_YES, wxYES},
        {"Yes/No: No", wxYES_NO, wxID_NO, wxNO},
        {"Yes/No: Esc", wxYES_NO, EscapeKey, wxCANCEL},
        {"Yes/No: close box", wxYES_NO, CloseBox, wxCANCEL},
        {"Yes/No/Cancel: Cancel", wxYES_NO | wxCANCEL, wxID_CANCEL, wxCANCEL},
        {"Yes/No/Cancel: Esc", wxYES_NO | wxCANCEL, EscapeKey, wxCANCEL},
        {"OK/Cancel: OK", wxOK | wxCANCEL, wxID_OK, wxOK},
        {"OK/Cancel: Cancel", wxOK | wxCANCEL, wxID_CANCEL, wxCANCEL},
    };
    for (const Case& c : cases)
    {
        int answer = 0;
        // Describe labels the expectation with the case name, so a harness failure names the case.
        wxTEST_DIALOG(answer = showMessageBox("Message", "Caption", c.style),
                      EndBox(c.how).Describe(c.what));
        EXPECT_EQ(c.answer, answer) << c.what;
    }
}

// The text goes into a plain label, never a selectable or editable one, and is shown as
// it is: an ampersand is no mnemonic, and nothing of a long text is lost to wrapping.
TEST(MessageBoxDialog, TextIsShownAsItIsInALabel)
{
    const wxString texts[] = {
        "Research & Development.csv cannot be read.",
        "The input file holds values that do not fit the column they are mapped to. They "
        "will be cut to the column's length if you continue, or you can stop now.",
    };
    for (const wxString& text : texts)
    {
        MessageBoxDialog box(nullptr, text, "Caption", wxOK);
        // Every descendant of the box is searched, not just the panel, so a text control anywhere
        // fails the test.
        std::function<void(wxWindow*)> noTextControl = [&](wxWindow* window) {
            for (wxWindow* child : window->GetChildren())
            {
                EXPECT_EQ(nullptr, dynamic_cast<wxTextCtrl*>(child));
                noTextControl(child);
            }
        };
        noTextControl(&box);
        const std::vector<wxStaticText*> labels = labelsOf(box.getControlsPanel());
        ASSERT_EQ(1u, labels.size());
        // GetLabelText drops mnemonic markers, so an ampersand shown literally comes back as one.
        // Turning line breaks back into spaces matches the original text only if wrapping did
        // nothing but replace spaces with breaks.
        wxString shown = labels[0]->GetLabelText();
        shown.Replace("\n", " ");
        EXPECT_EQ(text, shown);
        // getText must give back the text unchanged, the same text the label shows.
        EXPECT_EQ(text, box.getText());
    }
}

// A text taller than the screen leaves scrolls within a box that fits the screen, its
// buttons below the text; Page Down and Page Up move it, and the copy is the whole text.
TEST(MessageBoxDialog, ATextTallerThanTheScreenScrollsWithTheButtonsInSight)
{
    // A header plus 500 lines makes a text far taller than any screen.
    wxString text = "The following nodes have not been found in input:\n\n";
    for (int i = 1; i <= 500; ++i)
        text += wxString::Format("NODE_%03d\n", i);
    MessageBoxDialog box(nullptr, text, "Input structure changed", wxOK | wxICON_WARNING);
    // The box and the text are measured against the client area of the first display.
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_LE(box.GetSize().y, area.height);
    auto* texts = dynamic_cast<ScrolledText*>(wxWindow::FindWindowByName("scrolledText", &box));
    ASSERT_NE(nullptr, texts);
    EXPECT_TRUE(texts->scrolls());
    EXPECT_GT(texts->getTextSize().y, area.height);
    wxWindow* ok = box.FindWindow(wxID_OK);
    ASSERT_NE(nullptr, ok);
    // The OK button must lie wholly below the scrolled text and still inside the box.
    EXPECT_GT(ok->GetPosition().y, texts->GetRect().GetBottom());
    EXPECT_LE(ok->GetRect().GetBottom(), box.GetClientSize().y);
    // The copy the box gives is checked against what messageBoxText makes of the whole text, not
    // against what fits on screen.
    EXPECT_EQ(messageBoxText(text), box.getText());

    // The box is shown and given one yield before any keys are sent.
    box.Show();
    wxYield();
    // Each key goes to the box as a char-hook event, the same way Esc is delivered in endBox.
    auto press = [&](int key) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.SetEventObject(&box);
        box.GetEventHandler()->ProcessEvent(event);
    };
    EXPECT_EQ(0, texts->GetViewStart().y);
    press(WXK_PAGEDOWN);
    const int down = texts->GetViewStart().y;
    EXPECT_GT(down, 0);
    press(WXK_PAGEDOWN);
    EXPECT_GT(texts->GetViewStart().y, down);
    // Two Page Up presses undo the two Page Down presses, bringing the view back to its first
    // line.
    press(WXK_PAGEUP);
    press(WXK_PAGEUP);
    EXPECT_EQ(0, texts->GetViewStart().y);
    box.Hide();

    // A short text does not scroll.
    MessageBoxDialog small(nullptr, "Data not found.", "Search", wxOK);
    // A short text also sits in a ScrolledText, but that one must not scroll.
    auto* smallTexts =
        dynamic_cast<ScrolledText*>(wxWindow::FindWindowByName("scrolledText", &small));
    ASSERT_NE(nullptr, smallTexts);
    EXPECT_FALSE(smallTexts->scrolls());
}
